// The position commands on the demo's Vale (a new game stands on the road
// at (10, 16) facing north; the chest lies at (10, 17), the bag at (11, 17),
// the wishing stone, a script item, at (27, 8)): which way the tests of
// map, cell and last move jump, the chains of Pos and PosItem, and AutoSave.
#include "script/commands/positions/position_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "script/commands/demo_script_fixture.h"
#include "script/commands/linked_script_fixture.h"
#include "world/game/game.h"
#include "world/objects/item_list.h"

namespace {

const std::vector<std::string> kJumped = {"jumped"};
const std::vector<std::string> kWentOn = {"went on"};
const std::vector<std::string> kEnded = {};

// A statement at tag 10 that may jump to tag 30, after what `before` sets
// up; the lines printed show the way ("INC" when it ended incomplete).
struct JumpCase {
  const char* before;
  const char* test;
  std::vector<std::string> lines;
};

class PositionCommandsTest : public DemoScriptTest {
 protected:
  void ExpectJumps(std::span<const JumpCase> cases, uint8_t moveAction = 0) {
    for (const JumpCase& c : cases) {
      SCOPED_TRACE(std::string(c.before) + c.test);
      ASSERT_NO_FATAL_FAILURE(Restart());
      game->movedThisTurn = moveAction;
      ASSERT_NO_FATAL_FAILURE(Run(std::string(c.before) + "10 " + c.test +
                                  "\n15 CheckState !INC 20\n16 M INC\n20 M \"went on\"\n25 BREAK\n30 M jumped\n"));
      EXPECT_EQ(result, 1);
      EXPECT_EQ(script_test::Lines(printed), c.lines);
    }
  }
  uint16_t Tile(int x, int y) const { return game->mapTiles[y * game->mapWidth + x]; }
};

TEST_F(PositionCommandsTest, CheckPosMatchesMapAndCell) {
  const JumpCase cases[] = {
      {"", "CheckPos 0 -1 -1 30", kJumped},
      {"", "CheckPos 1 10 16 30", kJumped},
      {"", "CheckPos 1 10 -1 30", kJumped},
      {"", "CheckPos 0 -1 16 30", kJumped},
      {"", "CheckPos 2 -1 -1 30", kWentOn},
      {"", "CheckPos 65535 -1 -1 30", kWentOn},  // -1 as a 16-bit map: no map here
      {"", "CheckPos 1 11 16 30", kWentOn},
      {"", "CheckPos 1 10 15 30", kWentOn},
      {"", "CheckPos 1 10 16 0", kEnded},
      {"", "CheckPos 1 11 16 99", kWentOn},
  };
  ExpectJumps(cases);
}

TEST_F(PositionCommandsTest, CCheckPosTriesGroupsInTurn) {
  const JumpCase cases[] = {
      {"", "CCheckPos -TAG 30", kJumped},
      {"", "CCheckPos -NOT -TAG 30", kWentOn},
      {"", "CCheckPos -MAP 3 -MAP 1 -TAG 30", kJumped},
      {"", "CCheckPos -MAP 3 -MAP 4 -TAG 30", kWentOn},
      {"", "CCheckPos -MAP 3 -MAP 4 -NOT -TAG 30", kJumped},
      {"", "CCheckPos -POS 5-12 16 -TAG 30", kJumped},
      {"", "CCheckPos -POS 10 16-20 -TAG 30", kJumped},
      {"", "CCheckPos -POS 12-5 16 -TAG 30", kWentOn},  // 12-5 is 12 alone
      {"", "CCheckPos -POS -1 0-99 -TAG 30", kWentOn},
      // Past 16 bits a column is held at the edge, not wrapped onto column 10.
      {"", "CCheckPos -POS 65546 16 -TAG 30", kWentOn},
      {"", "CCheckPos -POS -65526 16 -TAG 30", kWentOn},
      {"", "CCheckPos -POS 0-99999999999 16 -TAG 30", kJumped},
      {"", "CCheckPos -POS 0-5 0-99 -POS 6-12 0-99 -TAG 30", kJumped},
      {"", "CCheckPos -MAP 1 -POS 0-5 16 -TAG 99 -MAP 1 -TAG 30", kJumped},
      {"", "CCheckPos -MAP 2 -TAG 99 -POS 10 16 -TAG 30", kJumped},
      {"", "CCheckPos -MAP 1 -TAG 0", kEnded},
      {"", "CCheckPos -MAP 2 -TAG 30 -MAP 1", kWentOn},
  };
  ExpectJumps(cases);
}

TEST_F(PositionCommandsTest, CheckMoveActionTriesActionsInOrder) {
  // After a step east (2).
  const JumpCase east[] = {
      {"", "CheckMoveAction E 30", kJumped},
      {"", "CheckMoveAction N S 30", kWentOn},
      {"", "CheckMoveAction N E 30", kJumped},
      {"", "CheckMoveAction !NONE 30", kJumped},
      {"", "CheckMoveAction !E 30", kWentOn},
      {"", "CheckMoveAction E BOGUS 30", kJumped},  // actions after one that held are not read
  };
  ExpectJumps(east, 2);
  const JumpCase none[] = {
      {"", "CheckMoveAction !NONE 30", kWentOn},
      {"", "CheckMoveAction NONE 30", kJumped},
  };
  ExpectJumps(none, 0);
  const JumpCase entered[] = {
      {"", "CheckMoveAction UP DOWN ENTER 30", kJumped},
  };
  ExpectJumps(entered, 7);
}

TEST_F(PositionCommandsTest, PosChainsChecksAndActions) {
  const JumpCase cases[] = {
      {"", "Pos PC -TAG 30 -CHECKTILE 7", kJumped},
      {"", "Pos PC -TAG 30 -CHECKTILE 1", kWentOn},
      {"", "Pos PC -TAG 30 -NOT -CHECKTILE 1", kJumped},
      {"", "Pos 10 16 -TAG 30 -XOS -1 -CHECKTILE 1", kJumped},
      // Without a tag, a match ends the script.
      {"", "Pos 10 16 -CHECKTILE 7", kEnded},
      {"", "Pos 10 16 -CHECKTILE 1", kWentOn},
      // The second check fails; the first one's match decides.
      {"", "Pos PC -TAG 30 -CHECKTILE 7 -CHECKTILE 6", kJumped},
      {"", "Pos PC -TAG 30 -CHECKTERRAIN LAND", kJumped},
      {"", "Pos PC -TAG 30 -YOS -10 -XOS 17 -CHECKTERRAIN WATER", kJumped},
      {"", "Pos 10 17 -TAG 30 -CHECKEMPTY 0", kJumped},
      {"", "Pos 12 17 -TAG 30 -CHECKEMPTY 1", kJumped},
      {"", "Pos 12 17 -TAG 30 -CHECKEMPTY 0", kWentOn},
      {"", "Pos 10 17 -TAG 30 -CHECKMAPOBJ I 19", kJumped},
      {"", "Pos 10 17 -TAG 30 -CHECKMAPOBJ 0 0", kJumped},
      {"", "Pos 10 17 -TAG 30 -CHECKMAPOBJ I 18", kWentOn},
      {"", "Pos 10 17 -TAG 30 -CHECKMAPOBJ C 0", kWentOn},
      {"", "Pos 15 18 -TAG 30 -CHECKMAPOBJ C 9", kJumped},  // Jory
      {"", "Pos 14 18 -TAG 30 -CHECKMAPOBJ V 0", kJumped},
      {"", "Pos 10 14 -TAG 30 -CHECKMAPOBJ L 1", kJumped},
      {"", "Pos 12 17 -TAG 30 -CHECKITEMCOL 0", kJumped},
      {"", "Pos 4 0 -TAG 30 -CHECKITEMCOL 1", kJumped},
      {"", "Pos 15 18 -TAG 30 -CHECKITEMCOL 1", kJumped},
      {"", "Pos 99 99 -NB -MOVEPC", {"INC", "went on"}},
      {"", "Pos 10 17 -EMPTY -TAG 30", {"INC", "went on"}},
      {"", "Pos 10 16", kWentOn},
      // A creature found or not: no creature with a tag read is a match.
      {"", "Pos 15 18 -TAG 30 -SETTARGETCREATURE", kWentOn},
      {"", "Pos 12 17 -TAG 30 -SETTARGETCREATURE -CHECKTILE 99", kJumped},
      {"", "Pos 12 17 -SETTARGETCREATURE -TAG 30", kWentOn},
  };
  ExpectJumps(cases);
}

TEST_F(PositionCommandsTest, PosActionsChangeTheCellPartyAndTarget) {
  // An empty cell: the tile changes and the script jumps; an occupied one: nothing.
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 Pos 12 17 -TAG 30 -CHECKEMPTY 1 -ALTERTILE 9\n20 M \"went on\"\n30 M jumped\n"));
  EXPECT_EQ(Tile(12, 17), 9);
  EXPECT_EQ(script_test::Lines(printed), kJumped);
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 Pos 10 17 -TAG 30 -CHECKEMPTY 1 -ALTERTILE 9\n20 M \"went on\"\n30 M jumped\n"));
  EXPECT_EQ(Tile(10, 17), 1);
  EXPECT_EQ(script_test::Lines(printed), (std::vector<std::string>{"went on", "jumped"}));

  // -MOVEPC puts the party and its body down without a turn or a move action.
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->triggerRecheck = 0;
  ASSERT_NO_FATAL_FAILURE(Run("10 Pos 12 18 -MOVEPC\n20 Pos PC -XOS 1 -SETTARGET\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->partyColumn, 12);
  EXPECT_EQ(game->partyRow, 18);
  EXPECT_EQ(game->activeChar->body->head.x, 12);
  EXPECT_EQ(game->activeChar->body->head.y, 18);
  EXPECT_EQ(game->triggerRecheck, 1);
  EXPECT_EQ(game->movedThisTurn, 0);
  EXPECT_EQ(game->scriptTargetX, 13);
  EXPECT_EQ(game->scriptTargetY, 18);

  // The creature on the cell becomes the script creature.
  ASSERT_NO_FATAL_FAILURE(Run("10 Pos 15 18 -SETTARGETCREATURE\n"));
  ASSERT_NE(game->scriptCreature.Get(), nullptr);
  EXPECT_EQ(game->scriptCreature.Get()->head.x, 15);
}

TEST_F(PositionCommandsTest, PosRefusesBadStatementsKeepingEarlierActions) {
  const ScriptRefusal cases[] = {
      {"10 Pos\n", "SCRIPT ERROR (Pos): Argument underrun"},
      {"10 Pos 3\n", "SCRIPT ERROR (Pos): Argument underrun"},
      {"10 Pos PC -TAG\n", "SCRIPT ERROR (Pos -TAG): Argument underrun"},
      {"10 Pos PC -XOS\n", "SCRIPT ERROR (Pos -XOS): Argument underrun"},
      {"10 Pos PC -CHECKTILE\n", "SCRIPT ERROR (Pos -CHECKTILE): Argument underrun"},
      {"10 Pos PC -CHECKMAPOBJ I\n", "SCRIPT ERROR (Pos -CHECKMAPOBJ): Argument underrun"},
      {"10 Pos PC -CHECKMAPOBJ X 0\n", "SCRIPT ERROR (Pos -CHECKMAPOBJ): Invalid type X"},
      {"10 Pos 40 3 -ALTERTILE 9\n", "SCRIPT ERROR (Pos -ALTERTILE): Width out of range (40, width 40)"},
      {"10 Pos 3 -1 -ALTERTILE 9\n", "SCRIPT ERROR (Pos -ALTERTILE): Height out of range (-1, height 30)"},
      {"10 Pos 99 99 -MOVEPC\n", "SCRIPT ERROR (Pos -MOVEPC): Width out of range (99, width 40)"},
      {"10 Pos 3 30 -SETTARGET\n", "SCRIPT ERROR (Pos -SETTARGET): Height out of range (30, height 30)"},
      {"10 Pos PC -TAG 77 -CHECKTILE 7\n", "SCRIPT ERROR (Pos): Invalid tag 77"},
      {"10 Pos PC -FOO\n", "SCRIPT ERROR (Pos): Invalid option: -FOO"},
  };
  ExpectRefusals(cases);
  // The tile written before the failing option stays written.
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 Pos 12 17 -ALTERTILE 9 -XOS 40 -ALTERTILE 9\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Tile(12, 17), 9);
}

