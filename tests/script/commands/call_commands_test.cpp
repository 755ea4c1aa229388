// Script, RunCommands, RunTemplateCommands and PICMD over small scripts.
#include "script/commands/call_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_lines.h"
#include "platform/startup.h"
#include "script/dispatch/script_call.h"
#include "script/commands/linked_script_fixture.h"
#include "support/input_first_handler.h"

namespace {

using Lines = std::vector<std::string>;

// Runs short scripts through commands that call other scripts, other statements or plug-ins, and
// compares the result with the printed lines. The tables pair a script with what it must print,
// and Fresh runs a row that needs nothing but its text. Rows that need game state or queued keys
// first call Restart, set things up, then call Run. The fixture keeps game, result and printed
// between those calls, so a second Run in the same game needs printed cleared first.
class CallCommandsTest : public LinkedScriptTest {
 protected:
  Lines Fresh(const std::string& statements) { return RunFresh(statements); }
};

// In place of a command that reads the SFLAG value.
int PrintSFlag(CScriptCall& call) {
  TDPrintLine("sflag %d", call.game->sflag);
  return 1;
}

TEST_F(CallCommandsTest, ScriptRunsAnotherScriptWithItsSFlag) {
  script_test::StandIn printSFlag("Test", PrintSFlag);
  WriteBytes("DATA1/script-callee.dat", "SCRIPT: 1\n10 Test\nEND\n");
  WriteBytes("DATA1/callee.txt", "SCRIPT: 1\n10 M \"by file name\"\nEND\n");
  // Ends in the abort state. Only a caller that asks with -GETSTATE takes that state over, so its
  // CheckState ABORT jumps to 40; without the option the caller prints "normal".
  WriteBytes("DATA1/script-abort.dat", "SCRIPT: 1\n10 BREAK ABORT\nEND\n");
  struct Case {
    const char* script;
    uint8_t sflag;
    Lines printed;
  };
  // The second column is the caller's own flag. 261 reaches the callee as 261 - 256 = 5, C hands
  // on the caller's 7, and Cx does the same. A name with a dash is completed to script-NAME.dat,
  // while -FN takes the name as it is written, both under DATA1.
  const Case cases[] = {
      {"10 Script -callee -SFLAG 5\n", 9, {"sflag 5"}},
      {"10 Script -callee -SFLAG 261\n", 9, {"sflag 5"}},  // a byte
      {"10 Script -callee -SFLAG C\n", 7, {"sflag 7"}},
      {"10 Script -callee -SFLAG Cx\n", 7, {"sflag 7"}},
      {"10 Script -callee\n", 7, {"sflag 0"}},  // the callee gets 0
      {"10 Script callee.txt -FN\n", 0, {"by file name"}},
      {"10 Script -abort -GETSTATE\n20 CheckState ABORT 40\n30 M normal\n35 BREAK\n40 M aborted\n", 0, {"aborted"}},
      {"10 Script -abort\n20 CheckState ABORT 40\n30 M normal\n35 BREAK\n40 M aborted\n", 0, {"normal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The flag belongs between the new game and the run, and Fresh leaves no place for that.
    game->sflag = c.sflag;
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->sflag, c.sflag);  // the caller's value is back
  }
}

TEST_F(CallCommandsTest, Refusals) {
  // Template rows open with GOTO 10 so that statement 5 does not run by itself with its $ARG
  // unfilled. Without -ARGS a group holds one argument, so $ARG2 is out of range, and $ARG0 is too
  // because arguments count from 1. With -ARGS 2 A -B the option ends the list after one argument,
  // which leaves the group short.
  const ScriptRefusal refusals[] = {
      {"10 Script\n", "SCRIPT ERROR (Script): Argument underrun"},
      {"10 Script -callee -SFLAG\n", "SCRIPT ERROR (Script -SFLAG): Argument underrun"},
      {"10 Script -callee -FAST\n", "SCRIPT ERROR (Script): Invalid option: -FAST"},
      {"10 RunCommands\n", "SCRIPT ERROR (Command): Argument underrun"},
      {"10 RunCommands 20 -X\n20 NOOP\n", "SCRIPT ERROR (Command): Invalid option: -X"},
      {"10 RunCommands 77\n", "SCRIPT ERROR (Command): Invalid tag 77"},
      {"10 RunTemplateCommands -SETCOMMAND\n", "SCRIPT ERROR (RunTemplateCommands -SETCOMMAND): Argument underrun"},
      {"10 RunTemplateCommands -COMMAND\n", "SCRIPT ERROR (RunTemplateCommands -COMMAND): Argument underrun"},
      {"10 RunTemplateCommands -SETCOMMAND 77\n", "SCRIPT ERROR (RunTemplateCommands): Invalid tag 77"},
      {"10 RunTemplateCommands -ARGS 2\n", "SCRIPT ERROR (RunTemplateCommands -ARGS): Argument underrun"},
      {"10 RunTemplateCommands -ARGS 0 A\n", "SCRIPT ERROR (RunTemplateCommands -ARGS): Invalid number of args 0"},
      {"10 RunTemplateCommands -PROMPT pick\n",
       "SCRIPT ERROR (RunTemplateCommands -PROMPT): Preceding -ARGS command not set"},
      {"10 RunTemplateCommands A\n", "SCRIPT ERROR (RunTemplateCommands): Command undefined"},
      {"1 GOTO 10\n5 M $ARG2\n10 RunTemplateCommands -SETCOMMAND 5 A\n", "SCRIPT ERROR (RunTemplateCommands): Arg 2 out of range"},
      {"1 GOTO 10\n5 M $ARG0\n10 RunTemplateCommands -SETCOMMAND 5 A\n", "SCRIPT ERROR (RunTemplateCommands): Arg 0 out of range"},
      {"1 GOTO 10\n5 M $ARG\n10 RunTemplateCommands -SETCOMMAND 5 -ARGS 2 A -B\n",
       "SCRIPT ERROR (RunTemplateCommands): Argument underrun"},
      {"1 GOTO 10\n5 M $ARG\n10 RunTemplateCommands -SETCOMMAND 5 -ARGS 3 A B\n",
       "SCRIPT ERROR (RunTemplateCommands): Argument underrun"},
      {"10 RunTemplateCommands -GETARGCOMMAND\n",
       "SCRIPT ERROR (RunTemplateCommands -GETARGCOMMAND): Script target object not set"},
      {"10 RunTemplateCommands -LOOP\n", "SCRIPT ERROR (RunTemplateCommands): Invalid option: -LOOP"},
      {"10 PICMD\n", "SCRIPT ERROR (PICMD): Argument underrun"},
      {"10 PICMD hello\n", "SCRIPT ERROR (PICMD): Plugin manager not created"},
  };
  ExpectRefusals(refusals);
}

TEST_F(CallCommandsTest, AFailedCallIsReportedByTheCallerToo) {
  struct Case {
    const char* script;
    Lines printed;
  };
  const Case cases[] = {
      {"10 Script -missing\n99 M never\n",
       {"ERROR (RunScriptFP): Could not load script DATA1\\script-missing.dat",
        "SCRIPT ERROR (Script): Failed to run script -missing", "SCRIPT ERROR: Line 0",
        "ERROR (RunScript): Could not run script"}},
      {"10 Script ..\\escape -FN\n99 M never\n",
       {"ERROR (RunScriptFP): Could not load script DATA1\\..\\escape",
        "SCRIPT ERROR (Script): Failed to run script ..\\escape", "SCRIPT ERROR: Line 0",
        "ERROR (RunScript): Could not run script"}},
      {"10 RunCommands 20\n20 Test\n99 M never\n",
       {"SCRIPT ERROR: Invalid command (186)", "SCRIPT ERROR: Line 0", "SCRIPT ERROR (Command): Called command failed",
        "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The whole output is compared, so a "never" from statement 99 would fail the row: a failed
    // call stops the calling script.
    EXPECT_EQ(Fresh(c.script), c.printed);
    EXPECT_EQ(result, 0);
  }
}

TEST_F(CallCommandsTest, RunCommandsRunsStatementsInPlace) {
  struct Case {
    const char* script;
    Lines printed;
  };
  // Called statements do not move the script: after 40 and 50 it goes on at 20, and BREAK keeps it
  // from reaching 40 again. In the second row GOTO 60 only sets where the script continues, so
  // "fifty" still comes before "sixty" and "after" is passed over. A tag given twice runs twice.
  const Case cases[] = {
      {"10 RunCommands 40 50\n20 M after\n30 BREAK\n40 M forty\n50 M fifty\n", {"forty", "fifty", "after"}},
      // A jump moves the script, and the statements after it still run.
      {"10 RunCommands 40 50\n20 M after\n30 BREAK\n40 GOTO 60\n50 M fifty\n55 BREAK\n60 M sixty\n",
       {"fifty", "sixty"}},
      {"10 RunCommands 40 40\n20 BREAK\n40 M twice\n", {"twice", "twice"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Fresh(c.script), c.printed);
    EXPECT_EQ(result, 1);
  }
}

TEST_F(CallCommandsTest, StatementsThatCallThemselvesEnd) {
  const Lines lines = Fresh("10 RunCommands 10\n99 M never\n");
  EXPECT_EQ(result, 0);
  // Stops the test before lines[0] and lines.back(), which are undefined on an empty vector.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "SCRIPT ERROR (Command): Commands call each other more than 32 deep");
  EXPECT_EQ(lines.back(), "ERROR (RunScript): Could not run script");
  // The template command keeps to the same depth of 32, but reports it under its own name.
  const Lines templated = Fresh("10 RunTemplateCommands -COMMAND 10\n99 M never\n");
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(templated.empty());
  EXPECT_EQ(templated[0], "SCRIPT ERROR (RunTemplateCommands): Commands call each other more than 32 deep");
}

TEST_F(CallCommandsTest, TemplatesAreFilledPerGroup) {
  struct Case {
    const char* script;
    Lines printed;
  };
  // -ARGS 2 A 1 B 2 makes the groups (A, 1) and (B, 2), and statement 5 runs once for each: $ARG1
  // gives A then B, $ARG2 gives 1 then 2, and $COUNT numbers the groups from 1. Percent signs in
  // an argument are printed as they stand. GOTO 0 in the last row ends the script with result 1,
  // so neither "after" nor "forty" appears.
  const Case cases[] = {
      {"1 GOTO 10\n5 M $ARG1\n10 RunTemplateCommands -SETCOMMAND 5 -ARGS 2 A 1 B 2\n20 M end\n", {"A", "B", "end"}},
      {"1 GOTO 10\n5 M $ARG2\n10 RunTemplateCommands -SETCOMMAND 5 -ARGS 2 A 1 B 2\n20 M end\n", {"1", "2", "end"}},
      {"1 GOTO 10\n5 M $COUNT\n10 RunTemplateCommands -SETCOMMAND 5 -ARGS 2 A 1 B 2\n20 M end\n", {"1", "2", "end"}},
      {"1 GOTO 10\n5 M $ARG\n10 RunTemplateCommands -SETCOMMAND 5 x y\n20 M end\n", {"x", "y", "end"}},
      {"1 GOTO 10\n5 M \"%s $ARG1\"\n10 RunTemplateCommands -SETCOMMAND 5 %d\n", {"%s $ARG1"}},  // only whole texts are filled
      {"1 GOTO 10\n5 M $ARG1\n10 RunTemplateCommands -SETCOMMAND 5 %n%s\n", {"%n%s"}},
      // A template that jumps ends the command; the script goes on at the target.
      {"1 GOTO 10\n5 GOTO $ARG1\n10 RunTemplateCommands -SETCOMMAND 5 40 50\n20 M after\n30 BREAK\n40 M forty\n45 BREAK\n"
       "50 M fifty\n",
       {"forty"}},
      {"1 GOTO 10\n5 GOTO $ARG1\n10 RunTemplateCommands -SETCOMMAND 5 0 40\n20 M after\n40 M forty\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Fresh(c.script), c.printed);
    EXPECT_EQ(result, 1);
  }
}

TEST_F(CallCommandsTest, APromptChoosesAGroup) {
  // Template 5 lists the choices, the prompt picks one group, and -COMMAND 7 then runs for that
  // group alone. -ARGS has to stand before -PROMPT, which is refused otherwise.
  const char* menu =
      "1 GOTO 10\n5 M $ARG1\n6 M \"You take:\"\n7 M $ARG1\n"
      "10 RunTemplateCommands -SETCOMMAND 5 -ARGS 1 Sword Shield -PROMPT \"Which? \" -COMMAND 7\n20 M done\n";
  struct Case {
    const char* keys;
    Lines printed;
  };
  // Choices count from 1, so 0 and 3 are both outside the two groups. No line break follows the
  // prompt, which is why the next text printed joins it, as in "Which? done".
  const Case cases[] = {
      {"text 2\nkey RETURN\n", {"Sword", "Shield", "Which? Shield", "done"}},
      {"text 1\nkey RETURN\n", {"Sword", "Shield", "Which? Sword", "done"}},
      {"text 3\nkey RETURN\n", {"Sword", "Shield", "Which? done"}},  // no such choice: nothing runs
      {"text 0\nkey RETURN\n", {"Sword", "Shield", "Which? done"}},
  };
  CTextInput input{nullptr};
  InputFirstHandler handler{&input};
  SetMessageHandler(&handler);
  TDSetInput(&input);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The keys are queued before the script starts, because the prompt is answered inside Run.
    ASSERT_EQ(plat::HeadlessAppendScript(c.keys), 1);
    ASSERT_NO_FATAL_FAILURE(Run(menu));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
  }
  // The console and the message loop were given the addresses of two locals, so both are cleared
  // before those go out of scope.
  TDSetInput(nullptr);
  SetMessageHandler(nullptr);
}

// In place of InventorySelect -SETARGCOMMAND: this statement becomes the
// script object.
int LeaveThisStatement(CScriptCall& call) {
  call.game->scriptObject.Set(call.line);
  return 1;
}

// A statement left as the script object is let go when its script ends, and
// one of another script is never read.
TEST_F(CallCommandsTest, AStatementOfAnotherScriptIsNotUsed) {
  script_test::StandIn leave("Test", LeaveThisStatement);
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 Test Lantern\n"));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(game->scriptObject.IsNone());
  const char* use = "1 GOTO 10\n5 M $ARG1\n10 RunTemplateCommands -SETCOMMAND 5 -GETARGCOMMAND -COMMAND 5\n";
  const char* message = "SCRIPT ERROR (RunTemplateCommands -GETARGCOMMAND): Script target object not set";
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run(use));
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(script_test::Lines(printed).empty());
  EXPECT_EQ(script_test::Lines(printed)[0], message);

  // A statement of a script that is loaded but not running.
  CVPIList* other = LoadStatements("script-other.dat", "10 M other\n");
  ASSERT_NE(other, nullptr);
  // This time an object is set and its statement is still in memory, yet the same message is
  // expected: what counts is whether the statement belongs to the running script.
  game->scriptObject.Set(static_cast<CScriptLine*>(other->GetAt(0)));
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run(use));
  // The test loaded this list and frees it itself, after the run that could still reach its
  // statement and before an ASSERT below can leave the test.
  FreeScript(other);
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(script_test::Lines(printed).empty());
  EXPECT_EQ(script_test::Lines(printed)[0], message);
}

TEST_F(CallCommandsTest, AStatementOfTheRunningScriptGivesItsArguments) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Statement 7 stands in for the one an inventory selection leaves, its
  // record starting at argument 1 (0-based).
  CVPIList* lines = LoadStatements("script-select.dat",
                                   "1 GOTO 8\n5 M $ARG2\n7 Def skip Lantern Rope\n"
                                   "8 ScriptVal -SETN 1 -SETNUMBERVAL\n"
                                   "10 RunTemplateCommands -SETCOMMAND 5 -GETARGCOMMAND -COMMAND 5\n");
  ASSERT_NE(lines, nullptr);
  // Index 2 is the third statement, tag 7. Its arguments are skip, Lantern and Rope; with the
  // record starting at argument 1, $ARG1 is Lantern and $ARG2 is Rope.
  game->scriptObject.Set(static_cast<CScriptLine*>(lines->GetAt(2)));
  // The loaded list is run directly, since the object must point into the very list that runs. Run
  // takes text and could not be given it.
  printed += CaptureOutput([&] { result = RunScriptWithType(game, lines, kScriptTypeNone, 1); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(script_test::Lines(printed), Lines{"Rope"});
}

TEST_F(CallCommandsTest, PICMDPrintsRepliesAsTheyStandAndAPlugInMayMoveTheScript) {
  // The plug-in and the list naming it must be in place before Restart, after which game->plugIns
  // is expected to exist. Without a manager PICMD is refused.
  std::filesystem::create_directory("DATA1/plugins");
  std::filesystem::copy_file(std::string(TEST_SCRIPT_PLUGIN_DIR) + "/echo.so", "DATA1/plugins/echo.so");
  WriteBytes("DATA1/plugins.dat", "PLUGIN: DATA1\\plugins\\echo.so\n");
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(game->plugIns, nullptr);
  // Statement 12 is written after 40, so "twelve" without "skipped" shows that the script jumped
  // and did not just fall through.
  ASSERT_NO_FATAL_FAILURE(Run("10 PICMD \"echo 5%s %n\"\n20 PICMD nobody\n30 PICMD goto\n40 M skipped\n12 M twelve\n"));
  EXPECT_EQ(result, 1);
  // The plug-in's GOTO 12 moves the running script; no tag is left pending.
  EXPECT_EQ(script_test::Lines(printed), (Lines{"5%s %n", "1 0", "twelve"}));
}

}  // namespace
