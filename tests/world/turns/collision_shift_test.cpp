// Moving an arrival off a blocked cell by a shift pattern, and the turn of a
// border's pattern with the side the party arrives over.
#include "world/turns/collision_shift.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gamedata/records_support.h"
#include "world/turns/terrain_world.h"

namespace {

using Cell = std::pair<int, int>;

// Checks where CollisionShift and BorderCollisionShift move an arrival on a 7 by 7 map. Both
// change the column and row passed by pointer and return 1, even when the position stays as it
// was; bad arguments give 0 and an error line. In the first test the rocks block the candidates
// tried before the expected one, so a row proves the order of the tries as well as the final cell.
struct ShiftCase {
  const char* name;
  std::vector<Cell> rocks;
  Cell from;
  int pattern;
  Cell expected;
};

TEST(CollisionShiftTest, TheFirstFreeCandidateOnTheMap) {
  // Columns grow eastward and rows southward. With rocks on (3, 4), (2, 3) and (4, 3), pattern 1
  // passes over south, west and east and takes (2, 4).
  const ShiftCase cases[] = {
      {"pattern 0 leaves the arrival", {}, {3, 3}, 0, {3, 3}},
      {"pattern 1: one cell south", {}, {3, 3}, 1, {3, 4}},
      {"pattern 1: then west", {{3, 4}}, {3, 3}, 1, {2, 3}},
      {"pattern 1: then east", {{3, 4}, {2, 3}}, {3, 3}, 1, {4, 3}},
      {"pattern 1: then south-west", {{3, 4}, {2, 3}, {4, 3}}, {3, 3}, 1, {2, 4}},
      {"pattern 1: last north-east", {{3, 4}, {2, 3}, {4, 3}, {2, 4}, {4, 4}, {3, 2}, {2, 2}}, {3, 3}, 1, {4, 2}},
      {"pattern 1: nothing free", {{3, 4}, {2, 3}, {4, 3}, {2, 4}, {4, 4}, {3, 2}, {2, 2}, {4, 2}}, {3, 3}, 1,
       {3, 3}},
      {"pattern 3: one cell north", {}, {3, 3}, 3, {3, 2}},
      {"pattern 6: west, then south", {{2, 3}}, {3, 3}, 6, {3, 4}},
      {"pattern 8: east first, then north", {{4, 3}}, {3, 3}, 8, {3, 2}},
      {"cells off the map are passed", {}, {0, 0}, 2, {0, 1}},
      {"pattern 4 in the corner", {}, {0, 0}, 4, {1, 0}},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::pair<int, int>, uint16_t>> cells;
    for (const Cell& rock : c.rocks) cells.push_back({rock, kRockTile});
    TerrainWorld world(7, 7, cells);
    // The party stands at (3, 3) even for arrivals at (0, 0): the cell to shift comes from column
    // and row, not from the party.
    ASSERT_NO_FATAL_FAILURE(world.PutParty(3, 3, kOnFoot));
    int column = c.from.first, row = c.from.second;
    EXPECT_EQ(CollisionShift(world.game(), &column, &row, c.pattern), 1);
    EXPECT_EQ(Cell(column, row), c.expected);
  }
}

TEST(CollisionShiftTest, BadPatternsAndSides) {
  TerrainWorld world(7, 7);
  ASSERT_NO_FATAL_FAILURE(world.PutParty(3, 3, kOnFoot));
  int column = 3, row = 3;
  // The calls must stay in the order of the expected lines below, one line for each.
  std::string printed = CaptureOutput([&] {
    EXPECT_EQ(CollisionShift(world.game(), &column, &row, 9), 0);
    EXPECT_EQ(CollisionShift(world.game(), nullptr, &row, 1), 0);
    EXPECT_EQ(BorderCollisionShift(world.game(), &column, &row, 1, 6), 0);
    EXPECT_EQ(BorderCollisionShift(world.game(), &column, &row, 9, 1), 0);
  });
  EXPECT_EQ(printed,
            "ERROR (CollisionShift): Invalid type 9\n"
            "ERROR (CollisionShift): Position parameters are required\n"
            "ERROR (BorderCollisionShift): Invalid border 6\n"
            "ERROR (BorderCollisionShift): Invalid type 9\n");
  EXPECT_EQ(Cell(column, row), Cell(3, 3));
}

struct TurnCase {
  int shift, side;
  Cell expected;  // from (3, 3) on open ground: the turned pattern's first candidate
};

TEST(CollisionShiftTest, ABorderPatternTurnsWithTheSide) {
  // Patterns 1 to 4 step first south, west, north, east; 5 to 8 likewise.
  const TurnCase cases[] = {
      {1, 0, {3, 4}}, {1, 1, {2, 3}}, {1, 2, {3, 2}}, {1, 3, {4, 3}}, {4, 1, {3, 4}},
      {5, 0, {3, 4}}, {5, 3, {4, 3}}, {8, 2, {2, 3}}, {0, 2, {3, 3}},
      {2, 4, {3, 3}}, {2, 5, {3, 3}},  // up and down shift nothing
  };
  // Each side from 0 to 3 turns the pattern that many steps on within its group of four, wrapping
  // at the end: shift 4 steps east, and side 1 turns it to pattern 1, south to (3, 4). Shift 8
  // with side 2 becomes 6, west to (2, 3).
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "shift " << c.shift << " side " << c.side);
    TerrainWorld world(7, 7);
    ASSERT_NO_FATAL_FAILURE(world.PutParty(3, 3, kOnFoot));
    int column = 3, row = 3;
    EXPECT_EQ(BorderCollisionShift(world.game(), &column, &row, c.shift, c.side), 1);
    EXPECT_EQ(Cell(column, row), c.expected);
  }
}

}  // namespace