TEST_F(PositionCommandsTest, PosItemFindsTestsAndUsesTheItem) {
  const JumpCase cases[] = {
      {"", "PosItem 10 17 -TAG 30 -GET -VERIFY", kJumped},
      {"", "PosItem 12 17 -TAG 30 -GET -VERIFY", kWentOn},
      {"", "PosItem 10 17 -TAG 30 -GET -CHECKDEF 19", kJumped},
      {"", "PosItem 10 17 -TAG 30 -GET -CHECKDEF 18", kWentOn},
      {"", "PosItem 10 17 -TAG 30 -XOS 1 -GET -CHECKDEF 18", kJumped},
      {"", "PosItem 10 17 -TAG 30 -GET -CHECKUSED 0", kJumped},
      {"", "PosItem 10 17 -TAG 30 -GET -CHECKUSED 1", kWentOn},
      // No item: neither jumps nor fails.
      {"", "PosItem PC -TAG 30 -GET -CHECKUSED 1", kWentOn},
      // A failed test stops the options; -NOSTOPFALSE goes on to the next.
      {"", "PosItem 10 17 -TAG 30 -GET -CHECKDEF 18 -CHECKDEF 19", kWentOn},
      {"", "PosItem 10 17 -TAG 30 -NOSTOPFALSE -GET -CHECKDEF 18 -CHECKDEF 19", kJumped},
      // -STOPTRUE jumps on the first test that holds, before a later option.
      {"", "PosItem 10 17 -TAG 30 -STOPTRUE -GET -VERIFY -FOO", kJumped},
      {"", "PosItem 10 17 -TAG 30 -GET -VERIFY -CHECKMATCH 1 -FOO", kJumped},
      {"", "PosItem 10 17 -GET -VERIFY", kEnded},
      // Only an item with a ground script is taken by -GETGI.
      {"", "PosItem 10 17 -TAG 30 -GETGI -VERIFY", kWentOn},
      {"", "PosItem 27 8 -TAG 30 -GETGI -CHECKDEF 22", kJumped},
  };
  ExpectJumps(cases);
}

