// The circle iterator's fixed ring order and the straight-line iterator.
#include "world/combat/area_iterators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using Offsets = std::vector<std::pair<int, int>>;

// Every cell the iterator gives around (cx, cy), as offsets, until it is done
// or limit cells have come.
Offsets Walk(CCircleIterator& it, int cx, int cy, size_t limit = 100000) {
  // The size test in the loop comes before Next, so a walk cut short by limit has not drawn a
  // further cell and thrown it away.
  Offsets cells;
  int16_t x = 0, y = 0;
  while (cells.size() < limit && it.Next(&x, &y) == CircleStep::kCell) cells.emplace_back(x - cx, y - cy);
  return cells;
}

// A cell's ring is its longer offset plus half the shorter, rounded down: corner (1, 1) gives 1 +
// 0 = 1 and so belongs here. The order starts at the north-west and runs clockwise.
const Offsets kRing1 = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
// (1, 2) gives 2 + 0 = 2, but (2, 2) gives 2 + 1 = 3, so this ring has no corners.
const Offsets kRing2 = {{-1, -2}, {0, -2}, {1, -2}, {2, -1}, {2, 0}, {2, 1},
                        {1, 2},   {0, 2},  {-1, 2}, {-2, 1}, {-2, 0}, {-2, -1}};
// The corners left out of ring 2 come here, and the walk begins on one of them, (-2, -2), before
// the north side.
const Offsets kRing3 = {{-2, -2}, {-1, -3}, {0, -3}, {1, -3}, {2, -2}, {3, -1}, {3, 0},  {3, 1},
                        {2, 2},   {1, 3},   {0, 3},  {-1, 3}, {-2, 2}, {-3, 1}, {-3, 0}, {-3, -1}};

// Keeps the rings in the order given, which matters because the walks are compared cell by cell.
Offsets Join(std::initializer_list<const Offsets*> rings) {
  Offsets all;
  for (const Offsets* ring : rings) all.insert(all.end(), ring->begin(), ring->end());
  return all;
}

TEST(CircleIteratorTest, RingsOneToThreeComeInTheirFixedOrder) {
  struct Case {
    int start, max;
    Offsets cells;
  } cases[] = {
      {1, 1, kRing1},
      {1, 2, Join({&kRing1, &kRing2})},
      {1, 3, Join({&kRing1, &kRing2, &kRing3})},
      {2, 2, kRing2},
      {1, 0, kRing1},  // the start ring always comes
      {0, 0, {}},      // ring 0 holds no cell: the centre is never given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radii " << c.start << ", " << c.max);
    CCircleIterator it;
    ASSERT_EQ(it.Init(c.start, c.max), 1);
    it.SetCentre(10, 20);
    EXPECT_EQ(Walk(it, 10, 20), c.cells);
    // 99 is a marker: a call that answers kDone must leave the caller's coordinates alone.
    int16_t x = 99, y = 99;
    EXPECT_EQ(it.Next(&x, &y), CircleStep::kDone);
    EXPECT_EQ(it.Next(nullptr, nullptr), CircleStep::kDone);  // and stays done
    EXPECT_EQ(x, 99);
  }
  EXPECT_EQ(kRing1.size() + kRing2.size() + kRing3.size(), 36u);
}

TEST(CircleIteratorTest, EachRingHoldsTheCellsOfItsDistanceOnce) {
  CCircleIterator it;
  ASSERT_EQ(it.Init(1, 10), 1);
  it.SetCentre(0, 0);  // negative cells come without complaint
  // Indexed by radius 0 to 10. Entry 0 must stay 0, as the centre is never given.
  std::vector<int> sizes(11, 0);
  std::set<std::pair<int, int>> seen;
  int16_t x = 0, y = 0;
  while (it.Next(&x, &y) == CircleStep::kCell) {
    const int ax = std::abs(x), ay = std::abs(y);
    // GetRadius tells the ring of the cell just given. For (3, 3) that is 3 + 3 / 2 = 4.
    EXPECT_EQ(std::max(ax, ay) + std::min(ax, ay) / 2, it.GetRadius()) << x << "," << y;
    EXPECT_TRUE(seen.insert({x, y}).second) << x << "," << y;
    ++sizes[static_cast<size_t>(it.GetRadius())];
  }
  EXPECT_EQ(sizes, (std::vector<int>{0, 8, 12, 16, 24, 28, 32, 40, 44, 48, 56}));
  // Diagonal cells are where neighbouring rings meet, so a gap between rings would show here.
  EXPECT_TRUE(seen.count({2, 2}) == 1 && seen.count({3, 3}) == 1);
}

