/*
 * Feeds small script texts to the loader and compares the resulting list, flattened to tags,
 * command IDs and arguments, along with the exact console text. Load writes the text under DATA1,
 * captures standard output around LoadScriptFile and leaves it in output_, so output_ describes
 * the latest load alone. The first tests pin how lines and arguments are split and cut, the next
 * ones the failures that give null, and the last ones how INCLUDE: lines take in other files of
 * the data set.
 */
#include "gamedata/scripts/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "framework/files/text_cursor.h"
#include "framework/files/data_file_readers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/scripts/script_lines.h"
#include "support/child_process.h"

namespace {

// One filled slot of a script as plain values, so that a whole script can be compared with one
// expected list.
struct Statement {
  int tag;
  int id;
  std::vector<std::string> args;
  bool operator==(const Statement&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; the first
// expected statement prints as {10 #6 [Hello there] [-NOWAIT]}.
void PrintTo(const Statement& s, std::ostream* out) {
  *out << "{" << s.tag << " #" << s.id;
  for (const std::string& arg : s.args) *out << " [" << arg << "]";
  *out << "}";
}

// Lets a unique_ptr release a script through FreeScript, so a test that stops at a failed ASSERT
// still frees it.
struct ScriptFree {
  void operator()(CVPIList* script) const { FreeScript(script); }
};
using Script = std::unique_ptr<CVPIList, ScriptFree>;

// Walks the slots in order and copies out the filled ones. The script is dereferenced at once, so
// callers must have ruled out null first.
std::vector<Statement> Statements(CVPIList* script) {
  std::vector<Statement> out;
  for (int slot = 0; slot < script->GetSize(); ++slot) {
    auto* line = static_cast<CScriptLine*>(script->GetAt(slot));
    // Slots that no statement filled are null; skipping them means the result shows nothing of the
    // list's capacity, which tests check through GetSize.
    if (!line) continue;
    // The cast reads the stored ID as unsigned 16 bits, so a line tagged -1 comes out as 65535.
    Statement s{static_cast<uint16_t>(script->GetIDAt(slot)), line->GetCommandID(), {}};
    // A std::string must not be built from a null pointer, so an unset argument is given a visible
    // text instead.
    for (int i = 0; i < line->GetArgCount(); ++i) s.args.push_back(line->GetArg(i) ? line->GetArg(i) : "<null>");
    out.push_back(s);
  }
  return out;
}

// Fixture whose Load hands the caller ownership of the script and overwrites output_ each time;
// read output_ before loading again.
class ScriptFileTest : public DataFileDirTest {
 protected:
  // Loads DATA1\<name> after writing the text there; the console output goes to output_.
  Script Load(const std::string& text, const std::string& name = "test.dat") {
    Write("DATA1/" + name, text);
    ::testing::internal::CaptureStdout();
    // The file is written with a forward slash but asked for with a backslash, so each load also
    // goes through the loader's handling of backslash paths.
    Script script(LoadScriptFile(("DATA1\\" + name).c_str(), 1));
    output_ = ::testing::internal::GetCapturedStdout();
    return script;
  }
  std::string output_;
};

// The text before SCRIPT: leaves no trace, and each keyword is turned into its command ID: Message
// gives 6 and GOTO gives 3.
TEST_F(ScriptFileTest, ReadsTaggedStatementsInFileOrder) {
  Script script = Load(
      "KESTRELVAN1987 DATA V1\n"
      "anything before the line is passed over\n"
      "SCRIPT: 3\n"
      "10 Message \"Hello there\" -NOWAIT\n"
      "20 GOTO 10\n"
      "END\n");
  ASSERT_NE(script, nullptr) << output_;
  // The size is the count given behind SCRIPT:, not the number of statements; here one of the
  // three slots stays empty.
  EXPECT_EQ(script->GetSize(), 3);
  EXPECT_EQ(Statements(script.get()),
            (std::vector<Statement>{{10, 6, {"Hello there", "-NOWAIT"}}, {20, 3, {"10"}}}));
  EXPECT_EQ(output_, "");
}

TEST_F(ScriptFileTest, JudgesEachLineByItsFirstWord) {
  Script script = Load(
      "SCRIPT:\n"
      "  8\n"  // the count may stand on a later line
      "\n"
      "# a comment\n"
      "#comment 10 NOOP\n"
      "hello 11 NOOP\n"
      "/* 12 NOOP\n"
      "13 NOOP\n"
      "END\n"
      "   */ 14 NOOP\n"
      "10abc NOOP a\n"
      "   30 M x  \n"
      "5 Test\n"
      "5 Test\n"  // tags need not be unique or ascending
      "70000 NOOP\n"
      "-1 NOOP\n"
      "*/ 15 NOOP\n");
  ASSERT_NE(script, nullptr) << output_;
  EXPECT_EQ(Statements(script.get()),
            (std::vector<Statement>{{10, 1, {"a"}},
                                    {30, 6, {"x"}},
                                    {5, 186, {}},
                                    {5, 186, {}},
                                    {65535, 1, {}}}));
  // 70000 names no line: it is left out with its message.
  EXPECT_EQ(output_, "ERROR (SCRIPT LOADER): Invalid line ID 70000\n");
}

TEST_F(ScriptFileTest, ArgumentsAreQuotedTextsOrBareWords) {
  Script script = Load(
      "SCRIPT: 9\n"
      "1 M \"a b\" c\n"
      "2 M \"\"\n"
      "3 M \"\" x\n"
      "4 M \"first\n"
      "second\" tail\n"
      "5 M a\"b\" \"c\"d\n"
      "6 M    spaced     out   \n"
      "7 M tab\tinside\n"
      "8 M \"unterminated\n");
  ASSERT_NE(script, nullptr) << output_;
  EXPECT_EQ(Statements(script.get()), (std::vector<Statement>{
                                          {1, 6, {"a b", "c"}},
                                          {2, 6, {"\""}},  // an empty pair of quotes gives one quote
                                          {3, 6, {"\"", "x"}},
                                          {4, 6, {"first\nsecond", "tail"}},
                                          {5, 6, {"a\"b\"", "c", "d"}},
                                          {6, 6, {"spaced", "out"}},
                                          {7, 6, {"tab\tinside"}},
                                          {8, 6, {"unterminated\n"}},
                                      }));
}

// Of the arguments a0 to a299, the first 256 are stored, so the last one kept is a255.
TEST_F(ScriptFileTest, KeepsTheFirst256Arguments) {
  std::string line = "1 M";
  for (int i = 0; i < 300; ++i) line += " a" + std::to_string(i);
  Script script = Load("SCRIPT: 2\n" + line + "\n2 NOOP next\n");
  ASSERT_NE(script, nullptr) << output_;
  std::vector<Statement> got = Statements(script.get());
  ASSERT_EQ(got.size(), 2u);
  ASSERT_EQ(got[0].args.size(), 256u);
  EXPECT_EQ(got[0].args.front(), "a0");
  EXPECT_EQ(got[0].args.back(), "a255");
  EXPECT_EQ(got[1], (Statement{2, 1, {"next"}}));  // the rest of the long line was skipped
}

// Both the bare word and the quoted text are cut to 4095 characters. The cut-off remainder must
// not turn into further arguments, which is why "end" is expected directly as the third one.
TEST_F(ScriptFileTest, OverlongTextsAreCutAndLoadingGoesOn) {
  std::string word(5000, 'w');
  std::string quoted(6000, 'q');
  Script script = Load("SCRIPT: 2\n1 M " + word + " \"" + quoted + "\" end\n2 NOOP\n");
  ASSERT_NE(script, nullptr) << output_;
  std::vector<Statement> got = Statements(script.get());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].args, (std::vector<std::string>{word.substr(0, 4095), quoted.substr(0, 4095), "end"}));
  EXPECT_EQ(got[1], (Statement{2, 1, {}}));

