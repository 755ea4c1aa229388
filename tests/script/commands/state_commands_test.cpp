// Why a script runs, the map's triggers, the game values Set and Util
// change, redrawing and the view, on the demo's Vale (trigger list 1: the
// gate's message at (10, 15), the bridge's at (31, 16) once, ...).
#include "script/commands/state_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "display/overhead/map_display.h"
#include "script/commands/demo_script_fixture.h"
#include "world/turns/party_movement.h"

namespace {

using Lines = std::vector<std::string>;
// The tail for scripts whose command jumps to 30 when its condition holds. A failed condition
// falls through to "no" and stops at the BREAK; a jump prints "yes".
const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";

// Runs the commands that test or change game state and checks their effect in the game's own
// fields, with printed text used where a command only decides a jump. Most tests restart once and
// then run several scripts in the same game, so triggers, points and flags carry over and the
// order of the runs matters. Conditions are seen through the kYesNo tail, and malformed commands
// are gathered in one table at the end.
class StateCommandsTest : public DemoScriptTest {};

// SetView x y holds the overhead view where the script put it while the party
// walks on; SetView PC lets it follow again.
TEST_F(StateCommandsTest, AHeldViewStaysWhileThePartyWalks) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(game->overhead, nullptr);
  auto view = [&] {
    // Starts at -1, a position no check expects, so a GetPos that fills nothing in is noticed.
    int column = -1, row = -1;
    game->overhead->GetPos(&column, &row);
    return std::pair<int, int>(column, row);
  };
  ASSERT_NO_FATAL_FAILURE(Run("10 SetView 20 20\n"));
  const int startColumn = game->partyColumn;
  ASSERT_EQ(MovePC(game, 1, 0), PartyMove::kMade);
  // Shows that the party really moved; otherwise an unmoved view would prove nothing.
  EXPECT_EQ(game->partyColumn, startColumn + 1);
  EXPECT_EQ(view(), std::make_pair(20, 20));
  // The unchecked move is a second way to move the party and has to respect the held view as well.
  ASSERT_EQ(MovePCUnchecked(game, 1, 0), 1);
  EXPECT_EQ(view(), std::make_pair(20, 20));
  ASSERT_NO_FATAL_FAILURE(Run("10 SetView PC\n"));
  ASSERT_EQ(MovePC(game, -1, 0), PartyMove::kMade);
  // The view is compared with the party's position after the step, so it has to follow the move
  // and not just jump there once.
  EXPECT_EQ(view(), std::make_pair(game->partyColumn, game->partyRow));
}

