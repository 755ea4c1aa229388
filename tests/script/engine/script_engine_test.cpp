/*
 * Runs short scripts through CScriptEngine and compares what they print, the state they leave and
 * the steps they take. A test either hands a script body to RunScriptText, which writes it to a
 * file, loads it, steps the engine to its end and returns a RunResult, or drives an engine by hand
 * to control the turn loop or a single statement. A body starts with its declared slot count,
 * followed by tagged statements. The random seed, the debug switch and the step watch outlive a
 * single engine, so a test that predicts a roll seeds just before the first step, and one that
 * sets the switch or the watch puts it back.
 */
#include "script/engine/script_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/containers/vpi_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/engine_run.h"

namespace {

using engine_test::RunResult;
using engine_test::RunScriptText;
using engine_test::RunSetup;
using engine_test::TypedLines;

// One row of a transcript table. The script begins with its slot count, because RunScriptText adds
// the "SCRIPT: " in front and the closing END itself.
struct ScriptCase {
  const char* name;
  const char* script;
  const char* transcript;
};

// The rows get no keys, so their scripts must end without input. Checking done as well as the text
// catches a run cut off at maxSteps, whose transcript could still match.
void ExpectTranscripts(const std::vector<ScriptCase>& cases) {
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = RunScriptText(c.script);
    EXPECT_EQ(run.transcript, c.transcript);
    EXPECT_EQ(run.done, 1);
  }
}

// The generator's formula, written out here so that a change to it shows.
int ExpectedRoll(uint32_t seed, int sides) {
  // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Bits 16 to 30 make the
  // number: seed 0 gives 2531011, shifted 38, so 100 sides roll 1 + 38 = 39 and 4 sides roll 1 +
  // 38 % 4 = 3.
  uint32_t state = seed * 214013u + 2531011u;
  return 1 + static_cast<int>((state >> 16) & 0x7FFF) % sides;
}

// ---- Jumps ---------------------------------------------------------------------------------

TEST(ScriptEngineJumps, GotoSearchesByItsLetter) {
  // Line 3 jumps; tag 12 stands once before it and once after it.
  engine_test::ExpectRuns("8\n1 GOTO 3\n12 M before\n2 BREAK\n3 GOTO %s\n4 M not-jumped\n12 M after\n5 BREAK\n",
                          {
                              {"N12", "", "after\n"},
                              {"P12", "", "before\n"},
                              {"12", "", "before\n"},
                              {"0", "", ""},
                              {"P0", "", ""},
                              {"N0", "", ""},
                              {"abc", "", ""},
                              {"N99", "", "SCRIPT ERROR (GOTO): Invalid tag N99\nSCRIPT ERROR: Line 3\nnot-jumped\nafter\n"},
                              {"2", "", ""},  // the BREAK
                          });
}

TEST(ScriptEngineJumps, ForwardAndBackwardSearchesStopAtTheirEnd) {
  ExpectTranscripts({
      {"forwards finds nothing before the line", "4\n7 M seven\n1 GOTO N7\n2 M on\n3 BREAK\n",
       "seven\nSCRIPT ERROR (GOTO): Invalid tag N7\nSCRIPT ERROR: Line 1\non\n"},
      {"backwards finds nothing after the line", "4\n1 GOTO P7\n2 M on\n3 BREAK\n7 M seven\n",
       "SCRIPT ERROR (GOTO): Invalid tag P7\nSCRIPT ERROR: Line 0\non\n"},
      {"an underrun goes on", "2\n1 GOTO\n2 M on\n", "SCRIPT ERROR (GOTO): Argument underrun\nSCRIPT ERROR: Line 0\non\n"},
  });
}