  // An overlong keyword is cut too, and so names no command.
  Script bad = Load("SCRIPT: 1\n1 " + std::string(5000, 'K') + "\n");
  EXPECT_EQ(bad, nullptr);
  // The console line itself is cut at its 511 characters.
  std::string message = "ERROR (SCRIPT LOADER): Invalid command \"" + std::string(4095, 'K') + "\"";
  // The message takes 40 characters up to and including the opening quote, so 471 of the K's are
  // printed and the closing quote is lost, while the newline still follows.
  EXPECT_EQ(output_, message.substr(0, 511) + "\n");
}

// A text whose load must give null, with the exact console output; an empty message stands for a
// failure that prints nothing.
struct FailCase {
  // Becomes part of the test's name, so it must be unique in the table and hold nothing but
  // letters, digits and underscores.
  const char* name;
  const char* text;
  const char* message;
};

// Shows a parameter by its name in test listings and failures instead of as raw bytes.
void PrintTo(const FailCase& c, std::ostream* out) { *out << c.name; }

// TEST_P needs a class that is both a test fixture and a source of parameters; this joins Load and
// output_ with the FailCase rows.
class ScriptFailTest : public ScriptFileTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ScriptFailTest, FailsTheWholeLoad) {
  Script script = Load(GetParam().text);
  EXPECT_EQ(script, nullptr);
  EXPECT_EQ(output_, GetParam().message);
}