TEST_F(StateCommandsTest, ScriptTypesAndMapEntries) {
  struct Case {
    const char* script;
    uint8_t type;
    uint8_t entry;
    const char* printed;
  };
  // The script type reaches the script as an argument of Run, the entry reason as a field of the
  // game. LOADGAME answers to reason 1 and not to 3, STARTGAME to 2 and NONE to 0. -NOT turns the
  // answer round.
  const Case cases[] = {
      {"10 CheckScriptType TRIGGER 30\n", kScriptTypeTrigger, 0, "yes"},
      {"10 CheckScriptType TRIGGER 30 -NOT\n", kScriptTypeTrigger, 0, "no"},
      {"10 CheckScriptType CONV 30 -NOT\n", kScriptTypeTrigger, 0, "yes"},
      {"10 CheckScriptType NONE 30\n", kScriptTypeNone, 0, "yes"},
      {"10 CheckMapLoadType LOADGAME 30\n", kScriptTypeNone, 1, "yes"},
      {"10 CheckMapLoadType LOADGAME 30\n", kScriptTypeNone, 3, "no"},
      {"10 CheckMapLoadType STARTGAME 30\n", kScriptTypeNone, 2, "yes"},
      {"10 CheckMapLoadType NONE 30\n", kScriptTypeNone, 0, "yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->mapEntryReason = c.entry;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo, c.type));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), Lines{c.printed});
  }
}

TEST_F(StateCommandsTest, TriggersAreTestedSetPlacedRemovedAndRun) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(game->triggers, nullptr);
  // A trigger the list does not hold counts as done; the bridge has not fired.
  ASSERT_NO_FATAL_FAILURE(Run("10 CheckTriggerDone 99 12\n11 M no99\n12 CheckTriggerDone 2 30\n" + std::string(kYesNo)));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"no"}));
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 SetTrigger 2 DONE 1\n15 CheckTriggerDone 2 30\n" + std::string(kYesNo)));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"yes"}));
  printed.clear();
  // Trigger 2 is still done from the run before. It is set back to 0, and -NOT then makes the
  // unfinished trigger take the jump.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetTrigger 2 DONE 0\n15 CheckTriggerDone 2 30 -NOT\n" + std::string(kYesNo)));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"yes"}));

  // Four numbers after the ID are two opposite corners, both included; two numbers are a single
  // cell. The removal takes away the gate's trigger.
  ASSERT_NO_FATAL_FAILURE(Run("10 PlaceTriggers 4 20 10 22 13\n20 PlaceTriggers 5 2 2\n30 RemoveTrigger 10 15\n"));
  EXPECT_EQ(result, 1);
  // Scans one cell beyond the rectangle on each side, so a corner that is off by one shows. Of the
  // 30 cells, the 3 by 4 inside hold 4 and the other 18 hold 0.
  for (int y = 9; y <= 14; ++y)
    for (int x = 19; x <= 23; ++x)
      EXPECT_EQ(game->objectMap->GetTrigger(x, y), (x >= 20 && x <= 22 && y >= 10 && y <= 13) ? 4 : 0) << x << " " << y;
  EXPECT_EQ(game->objectMap->GetTrigger(2, 2), 5);
  EXPECT_EQ(game->objectMap->GetTrigger(10, 15), 0);

  // The bridge's trigger runs for the party wherever it stands.
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 Trigger 2\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(script_test::Lines(printed),
            Lines{"The old bridge creaks under your feet. The river runs down from the lake in the north."});
}

TEST_F(StateCommandsTest, SetChangesTheGameValues) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGPC* pc = game->activeChar;
  pc->spellPoints = 4;
  pc->maxSpellPoints = 8;
  // Raising the maximum from 8 to 10 gives the same 2 points to the current value, which goes from
  // 4 to 6.
  ASSERT_NO_FATAL_FAILURE(Run("10 Set PCSPM 10\n"));
  EXPECT_EQ(pc->spellPoints, 6);
  EXPECT_EQ(pc->maxSpellPoints, 10);
  // Twice Firebolt's 5 points, never below 0.
  pc->spellPoints = 12;
  // 12 less twice 5 leaves 2. The same command again would reach -8 and is held at 0.
  ASSERT_NO_FATAL_FAILURE(Run("10 Set PCSP -S3 -MULT 2\n"));
  EXPECT_EQ(pc->spellPoints, 2);
  ASSERT_NO_FATAL_FAILURE(Run("10 Set PCSP -S3 -MULT 2\n"));
  EXPECT_EQ(pc->spellPoints, 0);
  // From 0, the +7 gives 7, and spell 1's points bring it to 11, so a signed S adds a spell's cost
  // just as a signed number adds itself.
  ASSERT_NO_FATAL_FAILURE(Run("10 Set PCSP +7\n20 Set PCSP +S1\n"));
  EXPECT_EQ(pc->spellPoints, 11);
  ASSERT_NO_FATAL_FAILURE(Run("10 Set PCSP 3\n20 Set PCHP -5\n"));
  EXPECT_EQ(pc->spellPoints, 3);
  EXPECT_EQ(pc->body->hp, 0);
  // 3 and 2 make 5. PCDELAYMIN 4 only lifts a smaller delay, so the 5 stays.
  ASSERT_NO_FATAL_FAILURE(Run("10 Set PCDELAY 3\n20 Set PCDELAY+ 2\n30 Set PCDELAYMIN 4\n"));
  EXPECT_EQ(game->autoTurns, 5);
  ASSERT_NO_FATAL_FAILURE(Run("10 Set PCDELAY 0\n20 Set SAVE 1\n30 Set ENCTAB 7\n40 Set EGTABLE 2\n"
                              "50 Set ZMSTARTSCRIPT 9\n60 Set NOEXITMAPISC 1\n70 Set SAVEBMAP 1\n"
                              "80 Set ZMENEMIESC+ 3\n"));
  EXPECT_EQ(game->mapGameData->save, 1);
  EXPECT_EQ(game->mapGameData->encTable, 7);
  EXPECT_EQ(game->mapGameData->egTable, 2);
  EXPECT_EQ(game->mapGameData->zmStartScript, 9);
  // Only the one bit is tested, since the map may carry other flags.
  EXPECT_NE(game->mapGameData->flags & kMapFlagNoExitMapISC, 0);
  EXPECT_EQ(game->mapChanged, 1);
  // No zoom-map encounter runs: its kill target stays 0.
  EXPECT_EQ(game->encounterKillsToWin, 0);
  // printed is not cleared anywhere in this test, so this covers its earlier runs too.
  EXPECT_EQ(demo_test::FaultLines(printed), Lines{});
}

