// The ranged-target cursor driven by key scripts through the headless
// backend: what it prints, the offset it gives and the cells it refuses.
#include "world/combat/ranged_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_test_fixture.h"
#include "world/turns/small_map_game.h"

namespace {

// Every line of the display so far, trailing blanks cut.
std::vector<std::string> PrintedLines(const CTextDisplay& display) {
  int16_t last = 0, column = 0;
  display.GetCursor(&last, &column);
  std::vector<std::string> lines;
  for (int line = 0; line <= last; ++line) lines.push_back(RingLine(display, line));
  return lines;
}

struct CursorCase {
  const char* name;
  const char* keys;
  int startDx, startDy, range;
  int result;
  uint8_t cancelled;
  int dx, dy;  // afterwards
  std::vector<std::string> lines;
};

// The party at map (10, 10) on screen (4, 4) of a 9 x 9 view; a wall at map
// (12, 10) on screen (6, 4) hides what lies beyond it to the east.
TEST(RangedTargetTest, TheCursorMovesWithinTheGridAndTakesCellsInRangeAndSight) {
  const CursorCase cases[] = {
      {"east past the wall, out of range, back, taken",
       "key RIGHT\nkey RIGHT\nkey RIGHT\nkey RETURN\nkey RIGHT\nkey SPACE\nkey RETURN\n",
       0, 0, 3, 1, 0, 0, 0,
       {"DIST: 0", "CMD: EAST", "DIST: 1", "CMD: EAST", "DIST: 2", "CMD: EAST", "DIST: 3 (BLOCKED)",
        "CMD: EAST", "DIST: 4 (BLOCKED)", "CMD: CENTER", "DIST: 0", "CMD:"}},
      {"four north with range 3: Enter does nothing", "key UP\nkey UP\nkey UP\nkey UP\nkey RETURN\nkey DOWN\nkey RETURN\n",
       0, 0, 3, 1, 0, 0, -3,
       {"DIST: 0", "CMD: NORTH", "DIST: 1", "CMD: NORTH", "DIST: 2", "CMD: NORTH", "DIST: 3", "CMD: NORTH",
        "DIST: 4", "CMD: SOUTH", "DIST: 3", "CMD:"}},
      {"the last pick is offered again", "key RETURN\n", 2, -1, 5, 1, 0, 2, -1, {"DIST: 2", "CMD:"}},
      {"a start out of range falls back on the party", "key RETURN\n", 5, 0, 3, 1, 0, 0, 0, {"DIST: 0", "CMD:"}},
      // On the grid, the distance shown is the start offset's: how far the
      // last pick was.
      {"a start on the grid out of range", "key RETURN\n", 0, 4, 3, 1, 0, 0, 0, {"DIST: 4", "CMD:"}},
      {"a start out of sight falls back on the party", "key RETURN\n", 3, 0, 5, 1, 0, 0, 0, {"DIST: 3", "CMD:"}},
      {"a start off the grid falls back on the party", "key RETURN\n", 0, 6, 9, 1, 0, 0, 0, {"DIST: 0", "CMD:"}},
      {"the edge of the grid", "key UP\nkey ESCAPE\n", 0, -4, 9, 1, 1, 0, -4,
       {"DIST: 4", "CMD: NORTH", "BLOCKED!", "DIST: 4", "CMD:"}},
      {"other keys are passed over; Escape cancels", "key A\nkey F1\nkey LEFT\nkey ESCAPE\n", 0, 0, 3, 1, 1, 0, 0,
       {"DIST: 0", "CMD: WEST", "DIST: 1", "CMD:"}},
      {"a closed window cancels", "key LEFT\n", 0, 0, 3, 1, 1, 0, 0, {"DIST: 0", "CMD: WEST", "DIST: 1", "CMD:"}},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunText(c.keys, [&](CTextDisplay& display, CTextInput&) {
      SmallMapGame world(20, 20, {{12, 10}});
      ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
      int dx = c.startDx, dy = c.startDy;
      uint8_t cancelled = 7;
      EXPECT_EQ(SelectRangedTarget(world.game.get(), &dx, &dy, &cancelled, c.range), c.result);
      EXPECT_EQ(cancelled, c.cancelled);
      EXPECT_EQ(dx, c.dx);
      EXPECT_EQ(dy, c.dy);
      EXPECT_EQ(PrintedLines(display), c.lines);
      EXPECT_EQ(world.display.GetTileOLFrameSet(), nullptr);  // the mark is taken off
    });
  }
}

TEST(RangedTargetTest, NoDisplayCancelsAndNoPositionIsRefused) {
  RunText("key RETURN\n", [](CTextDisplay& display, CTextInput&) {
    SmallMapGame world(20, 20, {});
    ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
    int dx = 1, dy = 1;
    uint8_t cancelled = 0;
    world.game->displayActive = 0;
    EXPECT_EQ(SelectRangedTarget(world.game.get(), &dx, &dy, &cancelled, 3), 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(PrintedLines(display), std::vector<std::string>{""});

    world.game->displayActive = 1;
    EXPECT_EQ(SelectRangedTarget(world.game.get(), nullptr, &dy, &cancelled, 3), 0);
    EXPECT_EQ(PrintedLines(display), std::vector<std::string>({"ERROR (SelectRangedTarget): Position required", ""}));
  });
}

}  // namespace
