/*
 * Checks the morale rules on one character, whose total and list of category values have to agree.
 * The tests set a known total and list through the fixture, call the morale methods and compare
 * the return value, the printed text and what is left on the character. Update brings total and
 * categories into line; Add relies on it before adding, while Use changes the total alone.
 */
#include "gamedata/rules/morale.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/containers/counted_array.h"
#include "gamedata/character/character.h"
#include "gamedata/records_support.h"

namespace {

class MoraleTest : public ::testing::Test {
 protected:
  // Replaces the whole list, so a test can call it again for the next case. An empty set of
  // categories leaves a list on which Create was not called, which the morale methods report as
  // not initialized.
  void Set(int total, std::initializer_list<int16_t> categories) {
    pc_.moraleTotal = static_cast<int16_t>(total);
    delete pc_.moraleCategories;
    pc_.moraleCategories = new CCountedArray;
    if (categories.size() == 0) return;
    auto* values = static_cast<int16_t*>(pc_.moraleCategories->Create(static_cast<int>(categories.size()), 2));
    int i = 0;
    for (int16_t value : categories) values[i++] = value;
  }
  std::vector<int16_t> Categories() const {
    const auto* values = static_cast<const int16_t*>(pc_.moraleCategories->GetData());
    return std::vector<int16_t>(values, values + pc_.moraleCategories->GetCount());
  }
  // The body's result comes out through a captured variable, because CaptureOutput returns the
  // printed text. Each call overwrites output, so an expectation sees the messages of the latest
  // call alone.
  template <class Body>
  int Run(Body body, std::string* output) {
    int result = 0;
    *output = CaptureOutput([&] { result = body(); });
    return result;
  }

  CGPC pc_;
  CPCMorale morale_;
  std::string output_;
};

// The excess of the sum over the total comes off in list order. In the first case 14 is 4 too
// many; 6 * 4/14 is 1.7 and counts as 2, so the first two values cover it.
TEST_F(MoraleTest, UpdateCutsCategoriesToTheTotal) {
  const struct {
    int total;
    std::initializer_list<int16_t> before;
    std::vector<int16_t> after;
    int result;
    int totalAfter;
  } cases[] = {
      {10, {6, 6, 2}, {4, 4, 2}, 1, 10},  // factor 1 - 10/14: 2 off the first, 2 off the second
      {10, {5, 5}, {5, 5}, 1, 10},
      {0, {3, 0, 2}, {0, 0, 0}, 1, 0},
      {1, {1, 1, 1, 1}, {0, 0, 0, 1}, 1, 1},   // at least 1 a category
      {-5, {5, -2}, {0, -2}, 0, 0},            // the excess outlasts the values: total reset
      {4, {1, 2}, {1, 2}, 0, 3},               // below the total: the total follows
      {-4, {-1, -2}, {-1, -2}, 1, -4},         // nothing above 0 to cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    Set(c.total, c.before);
    EXPECT_EQ(Run([&] { return morale_.Update(&pc_); }, &output_), c.result);
    EXPECT_EQ(Categories(), c.after);
    EXPECT_EQ(pc_.moraleTotal, c.totalAfter);
  }
}

TEST_F(MoraleTest, UpdateReportsWhatItCannotSettle) {
  Set(5, {1, 1});
  // Add settles the list first: the sum 2 is below 5, so the total drops to 2 and the 3 points are
  // not given.
  EXPECT_EQ(Run([&] { return morale_.Add(&pc_, 0, 3, 0); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Update): Categories less than total; resetting total\n");
  EXPECT_EQ(pc_.moraleTotal, 2);
  EXPECT_EQ(Categories(), (std::vector<int16_t>{1, 1}));

  Set(-5, {5, -2});
  Run([&] { return morale_.Update(&pc_); }, &output_);
  EXPECT_EQ(output_,
            "ERROR (CPCMorale::Update): Could not reduce category morale to match total; resetting total to 0\n");

  Set(1, {});
  EXPECT_EQ(Run([&] { return morale_.Update(&pc_); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Update): List not initialized\n");
  EXPECT_EQ(Run([&] { return morale_.Update(nullptr); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Update): Missing parameter\n");
}

TEST_F(MoraleTest, AddRaisesCategoryAndTotalUpToTheCap) {
  // A cap of 10 lets 2 of the 5 points in. A category at or above its cap gains nothing, yet that
  // is no failure, and a cap of 0 means none.
  Set(8, {8, 0});
  EXPECT_EQ(Run([&] { return morale_.Add(&pc_, 0, 5, 10); }, &output_), 1);
  EXPECT_EQ(output_, "You have gained 2 points of morale (category 0)\n");
  EXPECT_EQ(Categories(), (std::vector<int16_t>{10, 0}));
  EXPECT_EQ(pc_.moraleTotal, 10);
  EXPECT_EQ(Run([&] { return morale_.Add(&pc_, 0, 5, 10); }, &output_), 1);  // at the cap
  EXPECT_EQ(output_, "");
  EXPECT_EQ(Run([&] { return morale_.Add(&pc_, 0, 5, 4); }, &output_), 1);  // above it
  EXPECT_EQ(pc_.moraleTotal, 10);
  EXPECT_EQ(Run([&] { return morale_.Add(&pc_, 1, 7, 0); }, &output_), 1);
  EXPECT_EQ(Categories(), (std::vector<int16_t>{10, 7}));

  EXPECT_EQ(Run([&] { return morale_.Add(&pc_, 2, 1, 0); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Add): Category out of range (selection 2, range 0-2)\n");
  EXPECT_EQ(Run([&] { return morale_.Add(&pc_, 0, 0, 0); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Add): Amount must be 1 or greater (given: 0)\n");
}

// A tenth of the total is spent, at least 1 and at most 5: 40 gives 4, 3 gives 1 and 200 gives 5
// instead of 20.
TEST_F(MoraleTest, UseSpendsAPercentCappedPerUse) {
  const struct {
    int total, spent, left;
  } cases[] = {{3, 1, 2}, {200, 5, 195}, {40, 4, 36}, {0, 0, 0}, {-2, 0, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    Set(c.total, {1});
    EXPECT_EQ(morale_.Use(&pc_), c.spent);
    EXPECT_EQ(pc_.moraleTotal, c.left);
    EXPECT_EQ(Categories(), (std::vector<int16_t>{1}));  // left for the next Add
  }
  EXPECT_EQ(Run([&] { return morale_.Use(nullptr); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Use): Missing parameter\n");
}

TEST_F(MoraleTest, DisplayAndClear) {
  Set(6, {4, 2});
  EXPECT_EQ(Run([&] { return morale_.Display(&pc_); }, &output_), 1);
  EXPECT_EQ(output_, "Morale: 6 (4 2)\n");
  Set(0, {4, 2});
  Run([&] { return morale_.Display(&pc_); }, &output_);
  EXPECT_EQ(output_, "Morale: 0\n");
  Set(0, {});
  EXPECT_EQ(Run([&] { return morale_.Display(&pc_); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Display): List not initialized\n");

  Set(6, {4, 2});
  EXPECT_EQ(morale_.Clear(&pc_), 1);
  EXPECT_EQ(pc_.moraleTotal, 0);
  // Clear zeroes the values but keeps their count.
  EXPECT_EQ(Categories(), (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(Run([&] { return morale_.Clear(nullptr); }, &output_), 0);
  EXPECT_EQ(output_, "ERROR (CPCMorale::Use): Missing parameter\n");
}

}  // namespace