// The console keeps its texts; standard error names the statement's file,
// file line and tag beside the line's index, so that the author finds it.
TEST(ScriptEngineJumps, AnErrorNamesTheStatementsFileLineAndTag) {
  testing::internal::CaptureStderr();
  RunResult run = RunScriptText("3\n10 M one\n# a comment\n\n60 GOTO 65\n70 M on\n");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.transcript, "one\nSCRIPT ERROR (GOTO): Invalid tag 65\nSCRIPT ERROR: Line 1\non\n");
  EXPECT_NE(said.find("tarquell: DATA1/test.dat line 5: SCRIPT ERROR: Line 1 (the statement under tag 60)"),
            std::string::npos)
      << said;
}

// With no script set there is no line to search, so a jump only stores the tag number, without its
// letter, and neither fails nor ends the engine. Plug-ins depend on this when they send GOTO while
// no script runs.
TEST(ScriptEngineJumps, AJumpWithoutAScriptBecomesThePendingTag) {
  CScriptEngine engine;
  CScriptLine line;
  line.SetCommandID(3);  // GOTO
  ASSERT_EQ(line.InitArgs(1), 1);
  ASSERT_EQ(line.SetArg(0, "N12"), 1);
  EXPECT_EQ(engine.DoEngineCommand(&line), nullptr);
  EXPECT_EQ(engine.GetPendingTag(), 12);
  EXPECT_EQ(engine.GetState(), kScriptNorm);
  EXPECT_EQ(engine.IsDone(), 0);
  // A direct jump takes the same path as the statement and replaces the tag still pending from it.
  EXPECT_EQ(engine.JumpToTag(40), 1);
  EXPECT_EQ(engine.GetPendingTag(), 40);
  // A game statement comes back unexecuted, the states moved.
  engine.SetState(kScriptInc);
  // The very pointer passed in comes back, which tells the caller to execute the statement itself.
  // By then the INC state has become the previous one and the current state is NORM, ready for the
  // command to set its own.
  CScriptLine game;
  game.SetCommandID(73);
  EXPECT_EQ(engine.DoEngineCommand(&game), &game);
  EXPECT_EQ(engine.GetPreviousState(), kScriptInc);
  EXPECT_EQ(engine.GetState(), kScriptNorm);
  // A null line is accepted and gives null, the same answer as for a statement the engine ran
  // itself.
  EXPECT_EQ(engine.DoEngineCommand(nullptr), nullptr);
}

TEST(ScriptEngineJumps, GameStatementsComeBackInOrderAndJumpsPlaceTheNext) {
  RunSetup setup;
  // The stand-in game command jumps the way a conditional command does.
  setup.gameCommand = [](CScriptEngine& engine, const CScriptLine& line) {
    // Statements without arguments are let through untouched, because GetArg(0) has nothing to
    // give for the plain SetFlag lines.
    if (line.GetArgCount() > 0) {
      EXPECT_EQ(engine.Goto(line.GetArg(0)), 1);
    }
  };
  RunResult run = RunScriptText("5\n10 CheckFlag N30\n20 SetFlag\n30 SetFlag\n40 NOOP\n50 CheckFlag 0\n", setup);
  EXPECT_EQ(run.gameTags, (std::vector<int>{10, 30, 50}));
  EXPECT_EQ(run.done, 1);
}

// Holds the keyword table and IsEngineCommand together in both directions: an id the engine takes
// but the table marks otherwise fails, and so does the reverse. Adding an engine keyword means
// changing both, and the total below.
TEST(ScriptEngineCommands, TheEngineRunsExactlyTheKeywordsMarkedAsItsOwn) {
  int engineIds = 0;
  for (const ScriptKeywordInfo& row : GetScriptKeywordTable()) {
    SCOPED_TRACE(row.keyword);
    EXPECT_EQ(IsEngineCommand(row.id), row.kind == ScriptCommandKind::kEngine);
    if (IsEngineCommand(row.id)) {
      EXPECT_GE(row.minArgs, 0);
    }
    // Counts table rows, not distinct ids, so two keywords that share an id add two.
    engineIds += IsEngineCommand(row.id);
  }
  EXPECT_EQ(engineIds, 23);  // M and Message share 6
}

