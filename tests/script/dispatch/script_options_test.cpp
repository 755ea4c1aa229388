// The option reader: rows read in order with their values, the unknown and
// underrun messages, the rows for other words, conditions, lists and the
// results that stop the walk.
#include "script/dispatch/script_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gamedata/records_support.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/script_engine.h"
#include "script/script_game_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct Trace {
  std::vector<std::string> seen;  // each option as "word value..."
  int ready = 1;
  int flag = 0;
  int number = 0;
};

int Record(Trace& t, CScriptOption& option) {
  t.seen.push_back(option.word);
  return kOptionNext;
}

int RecordPair(Trace& t, CScriptOption& option) {
  t.seen.push_back(std::string(option.word) + " " + option.Text(0) + " " + option.Text(1));
  return kOptionNext;
}

// The values up to the next option.
int RecordList(Trace& t, CScriptOption& option) {
  std::string entry = option.word;
  while (option.At(option.extra) < option.call.Count() && !IsScriptOptionWord(option.Text(option.extra)))
    entry += std::string(" ") + option.Text(option.extra++);
  t.seen.push_back(entry);
  return kOptionNext;
}

int Stop(Trace& t, CScriptOption& option) {
  t.seen.push_back(option.word);
  return kOptionStop;
}

int Done(Trace& t, CScriptOption& option) {
  t.seen.push_back(option.word);
  return kOptionDone;
}

int Ready(const Trace& t) { return t.ready; }

constexpr ScriptOptionRow<Trace> kRows[] = {
    {"-A", Record, 0},
    {"-PAIR", RecordPair, 2},
    {"-LIST", RecordList, 0},
    {"-STOP", Stop, 0},
    {"-DONE", Done, 0},
    {"-NEEDS", RecordPair, 2, Ready},
    {"-ALIAS", RecordPair, 2, nullptr, "-OTHER"},
    {"-FLAG", SetOptionFlag<&Trace::flag>, 0},
    {"-NOT", ToggleOptionFlag<&Trace::flag>, 0},
    {"-N", SetOptionNumber<&Trace::number>, 1},
    {"-SKIP", nullptr, 1},
    {kScriptValueWords, Record, 0},
};

constexpr ScriptOptionRow<Trace> kAnyWordRows[] = {
    {"-A", Record, 0},
    {kScriptAnyWord, Record, 0},
};

class ScriptOptionsTest : public script_test::ScriptGameTest {
 protected:
  // The words as one statement of Party, read against the rows.
  int Read(const std::string& words, ScriptOptionTable<Trace> rows, const ScriptOptionSpan& span, Lines* printed) {
    std::vector<std::string> args;
    std::istringstream in(words);
    for (std::string word; in >> word;) args.push_back(word);
    line_.Clear();
    EXPECT_EQ(line_.InitArgs(static_cast<int>(args.size())), 1);
    for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(line_.SetArg(static_cast<int>(i), args[i].c_str()), 1);
    const uint16_t id = GetScriptCommandID("Party");
    line_.SetCommandID(id);
    CScriptCall call(&game, &engine_, &line_, FindScriptKeyword(id));
    int result = -1;
    *printed = script_test::Lines(CaptureOutput([&] { result = ReadScriptOptions(call, rows, trace, span); }));
    return result;
  }

  Trace trace;
  CScriptEngine engine_;
  CScriptLine line_;
};