TEST_F(StateCommandsTest, RedrawsTheViewAndUtil) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // A redraw asked for runs after the command, unless redrawing after
  // commands is off.
  ASSERT_NO_FATAL_FAILURE(Run("10 NeedRedraw\n"));
  EXPECT_EQ(game->redrawNeeded, 0);
  // With redrawing off the request is not served and stays pending after the run. The switch
  // itself lasts only for the run: redrawAfterCommand is 1 again afterwards.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetRedraw 0\n20 NeedRedraw\n"));
  EXPECT_EQ(game->redrawNeeded, 1);
  EXPECT_EQ(game->redrawAfterCommand, 1);
  // Starts with the request still pending from the run before; here the 0 goes to the request as
  // well and withdraws it.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetRedraw 0 -SETNEED\n"));
  EXPECT_EQ(game->redrawNeeded, 0);

  ASSERT_NO_FATAL_FAILURE(Run("10 SetView 5 5\n"));
  EXPECT_EQ(game->viewHeld, 1);
  ASSERT_NO_FATAL_FAILURE(Run("10 SetView PC\n"));
  EXPECT_EQ(game->viewHeld, 0);

  // On foot there is no vehicle to leave, and the command ends there.
  ASSERT_NO_FATAL_FAILURE(Run("10 Util -EXITVEHICLE -SETAMOUNT 5\n"));
  // The amount stays 0 because -SETAMOUNT comes after the option that ended the command. The next
  // run shows the same option taking effect on its own.
  EXPECT_EQ(game->scriptAmount, 0);
  ASSERT_NO_FATAL_FAILURE(Run("10 Util -SETAMOUNT 5 -SETGROUPRETREAT -SETDISPPOS PC\n"));
  EXPECT_EQ(game->scriptAmount, 5);
  // The Vale's north and south edges share one border record.
  ASSERT_NO_FATAL_FAILURE(Run("10 Util -SETBORDERTILE NE 12\n"));
  // Checked before the tile is read through the pointer.
  ASSERT_NE(game->map->borders[kBorderN], nullptr);
  EXPECT_EQ(game->map->borders[kBorderN]->fillTile, 12);
  // The script named only NE, so SW changes because the edges share a record, not because it was
  // asked for.
  EXPECT_EQ(game->map->borders[kBorderSW]->fillTile, 12);
  ASSERT_NO_FATAL_FAILURE(Run("10 TurnResults\n20 TurnResults -WIN -DEATH\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(demo_test::FaultLines(printed), Lines{});
}

TEST_F(StateCommandsTest, RefusalsEndTheRun) {
  // Options are read before the type is looked up: "TALK 30 -NO" complains of -NO, while "TALK 30"
  // complains of TALK. PlaceTriggers takes one corner or two, so three coordinates are too few,
  // and its message repeats a single cell as both corners (900 10 900 10). SetTrigger and Trigger
  // refuse the unknown trigger 99, although CheckTriggerDone counts it as done. In the last row a
  // valid -SETAMOUNT does not save the command from the bad option after it.
  const ScriptRefusal cases[] = {
      {"10 CheckScriptType TRIGGER\n", "SCRIPT ERROR (CheckScriptType): Argument underrun"},
      {"10 CheckScriptType TALK 30\n", "SCRIPT ERROR (CheckScriptType): Unknown type: TALK"},
      {"10 CheckScriptType TALK 30 -NO\n", "SCRIPT ERROR (CheckScriptType): Invalid option: -NO"},
      {"10 CheckScriptType NONE 77\n", "SCRIPT ERROR (CheckScriptType): Invalid tag 77"},
      {"10 CheckMapLoadType START 30\n", "SCRIPT ERROR (CheckMapLoadType): Unknown type: START"},
      {"10 CheckTriggerDone 2 30 -X\n", "SCRIPT ERROR (CheckTriggerDone): Invalid option: -X"},
      {"10 RemoveTrigger 4\n", "SCRIPT ERROR (RemoveTrigger): Argument underrun"},
      {"10 SetTrigger 99 DONE 1\n", "SCRIPT ERROR (SetTrigger): Invalid trigger"},
      {"10 SetTrigger 2 FIRED 1\n", "SCRIPT ERROR (SetTrigger): Unknown type: FIRED"},
      {"10 PlaceTriggers 4 10 10 12\n", "SCRIPT ERROR (PlaceTriggers): Argument underrun"},
      {"10 PlaceTriggers 4 900 10\n",
       "SCRIPT ERROR (PlaceTriggers): Setting ID 4 onto qualities map failed (900 10 900 10)"},
      {"10 Trigger 99\n", "SCRIPT ERROR (Trigger): Invalid trigger 99"},
      {"10 Set PCHP\n", "SCRIPT ERROR (Set): Argument underrun"},
      {"10 Set GOLD 5\n", "SCRIPT ERROR (Set): Unknown type: GOLD"},
      {"10 Set PCSP S99\n", "SCRIPT ERROR (Set PCSP): Could not get spell 99"},
      {"10 Set PCSP 3 -MULT\n", "SCRIPT ERROR (Set PCSP -MULT): Argument underrun"},
      {"10 Set PCSP 3 -TIMES 2\n", "SCRIPT ERROR (Set PCSP): Invalid option: -TIMES"},
      {"10 SetRedraw 1 -NOW\n", "SCRIPT ERROR (SetRedraw): Invalid option: -NOW"},
      {"10 SetView 5\n", "SCRIPT ERROR (SetView): Argument underrun"},
      {"10 TurnResults -LOSE\n", "SCRIPT ERROR (TurnResults): Invalid option: -LOSE"},
      {"10 Util\n", "SCRIPT ERROR (Util): Argument underrun"},
      {"10 Util -SETAMOUNT\n", "SCRIPT ERROR (Util -SETAMOUNT): Argument underrun"},
      {"10 Util -TRIGGERLIST\n", "SCRIPT ERROR (Util -TRIGGERLIST): Argument underrun"},
      {"10 Util -ENCTABLE\n", "SCRIPT ERROR (Util -ENCTABLE): Argument underrun"},
      {"10 Util -SETBORDERTILE N\n", "SCRIPT ERROR (Util -SETBORDERTILE): Argument underrun"},
      {"10 Util -SETBORDERTILE UP 3\n", "SCRIPT ERROR (Util -SETBORDERTILE): Invalid border: UP"},
      {"10 Util -SETDISPPOS 3\n", "SCRIPT ERROR (Util -SETDISPPOS): Invalid position arg: 3"},
      {"10 Util -SETDISPPOS\n", "SCRIPT ERROR (Util -SETDISPPOS): Argument underrun"},
      {"10 Util -SETAMOUNT 4 -RESET\n", "SCRIPT ERROR (Util): Invalid option: -RESET"},
  };
  ExpectRefusals(cases);
}

}  // namespace