// A ring past 126 would count its sides past the signed byte and never end:
// larger radii are taken as 126, and the walk ends there.
TEST(CircleIteratorTest, RadiiAbove126AreTakenAs126AndTheWalkEnds) {
  for (int radius : {126, 127, 200, 255, 1000}) {
    SCOPED_TRACE(radius);
    CCircleIterator it;
    ASSERT_EQ(it.Init(1, radius), 1);
    it.SetCentre(0, 0);
    // The limit lies above the 253 x 253 = 64009 cells of the whole square, so it cuts off only a
    // walk that does not end, and the kDone check below then fails.
    const Offsets cells = Walk(it, 0, 0, 200000);
    EXPECT_EQ(it.Next(nullptr, nullptr), CircleStep::kDone);
    EXPECT_EQ(it.GetRadius(), 126);
    int expected = 0;
    // Counts the cells independently of the iterator. No offset past 126 is needed, since the
    // distance is at least the longer offset; r >= 1 leaves out the centre.
    for (int dx = -126; dx <= 126; ++dx)
      for (int dy = -126; dy <= 126; ++dy) {
        const int r = std::max(std::abs(dx), std::abs(dy)) + std::min(std::abs(dx), std::abs(dy)) / 2;
        expected += r >= 1 && r <= 126;
      }
    EXPECT_EQ(static_cast<int>(cells.size()), expected);
  }
  CCircleIterator it;
  // Negative radii are refused, while ones that are too large are accepted and reduced.
  EXPECT_EQ(it.Init(-1, 3), 0);
  EXPECT_EQ(it.Init(1, -3), 0);
}

TEST(CircleIteratorTest, AStartedAgainIteratorBeginsWithTheNorthSide) {
  CCircleIterator it;
  ASSERT_EQ(it.Init(1, 1), 1);
  it.SetCentre(5, 5);
  Walk(it, 5, 5, 5);  // stopped on the south side
  // Only Init is called again, not SetCentre, so the comparison below also needs the centre (5, 5)
  // to outlast a new Init.
  ASSERT_EQ(it.Init(1, 1), 1);
  EXPECT_EQ(Walk(it, 5, 5), kRing1);
}

TEST(LineIteratorTest, GivesTheStartAndTheCellsBeyondItInOneDirection) {
  // The length counts the start cell: length 4 to the west from x = 10 ends at 7, and length 0
  // gives nothing. Direction 4 is accepted by Init and fails only at the first Next.
  struct Case {
    uint8_t direction;
    int16_t length;
    LineStep first;  // the result of the first call
    Offsets cells;
  } cases[] = {
      {3, 4, LineStep::kCell, {{10, 5}, {9, 5}, {8, 5}, {7, 5}}},
      {0, 2, LineStep::kCell, {{10, 5}, {10, 4}}},
      {1, 1, LineStep::kCell, {{10, 5}}},
      {2, 3, LineStep::kCell, {{10, 5}, {10, 6}, {10, 7}}},
      {1, 0, LineStep::kDone, {}},
      {4, 4, LineStep::kFailed, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << int(c.direction) << " length " << c.length);
    CSLineIterator it;
    ASSERT_EQ(it.Init(c.direction, c.length), 1);
    it.SetStart(10, 5);
    Offsets cells;
    int16_t x = 0, y = 0;
    LineStep result = it.Next(&x, &y);
    EXPECT_EQ(result, c.first);
    while (result == LineStep::kCell) {
      cells.emplace_back(x, y);
      result = it.Next(&x, &y);
    }
    EXPECT_EQ(cells, c.cells);
    // For a failed direction the test lays down nothing about further calls.
    if (c.first != LineStep::kFailed) {
      EXPECT_EQ(it.Next(nullptr, nullptr), LineStep::kDone);
    }
  }
}

}  // namespace
