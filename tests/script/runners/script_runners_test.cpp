// The script runners: runs by ID, by file and line by line, nesting to eight
// levels, and the refusal of missing, unreadable and malformed files.
#include "script/runners/script_runners.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "script/script_game_fixture.h"

namespace {

using script_test::ScriptGameTest;
using script_test::StandIn;
using Lines = std::vector<std::string>;

class RunnerTest : public ScriptGameTest {};

int g_seenType = -1;
int g_seenDepth = -1;
int RecordingHandler(CScriptCall& call) {
  g_seenType = call.game->scriptType;
  g_seenDepth = call.game->scriptDepth;
  return 1;
}

TEST_F(RunnerTest, AScriptByIdRunsWithItsTypeAndLeavesItsState) {
  StandIn standIn("Look", RecordingHandler);
  WriteScript("script4.dat", "# a comment first\nSCRIPT: 4\n10 M \"Hello there\"\n20 Look\n30 BREAK ABORT\n40 M never\n");
  int result = -1;
  EXPECT_EQ(Run([&] { result = RunScriptByID(&game, 4, kScriptTypeLook); }), Lines{"Hello there"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_seenType, kScriptTypeLook);
  EXPECT_EQ(g_seenDepth, 1);
  EXPECT_EQ(game.scriptType, kScriptTypeNone);
  EXPECT_EQ(game.scriptDepth, 0);
  EXPECT_EQ(game.lastScriptState, kScriptAbort);
  // The first level ran on the game's own engine, which keeps its state.
  EXPECT_EQ(game.scriptEngine->GetState(), kScriptAbort);
  EXPECT_EQ(game.scriptEngine->GetScript(), nullptr);
  EXPECT_EQ(game.redrawAfterCommand, 1);
}

TEST_F(RunnerTest, AScriptFileRunsWithTheTypeUntouched) {
  WriteScript("script-rest.dat", "SCRIPT: 2\n10 M \"You rest.\"\n20 M \"You feel better.\"\n");
  game.scriptType = kScriptTypeUse;
  int result = -1;
  EXPECT_EQ(Run([&] { result = RunScriptFile(&game, "script-rest.dat", 0); }), (Lines{"You rest.", "You feel better."}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game.scriptType, kScriptTypeUse);
  // A named script through the Script command's runner puts the type back.
  WriteScript("scriptintro.dat", "SCRIPT: 1\n10 M intro\n");
  EXPECT_EQ(Run([&] { result = RunScriptFPNamed(&game, "intro", kScriptTypeConv, 0); }), Lines{"intro"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game.scriptType, kScriptTypeUse);
}

TEST_F(RunnerTest, SingleLinesRunOnAGivenEngine) {
  struct Case {
    const char* keyword;
    std::vector<const char*> args;
    Lines printed;
    uint16_t pendingTag;
  };
  const Case cases[] = {
      {"M", {"one line"}, {"one line"}, 0},
      // a jump with no script bound keeps its tag
      {"GOTO", {"42"}, {}, 42},
      {"Test", {}, {"SCRIPT ERROR: Invalid command (186)", "SCRIPT ERROR: Line 0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    CScriptEngine engine;
    CScriptLine line;
    ASSERT_EQ(line.InitArgs(static_cast<int16_t>(c.args.size())), 1);
    for (size_t i = 0; i < c.args.size(); ++i) ASSERT_EQ(line.SetArg(static_cast<int>(i), c.args[i]), 1);
    line.SetCommandID(GetScriptCommandID(c.keyword));
    int result = -1;
    EXPECT_EQ(Run([&] { result = DoScriptLine(&game, &engine, &line, 1); }), c.printed);
    EXPECT_EQ(result, c.printed.empty() || c.printed[0].rfind("SCRIPT ERROR", 0) ? 1 : 0);
    EXPECT_EQ(engine.GetPendingTag(), c.pendingTag);
  }
  CScriptEngine engine;
  EXPECT_EQ(DoScriptLine(&game, &engine, nullptr, 1), 0);
  EXPECT_EQ(DoScriptLine(&game, nullptr, nullptr, 1), 0);
}

// Script <id>: a nested run, as the Script command makes one.
int NestingHandler(CScriptCall& call) {
  if (RunScriptByID(call.game, call.UShort(0), call.game->scriptType)) return 1;
  return call.Fail("Failed to run script %s", call.Text(0));
}

TEST_F(RunnerTest, EightRunsNestAndTheNinthIsRefused) {
  StandIn standIn("Script", NestingHandler);
  WriteScript("script6.dat", "SCRIPT: 2\n10 M level\n20 Script 6\n");
  int result = -1;
  Lines lines = Run([&] { result = RunScriptByID(&game, 6, kScriptTypeNone); });
  EXPECT_EQ(result, 0);
  ASSERT_GE(lines.size(), 9u);
  for (int level = 0; level < 8; ++level) EXPECT_EQ(lines[level], "level") << level;
  EXPECT_EQ(lines[8], "ERROR (RunScript): Too many script engine instances nested (8)");
  // Each level's Script statement fails in turn and ends its own run.
  Lines unwinding(lines.begin() + 9, lines.end());
  Lines oneLevel = {"ERROR (RunScript): Could not run script", "SCRIPT ERROR (Script): Failed to run script 6",
                    "SCRIPT ERROR: Line 1"};
  Lines expected;
  for (int level = 0; level < 8; ++level) expected.insert(expected.end(), oneLevel.begin(), oneLevel.end());
  expected.push_back("ERROR (RunScript): Could not run script");
  EXPECT_EQ(unwinding, expected);
  EXPECT_EQ(game.scriptDepth, 0);
  EXPECT_EQ(game.redrawAfterCommand, 1);
}

// Script <id> run as a power's script used to be: a failed nested run is
// passed over and the statement goes on.
int g_nestedSteps = 0;
int HeedlessNestingHandler(CScriptCall& call) {
  ++g_nestedSteps;
  RunScriptByID(call.game, call.UShort(0), call.game->scriptType);
  return 1;
}

// A script that starts itself twice a line and loops would run 100 steps at
// each of eight levels, multiplied; the nest shares the outermost run's
// safety, so the whole of it stops after about that many steps.
TEST_F(RunnerTest, TheSafetyHoldsOverTheWholeNestOfRuns) {
  StandIn standIn("Script", HeedlessNestingHandler);
  WriteScript("script6.dat", "SCRIPT: 3\n10 Script 6\n20 Script 6\n30 GOTO 10\n");
  g_nestedSteps = 0;
  int result = -1;
  const Lines lines = Run([&] { result = RunScriptByID(&game, 6, kScriptTypeNone); });
  EXPECT_EQ(result, 1);
  EXPECT_LE(g_nestedSteps, 100);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "SCRIPT ERROR (Safety Mechanism): Reached safety value of 100");
  EXPECT_EQ(game.scriptDepth, 0);
  EXPECT_EQ(game.innermostRun, nullptr);
  // A nested run's own higher safety does not lift the outer one's.
  WriteScript("script7.dat", "SCRIPT: 3\n10 SetSafety 30000\n20 Script 7\n30 GOTO 20\n");
  g_nestedSteps = 0;
  Run([&] { result = RunScriptByID(&game, 7, kScriptTypeNone); });
  EXPECT_LE(g_nestedSteps, 30000);
}

TEST_F(RunnerTest, ANestedRunKeepsTheOuterEngine) {
  StandIn standIn("Script", NestingHandler);
  WriteScript("script6.dat", "SCRIPT: 4\n10 Script 8\n20 CheckState ABORT 40\n30 M outer\n40 M jumped\n");
  WriteScript("script8.dat", "SCRIPT: 1\n10 BREAK ABORT\n");
  int result = -1;
  // The nested run's state reaches the game, not the outer engine's position or states.
  EXPECT_EQ(Run([&] { result = RunScriptByID(&game, 6, kScriptTypeNone); }), (Lines{"outer", "jumped"}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game.lastScriptState, kScriptNorm);
}

int SetRedrawOff(CScriptCall& call) {
  call.game->redrawAfterCommand = 0;
  return 1;
}

int g_seenRedraw = -1;
int RecordRedraw(CScriptCall& call) {
  g_seenRedraw = call.game->redrawAfterCommand;
  return 1;
}

TEST_F(RunnerTest, RedrawingAfterCommandsIsOnAgainAfterANestedRun) {
  StandIn setRedraw("SetRedraw", SetRedrawOff);
  StandIn script("Script", NestingHandler);
  StandIn look("Look", RecordRedraw);
  // Seen by the outer run between the nested one and its own end.
  WriteScript("script6.dat", "SCRIPT: 3\n10 SetRedraw 0\n20 Script 8\n30 Look\n");
  WriteScript("script8.dat", "SCRIPT: 1\n10 NOOP\n");
  EXPECT_EQ(RunScriptByID(&game, 6, 0), 1);
  EXPECT_EQ(g_seenRedraw, 1);
  // Without a nested run it stays off until the outer run ends.
  WriteScript("script7.dat", "SCRIPT: 2\n10 SetRedraw 0\n20 Look\n");
  EXPECT_EQ(RunScriptByID(&game, 7, 0), 1);
  EXPECT_EQ(g_seenRedraw, 0);
}

TEST_F(RunnerTest, MissingUnreadableAndMalformedScriptsAreRefusedWhole) {
  WriteScript("script5.dat", "SCRIPT: 3\n10 M first\n20 M second\n30 Mesage third\n");
  std::filesystem::create_directory("DATA1/script-win.dat");
  struct Case {
    const char* what;
    std::function<int(CGame*)> run;
    int result;
    Lines printed;
  };
  const Case cases[] = {
      {"missing by id", [](CGame* g) { return RunScriptByID(g, 9, 0); }, 0, {"ERROR (RunScript): Could not load script 9"}},
      {"malformed by id", [](CGame* g) { return RunScriptByID(g, 5, 0); }, 0,
       {"ERROR (SCRIPT LOADER): Invalid command \"Mesage\"", "ERROR (RunScript): Could not load script 5"}},
      {"missing file, quiet", [](CGame* g) { return RunScriptFile(g, "script-yell.dat", 1); }, 1, {}},
      {"missing file", [](CGame* g) { return RunScriptFile(g, "script-yell.dat", 0); }, 0,
       {"ERROR (RunScript): Could not load script DATA1\\script-yell.dat"}},
      // there but not readable as a script: reported even when quiet
      {"a directory, quiet", [](CGame* g) { return RunScriptFile(g, "script-win.dat", 1); }, 0,
       {"ERROR (RunScript): Could not load script DATA1\\script-win.dat"}},
      {"malformed file, quiet", [](CGame* g) { return RunScriptFPData(g, "script5.dat", 0, 1); }, 0,
       {"ERROR (SCRIPT LOADER): Invalid command \"Mesage\"", "ERROR (RunScriptFP): Could not load script DATA1\\script5.dat"}},
      // a name from data never leads out of the data set
      {"outside the data set", [](CGame* g) { return RunScriptFile(g, "..\\script5.dat", 1); }, 0,
       {"ERROR (RunScript): Could not load script DATA1\\..\\script5.dat"}},
      {"named outside", [](CGame* g) { return RunScriptFPNamed(g, "\\..\\..\\x", 0, 1); }, 0,
       {"ERROR (RunScriptFP): Could not load script DATA1\\script\\..\\..\\x.dat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int result = -1;
    EXPECT_EQ(Run([&] { result = c.run(&game); }), c.printed);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(game.scriptDepth, 0);
  }
}

TEST_F(RunnerTest, AScriptOfALoaderRunsWithTheTypeAndIsFreedOnRequest) {
  StandIn standIn("Look", RecordingHandler);
  WriteScript("script4.dat", "SCRIPT: 1\n10 Look\n");
  CVPIList* script = LoadScriptByID(&game, 4);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(RunScriptWithType(&game, script, kScriptTypePower, 0), 1);
  EXPECT_EQ(g_seenType, kScriptTypePower);
  EXPECT_EQ(game.scriptType, kScriptTypeNone);
  // Kept: it runs again, then is handed over and freed (the sanitizers see a leak otherwise).
  EXPECT_EQ(RunScriptWithType(&game, script, kScriptTypePower, 1), 1);
  EXPECT_EQ(RunScript(&game, nullptr), 0);
  // Handed over, a script is freed also when its run fails.
  WriteScript("script4.dat", "SCRIPT: 1\n10 Test\n");
  script = LoadScriptByID(&game, 4);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(Run([&] { EXPECT_EQ(RunScriptWithType(&game, script, kScriptTypePower, 1), 0); }),
            (Lines{"SCRIPT ERROR: Invalid command (186)", "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(game.scriptType, kScriptTypePower);
}

}  // namespace