// The number in "Too few lines" is the capacity, not the statements found: three lines under
// SCRIPT: 2 report 2. A tag without a keyword behind a space fails silently, and a tab does not
// count as that space. The %s%n row checks that a keyword is printed as it stands and not used as
// a format.
const FailCase kFailCases[] = {
    {"TooFewLines", "SCRIPT: 2\n1 NOOP\n2 NOOP\n3 NOOP\n", "ERROR (SCRIPT LOADER): Too few lines (2)\n"},
    {"InvalidCommand", "SCRIPT: 5\n1 NOOP\n2 Mesage \"hi\"\n", "ERROR (SCRIPT LOADER): Invalid command \"Mesage\"\n"},
    {"KeywordCaseMatters", "SCRIPT: 5\n1 goto 1\n", "ERROR (SCRIPT LOADER): Invalid command \"goto\"\n"},
    {"FormatInKeywordIsPrintedAsText", "SCRIPT: 5\n1 %s%n\n", "ERROR (SCRIPT LOADER): Invalid command \"%s%n\"\n"},
    {"TagOnly", "SCRIPT: 5\n1 NOOP\n10\n", ""},
    {"TagAndBlank", "SCRIPT: 5\n10 \n2 NOOP\n", ""},
    {"TabAfterTag", "SCRIPT: 5\n10\tNOOP\n", ""},
    {"TagAtEndOfFile", "SCRIPT: 5\n10", ""},
    {"NoCount", "SCRIPT:\nx\n", ""},
    {"NegativeCount", "SCRIPT: -1\n", "ERROR (SCRIPT LOADER): SCRIPT: count -1 is below 0\n"},
    {"NoScriptLine", "10 NOOP\n", ""},
    {"ZeroCapacity", "SCRIPT: 0\n1 NOOP\n", "ERROR (SCRIPT LOADER): Too few lines (0)\n"},
};

// The lambda takes the test's suffix from the row, giving names that end in
// FailsTheWholeLoad/TooFewLines rather than in an index.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFailTest, ::testing::ValuesIn(kFailCases),
                         [](const ::testing::TestParamInfo<FailCase>& info) { return info.param.name; });

// A null path is treated like an absent file, and FreeScript takes null and reports 0.
TEST_F(ScriptFileTest, MissingFileGivesNullSilently) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LoadScriptFile("DATA1\\nothing.dat", 1), nullptr);
  EXPECT_EQ(LoadScriptFile(nullptr, 1), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(FreeScript(nullptr), 0);
}

// ParseScript can be used on a script inside a larger file: it stops right behind END, so the
// caller can read on from there.
TEST_F(ScriptFileTest, EndStopsTheScriptAndLeavesTheFileBehindIt) {
  Write("embedded.dat", "SCRIPT: 4\n1 NOOP\nEND rest\n2 NOOP\n");
  CTextCursor file;
  ASSERT_EQ(file.OpenText("embedded.dat"), 1);
  // ParseScript begins at the count, so the cursor has to be moved past the SCRIPT: word first.
  ASSERT_EQ(FindKeyword(&file, "SCRIPT:"), 1);
  Script script(ParseScript(&file, 1));
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(Statements(script.get()), (std::vector<Statement>{{1, 1, {}}}));
  std::string_view rest;
  // The leading space shows that nothing behind END was consumed.
  ASSERT_EQ(file.TakeLine(&rest), 1);
  EXPECT_EQ(rest, " rest");
}