// ---- Random jumps --------------------------------------------------------------------------

TEST(ScriptEngineRandom, RandomJumpsOnRollsUpToTheChance) {
  // The %d is the chance, filled in below. Falling through prints "on" and stops at the BREAK, so
  // exactly one of the two words appears.
  const char* script = "4\n1 Random %d 40\n2 M on\n3 BREAK\n40 M jumped\n";
  // Rolls run from 1 to 100, so chance 0 can never jump and chance 100 must. Seed 0 rolls 39,
  // which goes on at chance 30.
  for (int chance : {0, 30, 100}) {
    for (uint32_t seed = 0; seed < 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "chance " << chance << " seed " << seed);
      char text[128];
      snprintf(text, sizeof text, script, chance);
      RunSetup setup;
      // Seeded after the script is loaded and before the first step, so that the statement's roll
      // is the first number drawn from this seed.
      setup.before = [seed](CScriptEngine&) { SeedRandomWith(seed); };
      RunResult run = RunScriptText(text, setup);
      EXPECT_EQ(run.transcript, ExpectedRoll(seed, 100) <= chance ? "jumped\n" : "on\n");
    }
  }
}

// The roll is compared with the weights added up from the left, so the order of the pairs matters,
// and "-" as a tag means go on to the next line.
TEST(ScriptEngineRandom, CRandomChoosesByRunningTotals) {
  // Weights 1, 1, 2: roll 1 jumps to 10, 2 goes on ("-"), 3 and 4 jump to 30.
  const char* script = "7\n1 CRandom 1 10 1 - 2 30\n2 M next\n3 BREAK\n10 M ten\n11 BREAK\n30 M thirty\n31 BREAK\n";
  // Indexed by the roll itself; entry 0 is a filler, because rolls start at 1.
  const char* byRoll[] = {"", "ten\n", "next\n", "thirty\n", "thirty\n"};
  int seen[5] = {0, 0, 0, 0, 0};
  for (uint32_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    // The 4 sides are the sum of the weights, 1 + 1 + 2. Seed 0 rolls 3, past the running total of
    // 2, and lands on "thirty".
    int roll = ExpectedRoll(seed, 4);
    ++seen[roll];
    RunSetup setup;
    setup.before = [seed](CScriptEngine&) { SeedRandomWith(seed); };
    EXPECT_EQ(RunScriptText(script, setup).transcript, byRoll[roll]);
  }
  // Makes sure the 40 seeds reach every branch; without this the loop could pass while one of the
  // jumps was never tried.
  for (int roll = 1; roll <= 4; ++roll) EXPECT_GT(seen[roll], 0) << "no seed rolled " << roll;
}

// Both pairs hold "-", so the script goes on whatever is rolled and only the debug lines depend on
// the seed.
TEST(ScriptEngineRandom, CRandomShowsItsRollWhileDebugging) {
  RunSetup setup;
  setup.before = [](CScriptEngine&) {
    SeedRandomWith(7);
    ToggleDebug();
  };
  RunResult run = RunScriptText("3\n1 CRandom 3 - 1 -\n2 M on\n3 BREAK\n", setup);
  // ToggleDebug flips a switch that outlives the run, so a second call is needed to turn debugging
  // off for the tests that follow.
  ToggleDebug();
  // Seed 7 gives 4029102, shifted 61, and 61 % 4 is 1, so the roll is 2 out of the weights' sum of
  // 4.
  int roll = ExpectedRoll(7, 4);
  EXPECT_EQ(run.transcript, "DBG: Modified random number = " + std::to_string(roll) + "\nDBG (CRandom): Rolled " +
                                std::to_string(roll) + " (chance 4)\non\n");
}

