// Sight lines on the map, the shorter way across edges that wrap, and on the
// overhead display's screen cells.
#include "world/turns/line_of_sight.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/headless_fixture.h"
#include "world/turns/small_map_game.h"

namespace {

// Checks two sight tests: one on map cells, where a line may cross a wrapping edge, and one on the
// cells of the overhead view. Each map case builds its own small world from walls and four wrap
// flags, asks for the sight from start to end, then asks again from the other end. The screen case
// shows a map first, because its answers come from what the view displays. In both, the return
// value is 1 even for a blocked line; the answer itself comes back through the pointer.
struct SightCase {
  const char* name;
  bool wrapNorth, wrapEast, wrapSouth, wrapWest;
  std::vector<std::pair<int, int>> walls;
  int x1, y1, x2, y2;
  uint8_t expected;
};

// The diagonal rows fix how a half is rounded: from (0, 0) to (4, 2) the line is at row 0.5 in
// column 1 and 1.5 in column 3, and walls at (1, 0) and (3, 1) leave it clear, so it passes
// through (1, 1) and (3, 2).
TEST(LineOfSightTest, WallsBetweenTheEndsBlockTheShorterWay) {
  // A 40 x 5 map; row 2 is the line in most rows of the table.
  const SightCase cases[] = {
      {"open ground", false, false, false, false, {}, 5, 2, 30, 2, kSightClear},
      {"a wall between", false, false, false, false, {{6, 2}}, 5, 2, 8, 2, kSightBlocked},
      {"a wall on the end cell", false, false, false, false, {{8, 2}}, 5, 2, 8, 2, kSightClear},
      {"a wall on the start cell", false, false, false, false, {{5, 2}}, 5, 2, 8, 2, kSightClear},
      {"the same cell", false, false, false, false, {{5, 2}}, 5, 2, 5, 2, kSightClear},
      {"diagonal: the line's cells", false, false, false, false, {{2, 1}}, 0, 0, 4, 2, kSightBlocked},
      {"diagonal: beside the line", false, false, false, false, {{2, 0}, {1, 0}, {3, 1}}, 0, 0, 4, 2, kSightClear},
      {"east wraps: 38 to 1 goes east across the edge", false, true, false, false, {{20, 2}}, 38, 2, 1, 2,
       kSightClear},
      {"east wraps: a wall past the edge", false, true, false, false, {{0, 2}}, 38, 2, 1, 2, kSightBlocked},
      {"east wraps: a wall before the edge", false, true, false, false, {{39, 2}}, 38, 2, 1, 2, kSightBlocked},
      {"east wraps only: 1 to 38 cannot go west", false, true, false, false, {{20, 2}}, 1, 2, 38, 2,
       kSightBlocked},
      {"east wraps only: 1 to 38 the long way", false, true, false, false, {}, 1, 2, 38, 2, kSightClear},
      {"both wrap: 1 to 38 goes west", false, true, false, true, {{20, 2}}, 1, 2, 38, 2, kSightClear},
      {"nothing wraps: 38 to 1 crosses the map", false, false, false, false, {{20, 2}}, 38, 2, 1, 2,
       kSightBlocked},
      {"south wraps: 4 to 1 goes down across the edge", false, false, true, false, {{5, 2}}, 5, 4, 5, 1,
       kSightClear},
      {"south wraps: a wall past the edge", false, false, true, false, {{5, 0}}, 5, 4, 5, 1, kSightBlocked},
      {"a line leaving over an edge that does not wrap", false, false, false, false, {}, 5, 2, 5, -3,
       kSightBlocked},
      {"the same line over an edge that wraps", true, false, false, false, {}, 5, 2, 5, -4, kSightClear},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps walls and wrap flags from carrying over to the next.
    SmallMapGame world(40, 5, c.walls);
    world.Wrap(c.wrapNorth, c.wrapEast, c.wrapSouth, c.wrapWest);
    uint8_t result = 0;
    EXPECT_EQ(CheckLineOfSight(world.game.get(), &result, c.x1, c.y1, c.x2, c.y2), 1);
    EXPECT_EQ(result, c.expected);
    // Sight runs both ways where the way back is the same line.
    if (c.y2 >= 0) {
      EXPECT_EQ(CheckLineOfSight(world.game.get(), &result, c.x2, c.y2, c.x1, c.y1), 1);
      // With only one of two opposite edges wrapping, the way back can be another line: 38 to 1
      // takes three steps over the east edge, but 1 to 38 must cross the whole map. Then only the
      // return value is checked.
      if (c.wrapEast == c.wrapWest && c.wrapNorth == c.wrapSouth) {
        EXPECT_EQ(result, c.expected) << "back";
      }
    }
  }
}

TEST(LineOfSightTest, NoMapSeesNothingButTheOwnCell) {
  CGame game;
  uint8_t result = 0;
  EXPECT_EQ(CheckLineOfSight(&game, &result, 1, 1, 3, 3), 1);
  EXPECT_EQ(result, kSightBlocked);
  // The result still holds kSightBlocked here, so this shows that kSightClear is really written.
  EXPECT_EQ(CheckLineOfSight(&game, &result, 1, 1, 1, 1), 1);
  EXPECT_EQ(result, kSightClear);
  EXPECT_EQ(CheckLineOfSight(&game, nullptr, 1, 1, 3, 3), 1);
}

class ScreenSightTest : public HeadlessTest {};

TEST_F(ScreenSightTest, TheCellsShownOnScreenBlock) {
  // The party at map (10, 10) in the centre (4, 4) of a 9 x 9 view; a wall
  // at map (12, 10) shows on screen cell (6, 4).
  SmallMapGame world(20, 20, {{12, 10}});
  ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
  const CGame* game = world.game.get();
  struct Case {
    int column, row;
    uint8_t expected;
  };
  // Seen from (4, 4), the line to (8, 3) is at row 3.5 in column 6 and counts as row 4, the wall;
  // the line to (8, 5) is at 4.5, counts as row 5 and misses it.
  const Case cases[] = {{5, 4, kSightClear}, {6, 4, kSightClear}, {7, 4, kSightBlocked},
                        {8, 3, kSightBlocked}, {8, 5, kSightClear}, {8, 8, kSightClear}, {0, 4, kSightClear}};
  for (const Case& c : cases) {
    uint8_t result = 0;
    EXPECT_EQ(CheckScreenLineOfSight(game, &result, 4, 4, c.column, c.row), 1);
    EXPECT_EQ(result, c.expected) << c.column << "," << c.row;
  }
  uint8_t untouched = 7;
  EXPECT_EQ(CheckScreenLineOfSight(game, &untouched, 6, 4, 6, 4), 1);
  EXPECT_EQ(untouched, 7);  // the same cell writes nothing
}

}  // namespace
