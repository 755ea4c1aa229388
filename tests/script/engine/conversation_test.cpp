// Conversation keywords and the engine commands that wait for the player,
// driven through the headless key queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/scripts/script_lines.h"
#include "script/engine/engine_run.h"
#include "script/engine/script_engine.h"

namespace {

using engine_test::ExpectRuns;
using engine_test::RunCase;
using engine_test::RunResult;
using engine_test::RunScriptText;
using engine_test::RunSetup;
using engine_test::TypedLines;

// ---- Conversation input --------------------------------------------------------------------

const char* kConversation =
    "9\n1 AddKeyWords hel* 20 bye 30\n2 DoConvInput\n3 M continued\n4 BREAK\n"
    "20 M greeting\n21 DoConvInput\n22 BREAK\n30 M farewell\n31 BREAK\n";

// The first input takes hel* or bye to its tag. HELLO jumps to 20, prints greeting and meets the
// second DoConvInput, where the empty line leads to BREAK, so "continued" is not printed. An
// unknown word prints the reply Huh? and asks again, while _hello asks again without a reply. Only
// the upper-case !EXIT ends the script.
TEST(ScriptConversation, KeywordsExitAndUnknownWords) {
  ExpectRuns(kConversation,
             {
                 {"an empty line goes on after the input", TypedLines({""}), "> \ncontinued\n"},
                 {"!EXIT ends the script", TypedLines({"!EXIT"}), "> !EXIT\n"},
                 {"!exit is only a word", TypedLines({"!exit", ""}), "> !exit\nHuh?\n> \ncontinued\n"},
                 {"a leading underscore is ignored", TypedLines({"_hello", ""}), "> _hello\n> \ncontinued\n"},
                 {"a wildcard keyword in any case", TypedLines({"HELLO", ""}), "> HELLO\ngreeting\n> \n"},
                 {"the wildcard takes an empty rest", TypedLines({"hel", "Bye"}), "> hel\ngreeting\n> Bye\nfarewell\n"},
                 {"an unknown word asks again", TypedLines({"what", "bye"}), "> what\nHuh?\n> bye\nfarewell\n"},
             });
}

TEST(ScriptConversation, AQuitWhileAskingLeavesTheLoop) {
  // The played-out key script closes the window: the input gives an empty
  // line, and the run stops at its next step.
  RunResult run = RunScriptText(kConversation);
  // The prompt and the newline of the empty input appear, but "continued" does not: the run stops
  // before the line after DoConvInput.
  EXPECT_EQ(run.transcript, "> \n");
  // Done stays 0 because the quit stopped the run, not the end of the script.
  EXPECT_EQ(run.done, 0);
}

// The text after the first DoConvInput replaces Huh? as the reply to unknown words. The second
// DoConvInput has no argument and still answers y with it. Each empty line in the keys leaves one
// of the two inputs, so the order x, empty, y, empty matters.
TEST(ScriptConversation, TheReplyIsKeptForLaterInputs) {
  RunSetup setup;
  setup.keys = TypedLines({"x", "", "y", ""});
  RunResult run = RunScriptText("3\n1 DoConvInput \"I don't know.\"\n2 DoConvInput\n3 M end\n", setup);
  EXPECT_EQ(run.transcript, "> x\nI don't know.\n> \n> y\nI don't know.\n> \nend\n");
}

// The word matches, but no line has tag 77. Inside the conversation loop this prints a message and
// asks again, so the empty line can still lead on to "end". DoKeyWord ends the script on the same
// kind of missing tag.
TEST(ScriptConversation, AKeywordWithoutItsLineAsksAgain) {
  RunSetup setup;
  setup.keys = TypedLines({"gone", ""});
  RunResult run = RunScriptText("3\n1 AddKeyWords gone 77\n2 DoConvInput\n3 M end\n", setup);
  EXPECT_EQ(run.transcript, "> gone\nSCRIPT ERROR (ConvInput): Invalid tag 77\n> \nend\n");
}

// ---- The keyword list ----------------------------------------------------------------------

TEST(ScriptKeyWords, AnUpdateFindsItsKeywordAndTheListFills) {
  CScriptEngine engine;
  EXPECT_EQ(engine.GetKeyWordListSize(), 0);
  EXPECT_EQ(engine.AddKeyWord("Door", 10), 1);
  // The list has size 0 until the first keyword is added, which gives it 64 places when no size
  // was set before.
  EXPECT_EQ(engine.GetKeyWordListSize(), 64);
  EXPECT_EQ(engine.AddKeyWord("DOOR", 11), 1);  // the same keyword
  // Matching ignores case, so DOOR overwrites the tag of Door, 10 becoming 11, and takes no new
  // place.
  EXPECT_EQ(engine.GetKeyWordCount(), 1);
  EXPECT_EQ(engine.FindKeyWord("door"), 11);
  // A result of 0 means no match, for a null text as for an unknown one. Without a wildcard the
  // whole word must match, so "doors" does not find Door.
  EXPECT_EQ(engine.FindKeyWord(nullptr), 0);
  EXPECT_EQ(engine.FindKeyWord("doors"), 0);
  // Door holds one place and k2 to k64 take the other 63, so k65 is the first to be refused.
  for (int i = 2; i <= 64; ++i) EXPECT_EQ(engine.AddKeyWord(("k" + std::to_string(i)).c_str(), i), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(engine.AddKeyWord("k65", 65), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (AddKeyWord): List full, could not add keyword\n");
  EXPECT_EQ(engine.AddKeyWord("k64", 99), 1);  // an update still finds a full list's keyword
  EXPECT_EQ(engine.FindKeyWord("K64"), 99);
  // Reset drops the keywords, and the reply reads Huh? afterwards.
  engine.Reset();
  EXPECT_EQ(engine.GetKeyWordCount(), 0);
  EXPECT_EQ(engine.FindKeyWord("door"), 0);
  EXPECT_STREQ(engine.GetReply(), "Huh?");
}

// The engine must hold its own copies of the keyword and the reply. The source string is
// overwritten and then destroyed at the end of the block, so a kept pointer would show other text
// or dangle by the time of the checks.
TEST(ScriptKeyWords, KeywordsOutliveTheScriptThatAddedThem) {
  CScriptEngine engine;
  {
    std::string keyword = "temporary";
    ASSERT_EQ(engine.AddKeyWord(keyword.c_str(), 5), 1);
    engine.SetReply(keyword.c_str());
    keyword.assign("overwritten");
  }
  EXPECT_STREQ(engine.GetKeyWord(0), "temporary");
  EXPECT_STREQ(engine.GetReply(), "temporary");
  EXPECT_EQ(engine.GetKeyWordTag(0), 5);
}

TEST(ScriptKeyWords, AddKeyWordsAndInitKWListFaults) {
  std::string full = "3\n1 InitKWList 2\n2 AddKeyWords a 1 b 2 c 3\n3 M on\n";
  RunResult run = RunScriptText(full);
  EXPECT_EQ(run.transcript,
            "ERROR (AddKeyWord): List full, could not add keyword\n"
            "SCRIPT ERROR (AddKeyWords): Could not add keyword \"c\"\nSCRIPT ERROR: Line 1\non\n");
  struct Case {
    const char* line;
    const char* messages;
  };
  // AddKeyWords needs whole pairs of keyword and tag, so "a 1 b" underruns at b. The refused sizes
  // lie on both sides of the range, down to the lowest 32-bit int, and the message must print each
  // as it was written.
  const Case cases[] = {
      {"AddKeyWords", "SCRIPT ERROR (AddKeyWords): Argument underrun\n"},
      {"AddKeyWords a 1 b", "SCRIPT ERROR (AddKeyWords): Argument underrun\n"},
      {"InitKWList", "SCRIPT ERROR (InitKWList): Argument underrun\n"},
      {"InitKWList -3", "SCRIPT ERROR (InitKWList): Keyword list size -3 out of range\n"},
      {"InitKWList 40000", "SCRIPT ERROR (InitKWList): Keyword list size 40000 out of range\n"},
      {"InitKWList -2147483648", "SCRIPT ERROR (InitKWList): Keyword list size -2147483648 out of range\n"},
      {"DoKeyWord", "SCRIPT ERROR (DoKeyWord): Argument underrun\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult failed = RunScriptText(std::string("2\n1 ") + c.line + "\n2 M on\n");
    EXPECT_EQ(failed.transcript, std::string(c.messages) + "SCRIPT ERROR: Line 0\non\n");
  }
}

TEST(ScriptKeyWords, AnEmptyKeywordIsRefused) {
  // Script files cannot hold an empty argument; a line made by a plug-in or
  // a Def change can.
  CScriptEngine engine;
  CScriptLine line;
  line.SetCommandID(8);  // AddKeyWords
  // Four arguments make two pairs: a with 1, then the empty keyword with 2. The places must be
  // made before SetArg fills them.
  ASSERT_EQ(line.InitArgs(4), 1);
  line.SetArg(0, "a");
  line.SetArg(1, "1");
  line.SetArg(2, "");
  line.SetArg(3, "2");
  testing::internal::CaptureStdout();
  // The fault shows both in the null result and in the engine's state. The message counts
  // arguments from 1, so index 2 is named as argument 3.
  EXPECT_EQ(engine.DoEngineCommand(&line), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SCRIPT ERROR (AddKeyWords): Empty argument (argument 3)\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(engine.GetState(), kScriptError);
  // Pairs are added as they are read, so a stays in the list although the second pair failed.
  EXPECT_EQ(engine.GetKeyWordCount(), 1);
  // A null argument takes the same error path as an empty one.
  line.SetArg(2, nullptr);
  testing::internal::CaptureStdout();
  engine.DoEngineCommand(&line);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SCRIPT ERROR (AddKeyWords): Empty argument (argument 3)\nSCRIPT ERROR: Line 0\n");
}

// DoKeyWord looks up its own argument instead of asking the player. Hello matches hel* and jumps
// to 20. Both an unknown word and a keyword whose tag 88 has no line leave the state at
// kScriptError and end the run, so "on" is not printed in any case.
TEST(ScriptKeyWords, DoKeyWordJumpsOrEndsTheScript) {

  struct Case {
    const char* text;
    const char* transcript;
    uint8_t state;
  };
  const Case cases[] = {
      {"Hello", "hi\n", kScriptNorm},
      {"nothing", "SCRIPT ERROR (DoKeyWord): Invalid tag for \"nothing\"\nSCRIPT ERROR: Line 1\n", kScriptError},
      {"lost", "SCRIPT ERROR (DoKeyWord): Invalid tag 88\nSCRIPT ERROR: Line 1\n", kScriptError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RunResult run = RunScriptText(std::string("4\n1 AddKeyWords hel* 20 lost 88\n2 DoKeyWord ") + c.text +
                                  "\n3 M on\n20 M hi\n");
    EXPECT_EQ(run.transcript, c.transcript);
    EXPECT_EQ(run.state, c.state);
  }
}

// ---- Key input -----------------------------------------------------------------------------

TEST(ScriptKeyInput, KeysMatchKeywordsByNameOrCharacter) {
  // A key is looked up by its name, as UP, or by its character, as A against the keyword a. Tag 20
  // has no BREAK after it, so UP prints "up" and runs on into "letter". With -SHOW the matched
  // key's text comes first without a newline, giving "UPup". A bad option is reported and the run
  // goes on to "none".
  ExpectRuns("6\n1 AddKeyWords UP 20 a 30\n2 DoKeyInput %s\n3 M none\n4 BREAK\n20 M up\n30 M letter\n",
             {
                 {"", "key UP\n", "up\nletter\n"},
                 {"-SHOW", "key UP\n", "UPup\nletter\n"},
                 {"-SHOW", "key A\n", "Aletter\n"},
                 {"-SHOW", "key DOWN\n", "none\n"},  // no keyword: nothing shown
                 {"", "key ESCAPE\n", "none\n"},     // no text at all
                 {"", "", ""},                       // quit while waiting: the run stops
                 {"-LOUD", "key UP\n", "SCRIPT ERROR (DoKeyInput): Invalid option: -LOUD\nSCRIPT ERROR: Line 1\nnone\n",
                  kScriptNorm},
             });
}

// ---- Line input ----------------------------------------------------------------------------

const char* kStringInput =
    "8\n1 AddKeyWords yes 20\n2 DoStringInput %s\n3 M next\n4 BREAK\n20 M matched\n21 BREAK\n40 M unknown\n41 BREAK\n";

TEST(ScriptStringInput, OptionsSteerTheUnknownText) {
  const std::string maybe = TypedLines({"maybe"}), yes = TypedLines({"yes"});
  // A known word jumps to 20; an unknown one goes to the next line unless -ITAG names another.
  // -IMESSAGE prints its text first, and -NNL drops the newline after it, giving "Hmnext". Options
  // are read before the player is asked, so a bad one leaves no prompt and no typed text in the
  // transcript. The tag of -ITAG 99 is looked up only after the input, so "maybe" stands before
  // that error.
  ExpectRuns(kStringInput,
             {
                 {"", yes, "yes\nmatched\n"},
                 {"", maybe, "maybe\nnext\n"},
                 {"", TypedLines({""}), "\nnext\n"},
                 {"-ABORTNONE", TypedLines({""}), "\n", kScriptAbort},
                 {"-ITAG 40", maybe, "maybe\nunknown\n"},
                 {"-ITAG 40 -IMESSAGE \"No such word.\"", maybe, "maybe\nNo such word.\nunknown\n"},
                 {"-IMESSAGE Hm -NNL", maybe, "maybe\nHmnext\n"},
                 {"-PROMPT", yes, "> yes\nmatched\n"},
                 {"-ITAG 99", maybe,
                  "maybe\nSCRIPT ERROR (DoStringInput): Invalid tag 99 for \"invalid\" (unknown) string\n"
                  "SCRIPT ERROR: Line 1\nnext\n"},
                 {"-ITAG", yes, "SCRIPT ERROR (DoStringInput -ITAG): Argument underrun\nSCRIPT ERROR: Line 1\nnext\n"},
                 {"-IMESSAGE", yes,
                  "SCRIPT ERROR (DoStringInput -IMESSAGE): Argument underrun\nSCRIPT ERROR: Line 1\nnext\n"},
                 {"-PROMPT -QUIET", yes,
                  "SCRIPT ERROR (DoStringInput): Invalid option: -QUIET\nSCRIPT ERROR: Line 1\nnext\n"},
             });
}

TEST(ScriptStringInput, APauseFollowsTheMessage) {
  RunSetup setup;
  // The SPACE after the typed line is for -IPAUSE. Without it the key script would be played out
  // at the pause, which closes the window, and "next" would not follow.
  setup.keys = TypedLines({"maybe"}) + "key SPACE\n";
  RunResult run = RunScriptText("3\n1 DoStringInput -IMESSAGE Hm -IPAUSE\n2 M next\n3 BREAK\n", setup);
  EXPECT_EQ(run.transcript, "maybe\nHm\nnext\n");
}

// ---- Questions and pauses ------------------------------------------------------------------

TEST(ScriptVerify, YesJumpsAndNotTurnsItRound) {
  // -NOT turns round the jump but not the printed answer: X still prints NO and then jumps. X
  // counts as a no, except with -ND, where it is passed over until N answers. The form of the tag
  // is checked only after the answer, so P30 prints YES before its error, while a bad option or a
  // missing tag is reported before the question is answered.
  ExpectRuns("6\n1 M Sure?\n2 Verify %s\n3 M stayed\n4 BREAK\n30 M jumped\n31 BREAK\n",
             {
                 {"N30", "key Y\n", "Sure?\nYES\njumped\n"},
                 {"N30", "key X\n", "Sure?\nNO\nstayed\n"},
                 {"N30 -NOT", "key X\n", "Sure?\nNO\njumped\n"},
                 {"N30 -NOT", "key Y\n", "Sure?\nYES\nstayed\n"},
                 {"N30 -ND", "key X\nkey N\n", "Sure?\nNO\nstayed\n"},
                 {"P30", "key Y\n", "Sure?\nYES\nSCRIPT ERROR (Verify): Invalid tag P30\nSCRIPT ERROR: Line 1\nstayed\n"},
                 {"N30 -MAYBE", "key Y\n",
                  "Sure?\nSCRIPT ERROR (Verify): Invalid option: -MAYBE\nSCRIPT ERROR: Line 1\nstayed\n"},
                 {"", "key Y\n", "Sure?\nSCRIPT ERROR (Verify): Argument underrun\nSCRIPT ERROR: Line 1\nstayed\n"},
             });
}

TEST(ScriptPause, WaitsForAKeyUnlessDone) {
  const std::string space = "key SPACE\n";
  // All options are read before the command acts, so -SOON is reported even though -DONE stands
  // before it. The run goes on to b after the error.
  ExpectRuns("3\n1 M a\n2 Pause %s\n3 M b\n",
             {
                 {"", space, "a\nb\n"},
                 {"-DONE", space, "a\nb\n"},
                 {"-APINC -DONE", space, "a\nb\n"},
                 {"-DONE -SOON", space, "a\nSCRIPT ERROR (Pause): Invalid option: -SOON\nSCRIPT ERROR: Line 1\nb\n"},
             });
}

}  // namespace