// With all weights 0 the range is 1 to 0, which RandomInt reports, but the first jump is still
// made and "ten" then runs on into "twenty". Three arguments are both odd and too few, and the
// underrun is what gets reported, so that check comes first.
TEST(ScriptEngineRandom, CRandomArgumentFaults) {
  ExpectTranscripts({
      {"all weights 0 take the first pair", "3\n1 CRandom 0 10 0 20\n10 M ten\n20 M twenty\n",
       "ERROR (RandomInt): Min 1 > Max 0\nten\ntwenty\n"},
      {"an odd count", "2\n1 CRandom 1 10 1 20 3\n2 M on\n",
       "SCRIPT ERROR (CRandom): Missing argument\nSCRIPT ERROR: Line 0\non\n"},
      {"fewer than two pairs", "2\n1 CRandom 1 10 1\n2 M on\n",
       "SCRIPT ERROR (CRandom): Argument underrun\nSCRIPT ERROR: Line 0\non\n"},
      {"a tag no line holds", "2\n1 CRandom 1 77 0 -\n2 M on\n",
       "SCRIPT ERROR (CRandom): Invalid tag 77\nSCRIPT ERROR: Line 0\non\n"},
      {"Random with one argument", "2\n1 Random 50\n2 M on\n",
       "SCRIPT ERROR (Random): Argument underrun\nSCRIPT ERROR: Line 0\non\n"},
  });
}

// ---- States --------------------------------------------------------------------------------

