// The zoom-map commands on the demo game: a battle map entered and left by
// script with the Vale waiting in memory, an enemy group placed on it, the
// tests of the encounter and of the encounter tables, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/demo_script_fixture.h"
#include "script/commands/zoom/zoom_commands.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_list_support.h"

namespace {

using Lines = std::vector<std::string>;

// Follows a tested statement, which must keep its own tags below 20. When it does not jump, the
// run reaches tag 20, prints "no" and ends at the BREAK; a jump to 30 skips both and prints "yes".
const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";
constexpr uint16_t kVale = 1, kSkirmish = 5;
constexpr uint16_t kGoblin = 2, kBat = 4;

class ZoomCommandsTest : public DemoScriptTest {
 protected:
  // 0 stands for no map at all, so a failed load shows as a wrong ID instead of a null access.
  uint16_t MapID() { return game->map ? game->map->id : 0; }
  int CreatureCount(uint16_t defID) {
    int count = 0;
    // Object indices start at 1, so the loop runs up to and including GetSize(). A game without a
    // creature list counts as 0.
    for (int i = 1; game->creatures && i <= game->creatures->GetSize(); ++i)
      if (const CGCreature* c = ObjectAt<CGCreature>(game->creatures, i); c && c->defID == defID) ++count;
    return count;
  }
  // The statement's jump, run on the game as it stands.
  Lines Jump(const std::string& statement) {
    // Emptied first, so that the lines returned hold nothing from an earlier run.
    printed.clear();
    // There is no Restart here: a battle entered or a kill target set by an earlier Run is still
    // in force. The newline is added here, so statements are passed without their last one.
    Run(statement + "\n" + kYesNo);
    return script_test::Lines(printed);
  }
};

// Every case makes the whole round trip: a fresh game on the Vale, the entry script, checks made
// while the battle map is current, then ExitZM and checks back on the Vale. The Jump calls in
// between rely on the state the entry script left.
TEST_F(ZoomCommandsTest, EnteredAndLeftByScript) {
  // A goblin brings its band (one stands in a formation of one); a bat has
  // no band and comes ZOOMENEMIES strong (4), cut to the formation.
  struct Case {
    const char* enter;
    int enemies;     // on the battle map after the entry script
    int killTarget;  // the encounter's
  };
  // In the last bat case -POSDEF 20 takes its positions from the Def under tag 20: 2 1 3 1 is two
  // cells, so the four bats are cut to two. Both bat cases get their kill target from
  // CreateZMEnemies alone, without InitZMEnemies.
  const Case cases[] = {
      {"10 EnterZM\n", 0, 0},
      {"10 EnterZM -REDRAW\n", 0, 0},
      {"10 EnterZM -ETERRAIN LAND\n20 CreateZMEnemies -CTYPE 2 -EGTAB OMAP -POS 1 1\n30 InitZMEnemies COUNT\n", 1, 1},
      {"10 EnterZM\n20 CreateZMEnemies -CTYPE 4 -DIRPOS W -POS 1 1 2 1\n", 2, 2},
      {"10 EnterZM\n20 Def 2 1 3 1\n30 CreateZMEnemies -CTYPE 4 -POSDEF 20\n", 2, 2},
      // A count below none is none: no kill target.
      {"10 EnterZM\n20 InitZMEnemies -2147483647\n", 0, 0},
      {"10 EnterZM\n20 InitZMEnemies -3\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enter);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Guards the later check: arriving on kSkirmish proves something only if the game did not
    // start there.
    ASSERT_EQ(MapID(), kVale);
    ASSERT_NO_FATAL_FAILURE(Run(c.enter));
    EXPECT_EQ(result, 1) << printed;
    EXPECT_EQ(MapID(), kSkirmish);
    uint16_t map = 0;
    int16_t column = 0, row = 0;
    // The position kept for the way back. The party must stand on this same cell, 10 16, after
    // ExitZM.
    ASSERT_EQ(GetReturnPosition(game, &map, &column, &row), 1);
    EXPECT_EQ(map, kVale);
    EXPECT_EQ(column, 10);
    EXPECT_EQ(row, 16);
    // Stays 0 because no entry script here runs SetZMRetreat.
    EXPECT_EQ(game->zmCreatureIndex, 0);
    // A case places one kind at most, so the sum is that kind's count. The cases that place
    // nothing expect 0, which also shows that the battle map brings no goblin or bat of its own.
    EXPECT_EQ(CreatureCount(kGoblin) + CreatureCount(kBat), c.enemies);
    EXPECT_EQ(game->encounterKillsToWin, c.killTarget);
    // The Vale waits with its encounter table for the battle's scripts.
    EXPECT_EQ(Jump("10 CheckExitMapBuffer ETAB 1 30"), Lines{"yes"});
    // OMAP means the waiting map's table here. On the Vale itself, with no map waiting, the same
    // test fails, as the -NOT case of TestsOnTheOverlandMap shows.
    EXPECT_EQ(Jump("10 VerifyRE 30 -ETAB OMAP"), Lines{"yes"});

    printed.clear();
    ASSERT_NO_FATAL_FAILURE(Run("10 ExitZM\n"));
    EXPECT_EQ(result, 1) << printed;
    EXPECT_EQ(MapID(), kVale);
    EXPECT_EQ(game->partyColumn, 10);
    EXPECT_EQ(game->partyRow, 16);
    // map still holds kVale from the check above, so reading 0 shows that the call wrote it and
    // that the return position is gone. Column and row may be passed as null.
    GetReturnPosition(game, &map, nullptr, nullptr);
    EXPECT_EQ(map, 0);
    // The encounter's kill target stays until a script sets it again.
    EXPECT_EQ(Jump("10 CheckZoom ACTIVE 30"), Lines{c.killTarget ? "yes" : "no"});
    // A count of 0 ends the encounter. The check stands under tag 15 so that it runs before the
    // "no" of tag 20.
    EXPECT_EQ(Jump("10 InitZMEnemies 0\n15 CheckZoom !ACTIVE 30"), Lines{"yes"});
  }
}

TEST_F(ZoomCommandsTest, TestsOnTheOverlandMap) {
  struct Case {
    const char* statement;
    Lines printed;
  };
  // No battle is entered here. -NOT turns the jump round: VerifyRE 30 jumps, and with -NOT it
  // falls through to "no". The last row shows that a kill target alone makes the encounter active,
  // even on the overland map.
  const Case cases[] = {
      {"10 CheckZoom ATTACKTYPE 30", {"yes"}},
      {"10 CheckZoom !ATTACKTYPE 30", {"no"}},
      {"10 CheckZoom !ACTIVE 30", {"yes"}},
      {"10 CheckZoom ACTIVE 30", {"no"}},
      {"10 VerifyRE 30", {"yes"}},
      {"10 VerifyRE 30 -NOT", {"no"}},
      {"10 VerifyRE 30 -ETAB OMAP -NOT", {"yes"}},
      {"10 VerifyRE 30 -ETAB 1 -TYPE CREATURE", {"yes"}},
      {"10 VerifyRE 30 -ID 9999", {"no"}},
      {"10 InitZMEnemies 3 -CREATURE 7 -TYPECOUNT 2\n15 CheckZoom ACTIVE 30", {"yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(Jump(c.statement), c.printed);
    // A condition that does not hold is no error: the run ends with 1 whether or not the jump was
    // taken.
    EXPECT_EQ(result, 1);
  }
  ASSERT_NO_FATAL_FAILURE(Restart());
  Jump("10 InitZMEnemies 3 -CREATURE 7 -TYPECOUNT 2");
  // The count 3 becomes both the kill target and the group's initial total; 7 goes to the number
  // register and 2 to the group kinds.
  EXPECT_EQ(game->encounterKillsToWin, 3);
  EXPECT_EQ(game->scriptNumber, 7);
  EXPECT_EQ(game->zmGroupKinds, 2);
  EXPECT_EQ(game->zmGroupInitialTotal, 3);
  // A statement a later option refuses leaves the number register as it was.
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Set to a known value, so that a 7 stored before the bare -TYPECOUNT is refused would show.
  game->scriptNumber = 0;
  Jump("10 InitZMEnemies 3 -CREATURE 7 -TYPECOUNT");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(game->scriptNumber, 0);
  EXPECT_EQ(game->encounterKillsToWin, 0);
}

TEST_F(ZoomCommandsTest, Refusals) {
  // The message names the option when its value is at fault, and the command alone when the option
  // is unknown. The OMAP, exit map and ExitZM rows fail because no battle map has been entered.
  // Tag 77 is refused where the condition holds and the jump is really tried.
  const ScriptRefusal cases[] = {
      // Without its tag VerifyRE has nothing to jump to.
      {"10 VerifyRE\n", "SCRIPT ERROR (VerifyRE): Argument underrun"},
      {"10 VerifyRE 20 -ETAB 0\n", "SCRIPT ERROR (VerifyRE -ETAB): Invalid value 0"},
      {"10 VerifyRE 20 -ETAB 77\n", "SCRIPT ERROR (VerifyRE -ETAB): Could not load table 77"},
      {"10 VerifyRE 20 -TYPE\n", "SCRIPT ERROR (VerifyRE -TYPE): Argument underrun"},
      {"10 VerifyRE 20 -ALL\n", "SCRIPT ERROR (VerifyRE): Invalid option: -ALL"},
      {"10 VerifyRE 77\n", "SCRIPT ERROR (VerifyRE): Invalid tag 77"},
      {"10 CheckZoom ACTIVE\n", "SCRIPT ERROR (CheckZoom): Argument underrun"},
      {"10 CheckZoom BUSY 20\n", "SCRIPT ERROR (CheckZoom): Invalid type \"BUSY\""},
      {"10 CheckZoom ATTACKTYPE 77\n", "SCRIPT ERROR (CheckZoom): Invalid tag 77"},
      {"10 CheckZM ETerrain 5 20\n", "SCRIPT ERROR (CheckZM): Script target object undefined"},
      {"10 CheckZM ETerrain 5\n", "SCRIPT ERROR (CheckZM): Argument underrun"},
      {"10 InitZMEnemies\n", "SCRIPT ERROR (InitZMEnemies): Argument underrun"},
      {"10 InitZMEnemies 2 -CREATURE\n", "SCRIPT ERROR (InitZMEnemies -CREATURE): Argument underrun"},
      {"10 InitZMEnemies 2 -KINDS 3\n", "SCRIPT ERROR (InitZMEnemies): Invalid option: -KINDS"},
      {"10 CreateZMEnemies -CTYPE 7 -ETAB 1\n", "SCRIPT ERROR (CreateZMEnemies -ETAB): Creature type already defined"},
      {"10 CreateZMEnemies -CTYPE\n", "SCRIPT ERROR (CreateZMEnemies -CTYPE): Argument underrun"},
      {"10 CreateZMEnemies -DIRPOS X\n", "SCRIPT ERROR (CreateZMEnemies -DIRPOS): Invalid dir: X"},
      {"10 CreateZMEnemies -POS 1\n", "SCRIPT ERROR (CreateZMEnemies -POS): Low or uneven number of args: 1"},
      {"10 CreateZMEnemies -POS 1 1 -POS 2 2\n", "SCRIPT ERROR (CreateZMEnemies -POS): Pos list only allowed once"},
      {"10 CreateZMEnemies -POSDEF 40\n", "SCRIPT ERROR (CreateZMEnemies -POSDEF): Invalid DEF tag 40"},
      {"10 CreateZMEnemies -NOCDFTYPE 0\n", "SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Given value 0 invalid"},
      {"10 CreateZMEnemies -EGTAB OMAP\n", "SCRIPT ERROR (CreateZMEnemies -EGTAB OMAP): Could not get map from buffer"},
      {"10 CreateZMEnemies -ETAB OMAP\n", "SCRIPT ERROR (CreateZMEnemies -ETAB OMAP): Could not get map from buffer"},
      {"10 CreateZMEnemies -SIDE N\n", "SCRIPT ERROR (CreateZMEnemies): Invalid option: -SIDE"},
      {"10 CheckExitMapBuffer ETAB 1 20\n", "SCRIPT ERROR (CheckExitMapBuffer): Could not get map from buffer"},
      {"10 CheckExitMapBuffer ETAB 1\n", "SCRIPT ERROR (CheckExitMapBuffer): Argument underrun"},
      {"10 EnterZM -DEFFILE\n", "SCRIPT ERROR (EnterZM -DEFFILE): Argument underrun"},
      {"10 EnterZM -FAST\n", "SCRIPT ERROR (EnterZM): Invalid option: -FAST"},
      {"10 SetZMRetreat\n", "SCRIPT ERROR (SetZMRetreat): Argument underrun"},
      {"10 SetZMRetreat -CREATURE\n", "SCRIPT ERROR (SetZMRetreat -CREATURE): Argument underrun"},
      {"10 SetZMRetreat -CREATURE 2\n", "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not get exit map"},
      {"10 SetZMRetreat -TYPE 2\n", "SCRIPT ERROR (SetZMRetreat): Invalid option: -TYPE"},
      {"10 ExitZM\n", "SCRIPT ERROR (ExitZM): ZoomMapExit failed"},
  };
  ExpectRefusals(cases);
}

TEST_F(ZoomCommandsTest, RetreatCreatureOfNoDefinitionIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // No battle is entered, yet the error names the creature type and not the missing exit map, so
  // the definition is checked first.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetZMRetreat -CREATURE 999\n20 M never\n"));
  EXPECT_EQ(result, 0);
  const Lines lines = script_test::Lines(printed);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not create creature object for type 999"),
            lines.end());
  // The statement after the failed one must not run.
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "never"), lines.end());
}

TEST_F(ZoomCommandsTest, EnterZMNeedsZoomMapAttacks) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Changed after Restart, on the loaded game; this setting is all that differs from the plain
  // EnterZM that succeeds above.
  game->zoomAttack = 0;
  ASSERT_NO_FATAL_FAILURE(Run("10 EnterZM\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed).at(0), "SCRIPT ERROR (EnterZM): ZM not enabled on this map");
  EXPECT_EQ(MapID(), kVale);
}

TEST_F(ZoomCommandsTest, RetreatCreatureWaitsOnTheOverlandMap) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Counted before the battle, so the test does not depend on how many goblins the Vale already
  // holds.
  const int before = CreatureCount(kGoblin);
  ASSERT_NO_FATAL_FAILURE(Run("10 EnterZM\n20 SetZMRetreat -CREATURE 2\n"));
  ASSERT_EQ(result, 1) << printed;
  EXPECT_NE(game->zmCreatureIndex, 0);
  ASSERT_NO_FATAL_FAILURE(Run("10 ExitZM\n"));
  ASSERT_EQ(MapID(), kVale);
  EXPECT_EQ(CreatureCount(kGoblin), before + 1);
  // The index was set during the battle but is read against the creature list after ExitZM, so it
  // must outlast the exit and name a place in the Vale's list.
  const CGCreature* goblin = ObjectAt<CGCreature>(game->creatures, game->zmCreatureIndex);
  ASSERT_NE(goblin, nullptr);
  EXPECT_EQ(goblin->defID, kGoblin);
  // The cell the party returns to.
  EXPECT_EQ(goblin->head.x, 10);
  EXPECT_EQ(goblin->head.y, 16);
  EXPECT_NE(goblin->flags2 & kCreatureNoGroupRewards, 0);
  EXPECT_GE(goblin->delay, 1);
}

}  // namespace
