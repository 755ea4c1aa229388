// The turn script: a portion each turn, waits counted in turns, time that
// stands still, and a turn script changed or re-entered from inside its own
// step.
#include "script/runners/turn_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/scripts/script_keywords.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "script/script_game_fixture.h"

namespace {

using script_test::ScriptGameTest;
using script_test::StandIn;
using Lines = std::vector<std::string>;

class TurnScriptTest : public ScriptGameTest {
 protected:
  // What each of n turns printed.
  std::vector<Lines> Turns(int n) {
    std::vector<Lines> turns;
    for (int turn = 0; turn < n; ++turn) turns.push_back(Run([&] { EXPECT_EQ(CheckRunTurnScript(&game), 1); }));
    return turns;
  }
};

TEST_F(TurnScriptTest, WaitTurnsResumesOnTheNthFollowingTurn) {
  WriteScript("script2.dat", "SCRIPT: 3\n10 M tick\n20 WaitTurns 2\n30 GOTO 10\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Turns(5), (std::vector<Lines>{{"tick"}, {}, {"tick"}, {}, {"tick"}}));
  EXPECT_EQ(game.scriptDepth, 0);  // the turn script is no nested run
}

TEST_F(TurnScriptTest, ATurnScriptWithoutALoopRunsOnceAfterEachSet) {
  WriteScript("script2.dat", "SCRIPT: 1\n10 M once\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Turns(2), (std::vector<Lines>{{"once"}, {}}));
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Turns(1), (std::vector<Lines>{{"once"}}));
}

TEST_F(TurnScriptTest, TimeStandingStillHoldsTheTurnScript) {
  WriteScript("script2.dat", "SCRIPT: 3\n10 M tick\n20 WaitTurns 1\n30 GOTO 10\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  game.extraTurns = 2;
  EXPECT_EQ(Turns(2), (std::vector<Lines>{{}, {}}));
  game.extraTurns = 0;
  EXPECT_EQ(Turns(1), (std::vector<Lines>{{"tick"}}));
}

TEST_F(TurnScriptTest, SettingAndRemovingTheTurnScript) {
  EXPECT_EQ(SetTurnScript(&game, 3), 0);  // missing: nothing printed, nothing set
  EXPECT_EQ(game.turnScriptEngine, nullptr);
  EXPECT_EQ(SetTurnScript(&game, 0), 1);
  WriteScript("script2.dat", "SCRIPT: 1\n10 M two\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  CScriptEngine* engine = game.turnScriptEngine;
  ASSERT_NE(engine, nullptr);
  // Without TURNSCRIPTDELETE the engine is kept, unbound.
  ASSERT_EQ(SetTurnScript(&game, 0), 1);
  EXPECT_EQ(game.turnScriptEngine, engine);
  EXPECT_EQ(engine->GetScript(), nullptr);
  EXPECT_EQ(game.turnScript, nullptr);
  EXPECT_EQ(Turns(1), (std::vector<Lines>{{}}));
  game.optionBits |= kOptionTurnScriptDelete;
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  ASSERT_EQ(SetTurnScript(&game, 0), 1);
  EXPECT_EQ(game.turnScriptEngine, nullptr);
  // A script set after the engine was deleted does not lose the old one (the
  // sanitizers see a leak otherwise).
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Turns(1), (std::vector<Lines>{{"two"}}));
}

int FailingHandler(CScriptCall& call) { return call.Fail("Could not do it"); }

TEST_F(TurnScriptTest, AFailedCommandStopsTheTurnAndTheScriptGoesOnNextTurn) {
  StandIn standIn("Trap", FailingHandler);
  WriteScript("script2.dat", "SCRIPT: 3\n10 M before\n20 Trap 1\n30 M after\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Run([&] { EXPECT_EQ(CheckRunTurnScript(&game), 0); }),
            (Lines{"before", "SCRIPT ERROR (Trap): Could not do it", "SCRIPT ERROR: Line 1",
                   "ERROR (CheckRunTurnScript): RunTurnScript failed"}));
  EXPECT_EQ(Turns(1), (std::vector<Lines>{{"after"}}));
}

// A command that enters another map: the map set-up sets the new map's turn script.
uint16_t g_nextTurnScript = 0;
int MapChangeHandler(CScriptCall& call) {
  EXPECT_EQ(SetTurnScript(call.game, g_nextTurnScript), 1);
  // The running engine and its script stand until the step returns.
  EXPECT_NE(call.game->turnScriptEngine, nullptr);
  EXPECT_EQ(call.game->turnScriptEngine, call.engine);
  return 1;
}

TEST_F(TurnScriptTest, ATurnScriptThatRemovesItselfIsDeletedAfterItsStep) {
  StandIn standIn("Teleport", MapChangeHandler);
  game.optionBits |= kOptionTurnScriptDelete;
  g_nextTurnScript = 0;
  WriteScript("script2.dat", "SCRIPT: 3\n10 Teleport 3 1 1\n20 M after\n30 WaitTurns 1\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Turns(1), (std::vector<Lines>{{}}));
  EXPECT_EQ(game.turnScriptEngine, nullptr);
  EXPECT_EQ(game.turnScript, nullptr);
  EXPECT_EQ(game.turnScriptRunning, 0);
}

TEST_F(TurnScriptTest, ATurnScriptReplacedFromItsOwnStepStartsNextTurn) {
  StandIn standIn("Teleport", MapChangeHandler);
  g_nextTurnScript = 4;
  WriteScript("script2.dat", "SCRIPT: 3\n10 Teleport 3 1 1\n20 M \"old map\"\n30 WaitTurns 1\n");
  WriteScript("script4.dat", "SCRIPT: 2\n10 M \"new map\"\n20 WaitTurns 5\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Turns(2), (std::vector<Lines>{{}, {"new map"}}));
}

int g_lineBefore = -1, g_lineAfter = -1;
int TurnEndingHandler(CScriptCall& call) {
  g_lineBefore = call.engine->GetCurrentLine();
  EXPECT_EQ(CheckRunTurnScript(call.game), 1);
  g_lineAfter = call.engine->GetCurrentLine();
  return 1;
}

TEST_F(TurnScriptTest, ATurnEndedInsideTheTurnScriptDoesNotStepItAgain) {
  StandIn standIn("Pass", TurnEndingHandler);
  WriteScript("script2.dat", "SCRIPT: 4\n10 M a\n20 Pass\n30 M b\n40 WaitTurns 1\n");
  ASSERT_EQ(SetTurnScript(&game, 2), 1);
  EXPECT_EQ(Turns(1), (std::vector<Lines>{{"a", "b"}}));
  EXPECT_EQ(g_lineBefore, 1);
  EXPECT_EQ(g_lineAfter, 1);
}

}  // namespace