TEST(ScriptEngineStates, CheckStateSeesTheErrorOfTheLineBefore) {
  const char* tail = "4 M not-jumped\n5 BREAK\n50 M jumped\n51 CheckState NORM 60\n52 M stale\n60 M norm\n";
  struct Case {
    const char* test;
    const char* transcript;
  };
  const Case cases[] = {
      {"CheckState ERROR 50", "jumped\nnorm\n"},
      {"CheckState !ERROR 50", "not-jumped\n"},
      {"CheckState 1 50", "jumped\nnorm\n"},
      {"CheckState NORM 50", "not-jumped\n"},
      {"CheckState !NORM 50", "jumped\nnorm\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    std::string script = std::string("8\n1 InitKWList 0\n2 ") + c.test + "\n" + tail;
    RunResult run = RunScriptText(script);
    EXPECT_EQ(run.transcript,
              std::string("SCRIPT ERROR (InitKWList): Keyword list size 0 out of range\nSCRIPT ERROR: Line 0\n") +
                  c.transcript);
  }
}

// The hook sets ABORT after the statement is handed back, and the following CheckState must see
// it. The final state is NORM all the same, because the M at 9 ran last and succeeded.
TEST(ScriptEngineStates, AGameCommandsStateReachesTheNextLine) {
  RunSetup setup;
  setup.gameCommand = [](CScriptEngine& engine, const CScriptLine&) { engine.SetState(kScriptAbort); };
  RunResult run = RunScriptText("4\n1 Pay\n2 CheckState ABORT 9\n3 M paid\n9 M declined\n", setup);
  EXPECT_EQ(run.transcript, "declined\n");
  EXPECT_EQ(run.state, kScriptNorm);
}

// BREAK ends the run and leaves the state it names, by word or by number, for the caller to read.
// Without an argument it leaves NORM.
TEST(ScriptEngineStates, BreakLeavesItsStateAsTheRunsResult) {
  struct Case {
    const char* line;
    uint8_t state;
  };
  const Case cases[] = {{"BREAK", kScriptNorm}, {"BREAK ABORT", kScriptAbort}, {"BREAK END", kScriptEnd},
                        {"BREAK 5", kScriptRestart}, {"BREAK ERROR", kScriptError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult run = RunScriptText(std::string("2\n1 ") + c.line + "\n2 M after\n");
    EXPECT_EQ(run.transcript, "");
    EXPECT_EQ(run.state, c.state);
  }
}

// No statement follows to move the states on, so the error is still the current state when the run
// ends. A caller can therefore tell a script that failed at its last line.
TEST(ScriptEngineStates, AnErrorLeftByTheLastLineIsTheRunsState) {
  RunResult run = RunScriptText("1\n1 SetSafety\n");
  EXPECT_EQ(run.transcript, "SCRIPT ERROR (SetSafety): Argument underrun\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(run.state, kScriptError);
}

// ---- Steps and the safety limit ----------------------------------------------------------

TEST(ScriptEngineSafety, AnEndlessLoopStopsAtTheLimit) {
  // Each round takes two steps, the M and the GOTO, so 50 texts use up the limit of 100. The
  // declared 10 is below that limit and does not lower it.
  RunResult run = RunScriptText("10\n1 M x\n2 GOTO 1\n");
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += "x\n";
  expected += "SCRIPT ERROR (Safety Mechanism): Reached safety value of 100\n";
  EXPECT_EQ(run.transcript, expected);
  EXPECT_EQ(run.state, kScriptNorm);  // the stop leaves the state as it was
  EXPECT_EQ(run.done, 1);
}

TEST(ScriptEngineSafety, TheLimitFollowsTheDeclaredCountAndSetSafety) {
  RunSetup check;
  // The hook runs after SetScript, so the limit is already raised from 100 to the declared 200.
  // Only five slots are filled; the run ends at the first empty one.
  check.before = [](CScriptEngine& engine) { EXPECT_EQ(engine.GetSafety(), 200); };
  RunResult longer = RunScriptText("200\n1 M a\n2 M b\n3 M c\n4 M d\n5 M e\n", check);
  EXPECT_EQ(longer.transcript, "a\nb\nc\nd\ne\n");

  // SetSafety starts the count anew and its own step is not counted: M, GOTO, M are the three
  // steps allowed, hence two texts.
  RunResult limited = RunScriptText("10\n1 SetSafety 3\n2 M x\n3 GOTO 2\n");
  EXPECT_EQ(limited.transcript, "x\nx\nSCRIPT ERROR (Safety Mechanism): Reached safety value of 3\n");
}

// SetSafety in the loop clears the count each round, so the safety limit never stops it. What
// remains is the engine's own look at the window, made when kCloseCheckSteps steps have passed.
TEST(ScriptEngineSafety, ALoopThatResetsTheSafetyEndsWhenTheProgramCloses) {
  const std::string loop = "10\n10 SetSafety 100\n20 GOTO 10\n";
  RunSetup open;
  open.keys = "wait 100000\nkey A\n";  // input still to come: the window stays open
  // Runs beyond two of the close checks, to show that they let a script continue while the window
  // is open.
  open.maxSteps = 2 * kCloseCheckSteps + 5;
  RunResult running = RunScriptText(loop, open);
  EXPECT_EQ(running.done, 0);
  EXPECT_EQ(running.steps, open.maxSteps);

  RunSetup closing;  // no key can ever come: the window is closed
  // Well above the step at which the engine should stop, so a stop at kCloseCheckSteps cannot be
  // the runner's own cap.
  closing.maxSteps = 4 * kCloseCheckSteps;
  RunResult closed = RunScriptText(loop, closing);
  EXPECT_EQ(closed.done, 1);
  EXPECT_EQ(closed.steps, kCloseCheckSteps);
  EXPECT_EQ(closed.transcript, "");
}

// The program's count of steps over every engine, and its watch, which sees
// each new total (a tool that bounds a whole nest of runs stops there).
std::vector<uint64_t> g_watchedSteps;
void RecordSteps(uint64_t steps) { g_watchedSteps.push_back(steps); }

// The total never starts over for a new engine, so the test works with the difference from its
// value at the start. The watch receives the total itself, not an increment, which is why the
// first value is before + 1.
TEST(ScriptEngineSafety, EveryStepOfEveryEngineIsCountedAndWatched) {
  g_watchedSteps.clear();
  const uint64_t before = GetScriptStepTotal();
  SetScriptStepWatch(RecordSteps);
  RunScriptText("10\n1 M x\n2 GOTO 1\n");  // the safety's 100
  RunScriptText("3\n1 M a\n2 M b\n");    // one for each of its three slots, the empty one ending it
  SetScriptStepWatch(nullptr);
  const uint64_t steps = 103;
  EXPECT_EQ(GetScriptStepTotal() - before, steps);
  ASSERT_EQ(g_watchedSteps.size(), steps);
  EXPECT_EQ(g_watchedSteps.front(), before + 1);
  EXPECT_EQ(g_watchedSteps.back(), before + steps);
  RunScriptText("2\n1 M c\n");
  EXPECT_EQ(g_watchedSteps.size(), steps);  // no watch: nothing seen
}

TEST(ScriptEngineSafety, AHugeScriptKeepsAPositiveLimit) {
  // 16 bits would turn 40,000 into a negative limit that stops the first line.
  CVPIList lines;
  // Only the slots are made and none is filled, since the test reads the limit and never steps.
  ASSERT_EQ(lines.Init(40000, 0), 1);
  CScriptEngine engine;
  engine.SetScript(&lines);
  EXPECT_EQ(engine.GetLineCount(), 40000);
  EXPECT_EQ(engine.GetSafety(), INT16_MAX);
  // A limit set by hand below the line count does not survive the next SetScript, which raises it
  // again, capped at INT16_MAX.
  engine.SetSafety(7);
  engine.SetScript(&lines);
  EXPECT_EQ(engine.GetSafety(), INT16_MAX);
  CVPIList small;
  ASSERT_EQ(small.Init(3, 0), 1);
  engine.SetScript(&small);  // a limit above the count stays
  EXPECT_EQ(engine.GetSafety(), INT16_MAX);
}

// A round takes three steps, so 120 typed lines make 360, far over the limit of 100. The loop
// lasts only because each line read clears the count; it ends when the keys run out.
TEST(ScriptEngineSafety, LineInputClearsTheStepCount) {
  std::vector<std::string> typed(120, "go");
  RunSetup setup;
  setup.keys = TypedLines(typed);
  RunResult run = RunScriptText("4\n1 DoStringInput\n2 M x\n3 GOTO 1\n", setup);
  EXPECT_EQ(run.transcript.find("Safety"), std::string::npos);
  // Every typed line is echoed and followed by one x.
  size_t count = 0;
  for (size_t at = run.transcript.find("go\nx\n"); at != std::string::npos; at = run.transcript.find("go\nx\n", at + 1))
    ++count;
  EXPECT_EQ(count, 120u);
}

// ---- Waiting for turns ---------------------------------------------------------------------

TEST(ScriptEngineWaits, WaitTurnsResumesOnTheNthFollowingTurn) {
  // The turn runner: each turn clears the steps and stops as soon as the engine waits.
  RunSetup setup;
  setup.keys = "";
  RunResult run;
  {
    TempDir dir;
    WriteBytes("DATA1/turn.dat", "SCRIPT: 4\n1 M a\n2 WaitTurns 3\n3 M b\n4 BREAK\nEND\n");
    engine_test::Script script(LoadScriptFile("DATA1\\turn.dat", 1));
    ASSERT_NE(script, nullptr);
    std::vector<int> turnOf;
    std::string transcript = dir.Native("t.txt");
    TextRunOptions options;
    options.transcriptPath = transcript.c_str();
    RunText(
        "",
        [&](CTextDisplay&, CTextInput&) {
          CScriptEngine engine;
          engine.SetScript(script.get());
          // The bound of 6 leaves room beyond the expected 4 turns, so a late resume shows up as
          // extra entries in turnOf.
          for (int turn = 1; turn <= 6 && !engine.IsDone(); ++turn) {
            engine.ResetSteps();
            while (!engine.IsDone()) {
              EXPECT_EQ(engine.Step(), nullptr);
              // A waiting engine would use up its turns if stepped again, so the turn must end
              // here; one step per turn then counts one turn down.
              if (engine.IsWaiting()) break;
            }
            turnOf.push_back(turn);
          }
        },
        options);
    EXPECT_EQ(ReadBytes(transcript), "a\nb\n");
    // Turn 1 prints a and meets the wait, turns 2 and 3 only count down, and turn 4 prints b and
    // breaks.
    EXPECT_EQ(turnOf, (std::vector<int>{1, 2, 3, 4}));  // b on turn 4, three after the wait
  }
}

// Here nothing stops at a wait, so every step counts as a turn. The 500 steps exceed the limit of
// 100 without a safety error, which shows that waiting steps are left out of the count.
TEST(ScriptEngineWaits, AnOrdinaryRunDoesNotCountWaitingSteps) {
  RunResult run = RunScriptText("3\n1 WaitTurns 500\n2 M b\n3 WaitTurns 0\n");
  EXPECT_EQ(run.transcript, "b\n");
  EXPECT_GE(run.steps, 500);
}

// The type may be left out, which acts as -SYNC. An unknown type is reported and ignored, without
// the usual "Line" message, and the script goes on.
TEST(ScriptEngineWaits, WaitTimeWaitsAndReportsABadType) {
  ExpectTranscripts({
      {"blocking", "2\n1 WaitTime 10\n2 M done\n", "done\n"},
      {"blocking by name", "2\n1 WaitTime 10 -SYNC\n2 M done\n", "done\n"},
      {"a negative time is no wait", "2\n1 WaitTime -5\n2 M done\n", "done\n"},
      {"another type", "2\n1 WaitTime 10 -SOON\n2 M done\n",
       "SCRIPT ERROR (WaitTime): Ignoring invalid type: -SOON\ndone\n"},
  });
}

// ---- Texts ---------------------------------------------------------------------------------

TEST(ScriptEngineTexts, ScriptTextsArePrintedAsTheyStand) {
  // The percent signs must come through unchanged, so no script text may be used as a print
  // format. DoConvInput takes "who", prints its text and asks again until the empty line; "zz" and
  // the last empty line are echoed without its "> " prompt. DBG prints nothing because debugging
  // is off.
  RunSetup setup;
  setup.keys = TypedLines({"who", "", "zz", ""});
  RunResult run = RunScriptText(
      "8\n1 M \"100%s done %d%n\"\n2 Message %x%p\n3 DBG %s\n4 DoConvInput \"Say %s%n?\"\n"
      "5 DoStringInput -IMESSAGE \"%n%s\"\n6 DoStringInput\n7 PING\n",
      setup);
  EXPECT_EQ(run.transcript,
            "100%s done %d%n\n%x%p\n> who\nSay %s%n?\n> \nzz\n%n%s\n\nScript running\n");
}

TEST(ScriptEngineTexts, DebugLinesShowOnlyWhileDebugging) {
  RunSetup setup;
  setup.before = [](CScriptEngine&) { ToggleDebug(); };
  RunResult shown = RunScriptText("2\n1 DBG \"look %d\"\n2 DBG\n", setup);
  ToggleDebug();
  // A DBG without text is reported under the name Message, so the two share their argument check.
  EXPECT_EQ(shown.transcript, "look %d\nSCRIPT ERROR (Message): Argument underrun\nSCRIPT ERROR: Line 1\n");
  EXPECT_EQ(RunScriptText("1\n1 DBG hidden\n").transcript, "");
}

TEST(ScriptEngineTexts, TimePrintsTheLocalTime) {
  RunResult run = RunScriptText("1\n1 Time\n");
  // The time itself changes, so only the start is compared: rfind with position 0 matches at the
  // beginning or not at all.
  EXPECT_EQ(run.transcript.rfind("Time: H:", 0), 0u) << run.transcript;
}

}  // namespace