// The two numbers choose the directory and the file: 3 and 12 lead to DATA3/script12.dat.
TEST_F(ScriptFileTest, NumberedScriptsComeFromTheDataSet) {
  Write("DATA3/script12.dat", "SCRIPT: 1\n7 PING\n");
  ::testing::internal::CaptureStdout();
  Script script(LoadNumberedScript(3, 12));
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(Statements(script.get()), (std::vector<Statement>{{7, 22, {}}}));
}

// END inside plain.inc ends that include alone: tag 9 is not read, yet the main script goes on
// with tag 2. For own.inc, -SCRIPT makes the loader look for the file's own SCRIPT: line, and the
// words before it are passed over.
TEST_F(ScriptFileTest, IncludedStatementsStandWhereTheIncludeStood) {
  Write("DATA1/plain.inc", "3 NOOP p\n# comment\nEND\n9 NOOP never\n");
  Write("DATA1/own.inc", "header words\nSCRIPT: 1 5 NOOP same-line\n");
  Script script = Load(
      "SCRIPT: 4\n"
      "1 NOOP\n"
      "INCLUDE: plain.inc\n"
      "2 NOOP\n"
      "INCLUDE: own.inc -SCRIPT\n"
      "4 NOOP\n");
  ASSERT_NE(script, nullptr) << output_;
  // The main count of 4 grows by the 1 that own.inc declares; plain.inc was read without -SCRIPT
  // and adds no room.
  EXPECT_EQ(script->GetSize(), 5);
  // The -SCRIPT file's first statement stands on its count's line.
  EXPECT_EQ(Statements(script.get()), (std::vector<Statement>{{1, 1, {}},
                                                              {3, 1, {"p"}},
                                                              {2, 1, {}},
                                                              {5, 1, {"same-line"}},
                                                              {4, 1, {}}}));
}

TEST_F(ScriptFileTest, OwnIncludeCountMakesRoom) {
  Write("DATA1/one.inc", "SCRIPT: 1\n3 NOOP\n");
  // Two own lines fill the count of 2, and the included count of 1 raises the capacity to 3, so
  // the third statement fits.
  Script fits = Load("SCRIPT: 2\n1 NOOP\n2 NOOP\nINCLUDE: one.inc -SCRIPT\n");
  ASSERT_NE(fits, nullptr) << output_;
  EXPECT_EQ(Statements(fits.get()).size(), 3u);

  // Without the option the included statements count against the script's
  // own lines, and its SCRIPT: line is a line like any other.
  Script full = Load("SCRIPT: 2\n1 NOOP\n2 NOOP\nINCLUDE: one.inc\n");
  EXPECT_EQ(full, nullptr);
  EXPECT_EQ(output_, "ERROR (SCRIPT LOADER): Too few lines (2)\n");
}

TEST_F(ScriptFileTest, IncludesStayInsideTheDataSet) {
  // This file exists and would parse, so a refusal below comes from the name and not from a
  // missing or bad file.
  Write("outside.inc", "3 NOOP\n");
  Write("DATA1/sub/inner.inc", "3 NOOP\n");
  for (const char* name : {"..\\outside.inc", "../outside.inc", "sub\\..\\..\\outside.inc", "\\outside.inc"}) {
    SCOPED_TRACE(name);
    Script script = Load(std::string("SCRIPT: 9\n1 NOOP\nINCLUDE: ") + name + "\n2 NOOP\n");
    EXPECT_EQ(script, nullptr);
    EXPECT_EQ(output_, std::string("ERROR (SCRIPT LOADER): Invalid include name: ") + name + "\n");
  }
  // A backslash path that goes down into a subdirectory stays allowed.
  Script inner = Load("SCRIPT: 9\n1 NOOP\nINCLUDE: sub\\inner.inc\n2 NOOP\n");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(Statements(inner.get()).size(), 3u);
}