TEST_F(ScriptOptionsTest, RowsAreReadInOrderWithTheirValues) {
  struct Case {
    const char* words;
    int first;
    int result;
    Lines seen;
  };
  const Case cases[] = {
      {"-A -PAIR 1 2 -A", 0, kOptionNext, {"-A", "-PAIR 1 2", "-A"}},
      // Words that are no option go to the row for values.
      {"7 -A eight", 0, kOptionNext, {"7", "-A", "eight"}},
      // A list runs to the next option; the walk goes on after it.
      {"-LIST 1 2 3 -A", 0, kOptionNext, {"-LIST 1 2 3", "-A"}},
      {"-LIST -A", 0, kOptionNext, {"-LIST", "-A"}},
      // A row without a handler passes its values over.
      {"-SKIP -A -PAIR 1 2", 0, kOptionNext, {"-PAIR 1 2"}},
      // Stop and done end the walk at once and say so.
      {"-A -STOP -A", 0, kOptionStop, {"-A", "-STOP"}},
      {"-DONE -A", 0, kOptionDone, {"-DONE"}},
      // The walk starts where the command's options start.
      {"12 13 -A", 2, kOptionNext, {"-A"}},
      {"", 0, kOptionNext, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    trace = Trace();
    Lines printed;
    EXPECT_EQ(Read(c.words, kRows, {.first = c.first}, &printed), c.result);
    EXPECT_EQ(trace.seen, c.seen);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(engine_.GetState(), kScriptNorm);
  }
}

TEST_F(ScriptOptionsTest, FieldRowsStoreWhatTheyRead) {
  Lines printed;
  ASSERT_EQ(Read("-FLAG -N 42", kRows, {}, &printed), kOptionNext);
  EXPECT_EQ(trace.flag, 1);
  EXPECT_EQ(trace.number, 42);
  trace = Trace();
  ASSERT_EQ(Read("-NOT -NOT -NOT", kRows, {}, &printed), kOptionNext);
  EXPECT_EQ(trace.flag, 1);
}

TEST_F(ScriptOptionsTest, UnknownWordsAndMissingValuesTakeTheErrorPath) {
  struct Case {
    const char* words;
    ScriptOptionSpan span;
    Lines printed;
    Lines seen;  // what ran before the fault
  };
  const Case cases[] = {
      {"-A -X -A", {}, {"SCRIPT ERROR (Party): Invalid option: -X", "SCRIPT ERROR: Line 0"}, {"-A"}},
      {"-A -PAIR 1", {}, {"SCRIPT ERROR (Party -PAIR): Argument underrun", "SCRIPT ERROR: Line 0"}, {"-A"}},
      // A row may name another option in its underrun message.
      {"-ALIAS 1", {}, {"SCRIPT ERROR (Party -OTHER): Argument underrun", "SCRIPT ERROR: Line 0"}, {}},
      // The values must stand before the end of the span.
      {"-PAIR 1 2 40", {.end = 2}, {"SCRIPT ERROR (Party -PAIR): Argument underrun", "SCRIPT ERROR: Line 0"}, {}},
      // A form of the command puts its word before both messages.
      {"-X", {.scope = "Item"}, {"SCRIPT ERROR (Party Item): Invalid option: -X", "SCRIPT ERROR: Line 0"}, {}},
      {"-PAIR", {.scope = "Item"}, {"SCRIPT ERROR (Party Item -PAIR): Argument underrun", "SCRIPT ERROR: Line 0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    trace = Trace();
    engine_.Reset();
    Lines printed;
    EXPECT_EQ(Read(c.words, kRows, c.span, &printed), kOptionFailed);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(trace.seen, c.seen);
    EXPECT_EQ(engine_.GetState(), kScriptError);
  }
}

TEST_F(ScriptOptionsTest, WordsPastTheSpanAreNotRead) {
  Lines printed;
  EXPECT_EQ(Read("-A -A -X", kRows, {.end = 2}, &printed), kOptionNext);
  EXPECT_EQ(trace.seen, (Lines{"-A", "-A"}));
  EXPECT_TRUE(printed.empty());
}

TEST_F(ScriptOptionsTest, AnOptionThatIsNotReadyEndsTheStatementBeforeItsValues) {
  trace.ready = 0;
  Lines printed;
  EXPECT_EQ(Read("-A -NEEDS -A", kRows, {}, &printed), kOptionDone);
  EXPECT_EQ(trace.seen, Lines{"-A"});
  EXPECT_TRUE(printed.empty());
  trace = Trace();
  EXPECT_EQ(Read("-NEEDS 1 2", kRows, {}, &printed), kOptionNext);
  EXPECT_EQ(trace.seen, Lines{"-NEEDS 1 2"});
}

TEST_F(ScriptOptionsTest, AnAnyWordRowTakesUnknownOptionsToo) {
  Lines printed;
  EXPECT_EQ(Read("-A -X text", kAnyWordRows, {}, &printed), kOptionNext);
  EXPECT_EQ(trace.seen, (Lines{"-A", "-X", "text"}));
  EXPECT_TRUE(printed.empty());
}

}  // namespace
