// The script command Teleport on the demo scenario: moving within the map
// and to another, the return stack's entry and exit, facings, offsets, and
// the cells and options it refuses.
#include "script/commands/positions/teleport_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/maps/map.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "gamedata/scripts/script_file.h"
#include "script/commands/demo_script_fixture.h"
#include "script/runners/script_runners.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"

namespace {

// Runs Teleport statements on a demo game and reads the outcome back from the game object, the
// return position and the printed lines. The fixture supplies game, result and printed, and a
// table row restarts the game, so it does not see what an earlier row left. The buffering and
// return tests run several scripts on one game instead, because a later script needs the map or
// the return entry that an earlier one left. A refusal is shown both by its message and by the
// party still standing where a new game puts it.
class TeleportTest : public DemoScriptTest {};

// On a refusal the map, cell and facing are those of a new game, so the same checks that prove a
// move also prove that none took place.
struct TeleportCase {
  const char* line;
  uint16_t map;
  int column, row;
  uint8_t facing;
  const char* error;  // the first line printed, or null for none
};

// Map 0 stands for the current map, where -1 keeps the party's own coordinate: 0 12 -1 ends at
// (12, 16). An offset is added to a given cell, so 5 5 with -OFFSET 1 0 ends at (6, 5), and it is
// refused when both coordinates are -1.
TEST_F(TeleportTest, MovesAndRefusals) {
  // A new game stands on the Vale's road at (10, 16), facing north.
  const TeleportCase cases[] = {
      {"10 Teleport 0\n", 1, 10, 16, 0, nullptr},
      {"10 Teleport 0 -1 -1 -DIR S\n", 1, 10, 16, 2, nullptr},
      {"10 Teleport 0 12 -1\n", 1, 12, 16, 0, nullptr},
      {"10 Teleport 0 5 5 -OFFSET 1 0\n", 1, 6, 5, 0, nullptr},
      {"10 Teleport 1 20 16 -ROTATE 3\n", 1, 20, 16, 3, nullptr},
      {"10 Teleport 2 3 4\n", 2, 3, 4, 0, nullptr},
      // Brookholm's start is (12, 16): a negative coordinate keeps only itself.
      {"10 Teleport 2 20 -1\n", 2, 20, 16, 0, nullptr},
      {"10 Teleport 2 -1 3\n", 2, 12, 3, 0, nullptr},
      {"10 Teleport 0 -1 -1 -OFFSET 1 0\n", 1, 10, 16, 0,
       "SCRIPT ERROR (Teleport -OFFSET): Cannot apply offset to undefined position"},
      {"10 Teleport 0 -1 -1 -OFFSET 1\n", 1, 10, 16, 0, "SCRIPT ERROR (Teleport -OFFSET): Argument underrun"},
      {"10 Teleport 0 -1 -1 -DIR north\n", 1, 10, 16, 0, "SCRIPT ERROR (Teleport -DIR): Invalid direction"},
      {"10 Teleport 0 -1 -1 -ROTATE 4\n", 1, 10, 16, 0, "SCRIPT ERROR (Teleport -ROTATE): Value out of range (4)"},
      {"10 Teleport 0 -1 -1 -FOO\n", 1, 10, 16, 0, "SCRIPT ERROR (Teleport): Invalid option: -FOO"},
      {"10 Teleport\n", 1, 10, 16, 0, "SCRIPT ERROR (Teleport): Argument underrun"},
  };
  for (const TeleportCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A fatal failure inside a helper ends only the helper, so the macro is what stops the test
    // before it reads a game that did not start.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run(c.line));
    ASSERT_NE(game->map, nullptr);
    EXPECT_EQ(game->map->id, c.map);
    EXPECT_EQ(game->partyColumn, c.column);
    EXPECT_EQ(game->partyRow, c.row);
    EXPECT_EQ(game->activeChar->body->head.x, c.column);
    EXPECT_EQ(game->partyFacing, c.facing);
    if (c.error) {
      // Only as many characters as the expected text has are compared, since a failing script
      // prints further lines after its first. Output that is too short gives a plain mismatch.
      EXPECT_EQ(printed.substr(0, strlen(c.error)), c.error) << printed;
    } else {
      EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
    }
    // Each row starts on map 1, so the flag is expected exactly where the map changed. Naming the
    // current map by its number, as Teleport 1 20 16 does, leaves it clear.
    EXPECT_EQ((game->scriptFlags & kScriptFlagTeleported) != 0, c.map != 1);
  }
}

struct RefusedTeleport {
  const char* name;
  const char* line;
  const char* error;  // the first line printed
};

// Columns and rows count from 0, so on the Vale 40 and 30 are the first values refused. The check
// follows the offset: 39 + 1 gives 40. With 99 99 both coordinates are off and the message names
// the width, so the width is tested first.
TEST_F(TeleportTest, ATeleportToAnOutsidePositionIsRefused) {
  // The Vale is 40 x 30, Brookholm (map 2) 24 x 18, the mine's first level
  // (map 3) 16 x 16; the party stays on the Vale's road at (10, 16).
  const RefusedTeleport cases[] = {
      {"a teleport to an outside position is refused", "10 Teleport 0 40 5\n",
       "SCRIPT ERROR (Teleport): Width out of range (40, width 40)"},
      {"a row past the bottom is refused", "10 Teleport 1 5 30\n",
       "SCRIPT ERROR (Teleport): Height out of range (30, height 30)"},
      {"a column given alone is checked on this map", "10 Teleport 0 45 -1\n",
       "SCRIPT ERROR (Teleport): Width out of range (45, width 40)"},
      {"an offset that leaves the map is refused", "10 Teleport 0 39 16 -OFFSET 1 0\n",
       "SCRIPT ERROR (Teleport): Width out of range (40, width 40)"},
      {"another map's size is checked before it is entered", "10 Teleport 2 99 99\n",
       "SCRIPT ERROR (Teleport): Width out of range (99, width 24)"},
      {"a cell inside this map but outside the next is refused", "10 Teleport 2 30 5\n",
       "SCRIPT ERROR (Teleport): Width out of range (30, width 24)"},
      {"a row of another map is checked too", "10 Teleport 3 5 16\n",
       "SCRIPT ERROR (Teleport): Height out of range (16, height 16)"},
      {"a column of another map given alone is checked", "10 Teleport 2 30 -1\n",
       "SCRIPT ERROR (Teleport): Width out of range (30, width 24)"},
  };
  for (const RefusedTeleport& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Cleared so that the flag read below can come only from this script and not from starting the
    // game.
    game->scriptFlags = 0;
    // The line at tag 20 shows whether the script runs on after the refusal: never would be
    // printed and the count of three lines below would not hold.
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.line) + "20 M never\n"));
    EXPECT_EQ(result, 0);
    ASSERT_NE(game->map, nullptr);
    EXPECT_EQ(game->map->id, 1);
    EXPECT_EQ(game->partyColumn, 10);
    EXPECT_EQ(game->partyRow, 16);
    EXPECT_EQ(game->activeChar->body->head.x, 10);
    EXPECT_EQ(game->activeChar->body->head.y, 16);
    EXPECT_EQ(game->scriptFlags & kScriptFlagTeleported, 0);
    const std::vector<std::string> lines = script_test::Lines(printed);
    // Fatal, because the next checks index the lines. The three are the command's own message, the
    // script line counted from 0, and the runner's report that the script failed.
    ASSERT_EQ(lines.size(), 3u) << printed;
    EXPECT_EQ(lines[0], c.error);
    EXPECT_EQ(lines[1], "SCRIPT ERROR: Line 0");
    EXPECT_EQ(lines[2], "ERROR (RunScript): Could not run script");
  }
}