class PosItemScriptTest : public LinkedScriptTest {};

TEST_F(PosItemScriptTest, TheItemIsMarkedUsedOnlyWhenItsScriptEndsNorm) {
  struct Case {
    const char* itemScript;
    int used;
    uint8_t refType;  // the IREFID is the script whatever IREFTYPE says
  } cases[] = {
      {"10 M \"signs glow\"\n", 1, 3},
      {"10 BREAK ABORT\n", 0, 3},
      {"10 M \"signs glow\"\n", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemScript);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The stone's own script reference names a script of the test's, which
    // sees the item's parameter as its SFLAG value.
    CGItem* stone = GetItemAt(game, 27, 8, 0);
    ASSERT_NE(stone, nullptr);
    stone->refType = c.refType;
    stone->refID = 59;
    stone->param = 7;
    std::filesystem::remove("DATA1/script59.dat");
    ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA1/script59.dat", "SCRIPT: 4\n" + std::string(c.itemScript) +
                                                                 "20 CCheckFlag SFLAG 7 40\n30 M wrong\n40 NOOP\nEND\n"));
    game->sflag = 3;
    ASSERT_NO_FATAL_FAILURE(Run("10 PosItem 27 8 -GET -GSCRIPT\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ((stone->flags & kItemUsed) != 0, c.used);
    EXPECT_EQ(game->sflag, 3);
    EXPECT_EQ(printed.find("wrong"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  }
}

TEST_F(PositionCommandsTest, PosItemRefusesBadStatements) {
  const ScriptRefusal cases[] = {
      {"10 PosItem\n", "SCRIPT ERROR (PosItem): Argument underrun"},
      {"10 PosItem 10\n", "SCRIPT ERROR (PosItem): Argument underrun"},
      {"10 PosItem PC -TAG\n", "SCRIPT ERROR (PosItem -TAG): Argument underrun"},
      {"10 PosItem PC -CHECKDEF\n", "SCRIPT ERROR (PosItem -CHECKDEF): Argument underrun"},
      {"10 PosItem PC -CHECKMATCH\n", "SCRIPT ERROR (PosItem -CHECKMATCH): Argument underrun"},
      {"10 PosItem 10 17 -TAG 77 -GET -VERIFY\n", "SCRIPT ERROR (PosItem): Invalid tag 77"},
      {"10 PosItem PC -BOGUS\n", "SCRIPT ERROR (PosItem): Invalid option: -BOGUS"},
  };
  ExpectRefusals(cases);
}

TEST_F(PositionCommandsTest, CheckCommandsRefuseBadStatements) {
  const ScriptRefusal cases[] = {
      {"10 CheckPos 1 10 16\n", "SCRIPT ERROR (CheckPos): Argument underrun"},
      {"10 CheckPos 1 10 16 77\n", "SCRIPT ERROR (CheckPos): Invalid tag 77"},
      {"10 CCheckPos\n", "SCRIPT ERROR (CCheckPos): Argument underrun"},
      {"10 CCheckPos -MAP\n", "SCRIPT ERROR (CCheckPos -MAP): Argument underrun"},
      {"10 CCheckPos -POS 1\n", "SCRIPT ERROR (CCheckPos -POS): Argument underrun"},
      {"10 CCheckPos -MAP 1 -TAG\n", "SCRIPT ERROR (CCheckPos -TAG): Argument underrun"},
      {"10 CCheckPos -MAP 1 -TAG 77\n", "SCRIPT ERROR (CCheckPos -TAG): Invalid tag 77"},
      {"10 CCheckPos -MAP 1 -FOO\n", "SCRIPT ERROR (CCheckPos): Invalid option: -FOO"},
      {"10 CheckMoveAction NONE\n", "SCRIPT ERROR (CheckMoveAction): Argument underrun"},
      {"10 CheckMoveAction N !SIDEWAYS 30\n", "SCRIPT ERROR (CheckMoveAction): Invalid action: SIDEWAYS"},
      {"10 CheckMoveAction NONE 77\n", "SCRIPT ERROR (CheckMoveAction): Invalid tag 77"},
  };
  ExpectRefusals(cases);
}

TEST_F(PositionCommandsTest, AutoSaveSavesTheGameAndKeepsTheMapCurrent) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const std::filesystem::path saved = "save/Default1/save.dat";
  std::filesystem::remove(saved);
  ASSERT_NO_FATAL_FAILURE(Run("10 AlterTiles 9 12 17\n20 AutoSave ignored\n30 CheckTile 9 12 17 50\n40 M lost\n50 M kept\n"));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(std::filesystem::exists(saved));
  ASSERT_NE(game->map, nullptr);
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyColumn, 10);
  EXPECT_EQ(game->partyRow, 16);
  EXPECT_EQ(script_test::Lines(printed), std::vector<std::string>{"kept"});
  // Walking on afterwards needs the map's lists in place.
  ASSERT_NE(game->objectMap, nullptr);
  EXPECT_NE(GetItemAt(game, 10, 17, 0), nullptr);
}

}  // namespace