// Each include stands between two good statements, and its failure still gives null for the whole
// script. Includes go one level deep. A count of 0 in a -SCRIPT include has its own message,
// unlike a 0 in the main script, which is reported as too few lines.
TEST_F(ScriptFileTest, FailedIncludeFailsTheWholeLoad) {
  Write("DATA1/nested.inc", "3 NOOP\nINCLUDE: other.inc\n");
  Write("DATA1/noscript.inc", "3 NOOP\n");
  Write("DATA1/zero.inc", "SCRIPT: 0\n3 NOOP\n");
  Write("DATA1/broken.inc", "3 NOOP\n4 Nope\n");
  struct Case {
    const char* include;
    std::string message;
  } cases[] = {
      {"INCLUDE: nested.inc", "ERROR (SCRIPT LOADER): Cannot include from an include\n"},
      {"INCLUDE:", "ERROR (SCRIPT LOADER): Include filename missing\n"},
      {"INCLUDE:    ", "ERROR (SCRIPT LOADER): Include filename missing\n"},
      {"INCLUDE: gone.inc", "ERROR (SCRIPT LOADER): Could not open include file DATA1\\gone.inc\n"},
      {"INCLUDE: noscript.inc -SCRIPT",
       "ERROR (SCRIPT LOADER): SCRIPT command missing in include file DATA1\\noscript.inc\n"},
      {"INCLUDE: zero.inc -SCRIPT",
       "ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file DATA1\\zero.inc\n"},
      {"INCLUDE: broken.inc", "ERROR (SCRIPT LOADER): Invalid command \"Nope\"\n"},
  };
  for (const Case& c : cases) {
    Script script = Load(std::string("SCRIPT: 9\n1 NOOP a b\n") + c.include + "\n2 NOOP\n");
    EXPECT_EQ(script, nullptr) << c.include;
    EXPECT_EQ(output_, c.message) << c.include;
  }
}

// An include that names a FIFO in the data set, or a link out of it (to a
// device, a file or a directory outside), is refused: the load neither waits
// for a writer nor reads without end nor reads what lies outside.
TEST_F(ScriptFileTest, AnIncludeThatIsNoFileFailsTheLoad) {
  Write("DATA1/plain.inc", "3 NOOP\n");
  Write("outside/other.inc", "3 NOOP\n");
  // Opening a FIFO for reading normally blocks until a writer opens it, and no writer comes here.
  ASSERT_EQ(mkfifo("DATA1/fifo.inc", 0600), 0);
  // Reads from /dev/zero never reach an end, so a loader that followed this link would not finish.
  std::filesystem::create_symlink("/dev/zero", "DATA1/zero.inc");
  // The link targets are made absolute because a relative one would be resolved from DATA1, where
  // the link stands.
  std::filesystem::create_symlink(std::filesystem::absolute("outside/other.inc"), "DATA1/out.inc");
  std::filesystem::create_directory_symlink(std::filesystem::absolute("outside"), "DATA1/outdir");
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"fifo.inc", "ERROR (SCRIPT LOADER): Could not open include file DATA1\\fifo.inc\n"},
      {"zero.inc",
       "ERROR (DataSetFilePath): DATA1\\zero.inc lies outside DATA1, not read\n"
       "ERROR (SCRIPT LOADER): Invalid include name: zero.inc\n"},
      {"out.inc",
       "ERROR (DataSetFilePath): DATA1\\out.inc lies outside DATA1, not read\n"
       "ERROR (SCRIPT LOADER): Invalid include name: out.inc\n"},
      {"outdir\\other.inc",
       "ERROR (DataSetFilePath): DATA1\\outdir\\other.inc lies outside DATA1, not read\n"
       "ERROR (SCRIPT LOADER): Invalid include name: outdir\\other.inc\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In a child, so that an open or a read that waits ends there.
    const int outcome = RunInChildWithin(5, [&] {
      Script script = Load(std::string("SCRIPT: 9\n1 NOOP\nINCLUDE: ") + c.name + "\n2 NOOP\n");
      // The child reports through its return value, as changes to output_ made there do not reach
      // the parent; 2 means that the load gave null and also printed the expected text.
      return !script && output_ == c.expected ? 2 : 0;
    });
    EXPECT_EQ(outcome, 2);
  }
  // The refused load must leave the FIFO in place.
  EXPECT_TRUE(std::filesystem::is_fifo("DATA1/fifo.inc"));
}

}  // namespace