// The options only read: a statement refused by a later option or by its
// cell leaves the facing, the climb and the buffering of the map as they were.
TEST_F(TeleportTest, ARefusedStatementChangesNothingItsEarlierOptionsAskedFor) {
  // Each row puts options that would succeed before the part that fails. With -DIR S -ROTATE 4 a
  // facing written at once would leave 2, while the test expects the 0 of a new game.
  const RefusedTeleport cases[] = {
      {"a facing before a rotation out of range", "10 Teleport 0 -1 -1 -DIR S -ROTATE 4\n",
       "SCRIPT ERROR (Teleport -ROTATE): Value out of range (4)"},
      {"a rotation before a direction that is none", "10 Teleport 0 -1 -1 -ROTATE 1 -DIR north\n",
       "SCRIPT ERROR (Teleport -DIR): Invalid direction"},
      {"a climb before an unknown option", "10 Teleport 0 -1 -1 -DOWNMAP -FOO\n",
       "SCRIPT ERROR (Teleport): Invalid option: -FOO"},
      {"a buffering before an offset of nothing", "10 Teleport 0 -1 -1 -CBUFFERING -OFFSET 1 0\n",
       "SCRIPT ERROR (Teleport -OFFSET): Cannot apply offset to undefined position"},
      {"a facing and a buffering before a cell off the map", "10 Teleport 2 99 99 -DIR S -CBUFFERING\n",
       "SCRIPT ERROR (Teleport): Width out of range (99, width 24)"},
      {"a climb and a facing before a cell off the map", "10 Teleport 0 40 5 -UPMAP -ROTATE 2\n",
       "SCRIPT ERROR (Teleport): Width out of range (40, width 40)"},
  };
  for (const RefusedTeleport& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Both are set to 0 by hand, so a value left by starting the game can't be taken for one the
    // script wrote.
    game->movedThisTurn = 0;
    game->borderDirection = 0;
    ASSERT_NO_FATAL_FAILURE(Run(c.line));
    EXPECT_EQ(result, 0);
    ASSERT_NE(game->map, nullptr);
    EXPECT_EQ(game->map->id, 1);
    EXPECT_EQ(game->partyColumn, 10);
    EXPECT_EQ(game->partyRow, 16);
    EXPECT_EQ(game->partyFacing, 0);
    EXPECT_EQ(game->activeChar->body->head.facing, 0);
    EXPECT_EQ(game->movedThisTurn, 0);
    EXPECT_EQ(game->borderDirection, 0);
    EXPECT_EQ(game->leaveMapBufferOnly, 0);
    EXPECT_EQ(script_test::Lines(printed).at(0), c.error) << printed;
  }
}

