/*
 * Loads resistance groups from text and checks lookup, printing and the resistance roll. The
 * fixture keeps the current list and returns what the loader printed, so a test calls Load first
 * and then inspects the list. A lookup takes the group and then the resistance ID, and gives null
 * when either is not found. A bad line costs the whole list, not just its own group.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/containers/counted_array.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/records_support.h"

namespace {

class ResistanceFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    // The helper takes ownership through the unique_ptr. The list may be null here, as it is after
    // a failed load.
    FreeCountedArrayList(std::unique_ptr<CVPList>(list_));
    DataFileDirTest::TearDown();
  }
  std::string Load(const std::string& text) {
    // Frees the previous list before the loader's result replaces the pointer, so a test can load
    // many times.
    FreeCountedArrayList(std::unique_ptr<CVPList>(list_));
    Write("DATA1/resistance.dat", text);
    return CaptureOutput([&] { list_ = LoadScenarioResistanceList(1); });
  }
  CVPList* list_ = nullptr;
};

TEST_F(ResistanceFileTest, GroupsOfEntriesAndImmunities) {
  // Group 2 has room for three entries: the E: line fills one with 40 percent and IMMUNE: adds 4
  // and 7 at 100. Group 5 has one slot that stays unfilled and prints as "0: 0".
  EXPECT_EQ(Load("LIST: 5\nRG: 2 3\nE: 6 40\nIMMUNE: 4 7\nRG: 5 1\n"), "");
  ASSERT_NE(list_, nullptr);
  const CResistanceEntry* fire = FindResistance(list_, 2, 6);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->percent, 40);
  EXPECT_EQ(FindResistance(list_, 2, 7)->percent, 100);
  EXPECT_EQ(FindResistance(list_, 2, 9), nullptr);
  EXPECT_EQ(FindResistance(list_, 3, 6), nullptr);
  EXPECT_EQ(FindResistance(list_, 0, 6), nullptr);
  EXPECT_EQ(FindResistance(list_, 2, 0), nullptr);
  EXPECT_EQ(FindResistance(nullptr, 2, 6), nullptr);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(PrintResistanceGroup(list_, 2), 1); }), "6: 40, 4: 100, 7: 100\n");
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(PrintResistanceGroup(list_, 5), 1); }), "0: 0\n");
  // Group 0 counts as success and prints nothing, while group 4, which fits the list but was not
  // defined, gives 0.
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(PrintResistanceGroup(list_, 0), 1); }), "");
  EXPECT_EQ(PrintResistanceGroup(list_, 4), 0);
  EXPECT_EQ(PrintResistanceGroup(nullptr, 2), 0);
}

TEST_F(ResistanceFileTest, AnyBadLineFailsTheWholeLoad) {
  struct Case {
    const char* text;
    const char* output;
  };
  // The first row has room for two entries, so the third immunity overflows the group. In the rows
  // past 16 bits a wrap would pass unnoticed: 65636 would become a valid 100 percent, and 65537
  // would become group 1.
  const Case cases[] = {
      {"LIST: 2\nRG: 1 2\nIMMUNE: 4 7 9\n",
       "ERROR (LoadResistanceList): Size 2 exceeded for group 1\nERROR (LoadResistanceList): Failed\n"},
      {"LIST: 2\nRG: 1 2\nE: 4 101\n", "ERROR (LoadResistanceList): Failed\n"},
      {"LIST: 2\nRG: 1 2\nE: 0 50\n", "ERROR (LoadResistanceList): Failed\n"},
      {"LIST: 2\nE: 4 50\n", "ERROR (LoadResistanceList): Failed\n"},
      {"LIST: 2\nRG: 1 2\nIMMUNE: 4 x\n", "ERROR (LoadResistanceList): Failed\n"},
      {"LIST: 2\nRG: 3 1\n",
       "ERROR (LoadResistanceList): Could not add group 3 to list\nERROR (LoadResistanceList): Failed\n"},
      {"LIST: 2\nRG: 1 0\n", "ERROR (LoadResistanceList): RG: count 0 is below 1\nERROR (LoadResistanceList): Failed\n"},
      // Past 16 bits a number is held at the edge, not cut onto a small one.
      {"LIST: 2\nRG: 1 2\nE: 4 65636\n", "ERROR (LoadResistanceList): Failed\n"},
      {"LIST: 2\nRG: 65537 1\n",
       "ERROR (LoadResistanceList): Could not add group 65535 to list\nERROR (LoadResistanceList): Failed\n"},
      {"RG: 1 1\n", "ERROR (LoadResistanceList): Could not get list\nERROR (LoadResistanceList): Failed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Load(c.text), c.output);
    EXPECT_EQ(list_, nullptr);
  }
}

TEST_F(ResistanceFileTest, AGroupGivenTwiceReplacesTheFirst) {
  // The list has a single slot, so the second RG: line takes over the first one's place and its
  // entry 3 is gone.
  EXPECT_EQ(Load("LIST: 1\nRG: 1 1\nE: 3 10\nRG: 1 1\nE: 4 20\n"), "");
  EXPECT_EQ(FindResistance(list_, 1, 3), nullptr);
  EXPECT_EQ(FindResistance(list_, 1, 4)->percent, 20);
}

TEST(CheckResist, ImmunityNeedsNoRoll) {
  CResistanceEntry immune{4, 100};
  SeedRandomWith(1);
  EXPECT_EQ(CheckResist(&immune), 1);
  EXPECT_EQ(NextRandom(), 41);  // nothing was drawn
  CResistanceEntry partial{4, 42};
  SeedRandomWith(1);  // 1 + 41 % 100 = 42
  EXPECT_EQ(CheckResist(&partial), 1);
  // The roll is still 42, now one above the percentage, so it fails; a roll equal to the
  // percentage resists.
  partial.percent = 41;
  SeedRandomWith(1);
  EXPECT_EQ(CheckResist(&partial), 0);
  // Null is what a lookup without a match returns, so its result can be passed on directly and
  // means no resistance.
  EXPECT_EQ(CheckResist(nullptr), 0);
}

}  // namespace