// A map that cannot be loaded is named once, and the party stays where it
// is: the map it stands on is not left for nothing.
TEST_F(TeleportTest, AMapThatCannotBeLoadedIsNamedOnce) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 Teleport 9 1 1\n20 M never\n"));
  EXPECT_EQ(result, 0);
  ASSERT_NE(game->map, nullptr);
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyColumn, 10);
  const std::vector<std::string> lines = script_test::Lines(printed);
  // Counting whole lines allows other messages around this one but catches a second attempt to
  // load the same file.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: Could not load DATA1\\9.map"), 1) << printed;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "never"), 0) << printed;
}

TEST_F(TeleportTest, CBufferingKeepsTheMapLeftInMemoryInsteadOfSavingIt) {
  // Brookholm (save mode 1) is saved and not buffered when left; with
  // -CBUFFERING it is held in memory instead.
  for (const int buffering : {0, 1}) {
    SCOPED_TRACE(buffering);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run("10 Teleport 2 -1 -1\n"));
    ASSERT_EQ(game->map->id, 2);
    ASSERT_NO_FATAL_FAILURE(Run(buffering ? "10 Teleport 1 -1 -1 -CBUFFERING\n" : "10 Teleport 1 -1 -1\n"));
    ASSERT_EQ(game->map->id, 1);
    EXPECT_EQ(game->mapBuffers->GetByID(2) != nullptr, buffering);
    EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
  }
}

TEST_F(TeleportTest, EnterKeepsTheWayBackAndExitTakesIt) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 Teleport 2 12 16 -ENTER\n"));
  ASSERT_EQ(game->map->id, 2);
  EXPECT_EQ(game->movedThisTurn, 7);
  uint16_t map = 0;
  int16_t column = 0, row = 0;
  GetReturnPosition(game, &map, &column, &row);
  EXPECT_EQ(map, 1);
  EXPECT_EQ(column, 10);
  EXPECT_EQ(row, 16);
  // The statement names no map or cell of its own, so the way from map 2 back to (10, 16) on map 1
  // can come only from the entry kept by -ENTER. Reading that entry above did not use it up.
  ASSERT_NO_FATAL_FAILURE(Run("10 Teleport 0 -1 -1 -EXIT\n"));
  ASSERT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyColumn, 10);
  EXPECT_EQ(game->partyRow, 16);
  // Null is passed for the coordinates not wanted. The variable still holds 1 from the first call,
  // so the 0 below was written by this one and says that no entry is left.
  GetReturnPosition(game, &map, nullptr, nullptr);
  EXPECT_EQ(map, 0);
  // With nothing moved, -ENTER still keeps the cell and marks the move.
  ASSERT_NO_FATAL_FAILURE(Run("10 Teleport 0 -1 -1 -ENTER\n"));
  GetReturnPosition(game, &map, &column, &row);
  EXPECT_EQ(map, 1);
  EXPECT_EQ(column, 10);
  EXPECT_EQ(game->movedThisTurn, 7);
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
}

}  // namespace
