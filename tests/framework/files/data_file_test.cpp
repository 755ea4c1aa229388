/*
 * Pins how CDataFile splits a text into lines headed by a keyword, with comments, blocks, includes
 * and list sizes. Many tests go through Read, a small loader that notes every keyword and value in
 * one string, so a whole file is compared at once. The order of calls is NextKeyword, then the
 * value readers, then SkipLine, until NextKeyword returns null. An include puts another file in
 * front, and the including one goes on after it. A final line end outside a block gives one empty
 * keyword, seen as "[]" in the expected strings.
 */
#include "framework/files/data_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"

namespace {

// A loader of the usual kind: each keyword of its table takes one value; the
// result lists "[keyword]value" for every keyword met, "-" for a missing value.
std::string Read(CDataFile& file) {
  std::string out;
  while (const char* keyword = file.NextKeyword()) {
    // With a std::string the comparisons below compare text; on the bare pointer they would
    // compare addresses.
    std::string key = keyword;
    out += "[" + key + "]";
    if (key == "INT:") {
      int value;
      out += file.ReadInt(&value) ? std::to_string(value) : "-";
    } else if (key == "SHORT:") {
      int16_t value;
      out += file.ReadShort(&value) ? std::to_string(value) : "-";
    } else if (key == "USHORT:") {
      uint16_t value;
      out += file.ReadUShort(&value) ? std::to_string(value) : "-";
    } else if (key == "BYTE:") {
      uint8_t value;
      out += file.ReadByte(&value) ? std::to_string(value) : "-";
    } else if (key == "WORD:" || key == "TOKEN:" || key == "LINE:") {
      // ReadArg wants a space before the word, ReadToken takes the word without one, and ReadLine
      // returns the rest of the line with its leading blank.
      const char* text = key == "WORD:" ? file.ReadArg() : key == "TOKEN:" ? file.ReadToken() : file.ReadLine();
      out += text ? text : "-";
    } else if (key == "NAME:") {
      char* text = AllocStringOrNull(file.ReadArg());
      out += text ? text : "<null>";
      free(text);
    } else if (key == "QUOTE:") {
      // The quoted string is read from the cursor under the CDataFile, so both move through the
      // same text and SkipLine goes on from there.
      char* text = ReadQuotedString(file.GetFile());
      out += text ? text : "<null>";
      free(text);
    } else if (key == "INCLUDE:") {
      const char* name = file.ReadArg();
      std::string included = name ? name : "";
      // The line must be finished before the include: once Include succeeds, reading goes on in
      // the included file, and a SkipLine would lose that file's first line. The continue below
      // avoids the common SkipLine for the same reason.
      file.SkipLine();
      out += file.Include(included.c_str()) ? "ok" : "refused";
      continue;
    }
    // Drops what the value reader left, such as "beta" in "WORD: alpha beta", which would
    // otherwise be taken for the next keyword.
    file.SkipLine();
  }
  return out;
}

// "<no file>" cannot be mistaken for a result of Read, which is either empty or starts with a
// bracket.
std::string Load(const char* path) {
  CDataFile file;
  if (!file.Open(path)) return "<no file>";
  return Read(file);
}

// The size is passed along, so zero bytes inside the text do not end it.
std::string LoadFromMemory(const std::string& bytes) {
  CDataFile file;
  if (!file.OpenMemory(bytes.data(), bytes.size())) return "<no file>";
  return Read(file);
}

class DataFileTest : public DataFileDirTest {};

TEST_F(DataFileTest, ALineCutByAZeroByteKeepsNoLineEndCr) {
  // The zero byte ends what is read of its line, and the CR in front of it is then dropped as if
  // it stood before the line end. Reading resumes on the next line.
  const char bytes[] = "LINE: name\r\0junk\nWORD: w\r\0x\nINT: 1\n";
  // The length is given because the text holds zero bytes; the 1 taken off is the literal's own
  // closing zero.
  Write("zero.dat", std::string(bytes, sizeof bytes - 1));
  EXPECT_EQ(Load("zero.dat"), "[LINE:] name[WORD:]w[INT:]1[]");
}

// A file's text and the string that Read must build from it; the name is shown when a case fails.
struct KeywordCase {
  const char* name;
  const char* text;
  const char* expected;
};

const KeywordCase kKeywordCases[] = {
    {"values", "INT: -12\nSHORT: -5\nUSHORT: 65535\nBYTE: 300\n",
     "[INT:]-12[SHORT:]-5[USHORT:]65535[BYTE:]44[]"},
    // Numbers are read whole and held at their field's edges, never wrapped.
    {"numbers at their field's edges",
     "INT: 2147483647\nINT: -2147483648\nSHORT: 32767\nSHORT: -32768\nUSHORT: 65535\nUSHORT: 0\n",
     "[INT:]2147483647[INT:]-2147483648[SHORT:]32767[SHORT:]-32768[USHORT:]65535[USHORT:]0[]"},
    {"numbers one past their field's edges",
     "INT: 2147483648\nINT: -2147483649\nSHORT: 32768\nSHORT: -32769\nUSHORT: 65536\nUSHORT: -1\n",
     "[INT:]2147483647[INT:]-2147483648[SHORT:]32767[SHORT:]-32768[USHORT:]65535[USHORT:]0[]"},
    {"numbers far past 64 bits", "INT: 99999999999999999999999\nSHORT: -99999999999999999999999\n"
     "USHORT: 18446744073709551616\nINT: 7\n",
     "[INT:]2147483647[SHORT:]-32768[USHORT:]65535[INT:]7[]"},
    // A byte keeps the low byte of the whole value: 70000 is 0x11170, -1 is all ones.
    {"bytes keep the low byte", "BYTE: 255\nBYTE: 256\nBYTE: 70000\nBYTE: -1\nBYTE: 99999999999999999999\n",
     "[BYTE:]255[BYTE:]0[BYTE:]112[BYTE:]255[BYTE:]255[]"},
    {"a sign without digits is no number", "INT: - 5\nINT: +\nINT: +9\n", "[INT:]-[INT:]-[INT:]9[]"},
    {"a missing number comes from the next line", "INT:\n 7 rest\nWORD: x\n", "[INT:]7[WORD:]x[]"},
    {"comment lines", "# a comment\nINT: 1\n   #indented INT: 9\n#\nINT: 2\n", "[INT:]1[INT:]2[]"},
    {"a comment block", "INT: 1\n/* opens\nINT: 9\n  */ closes, rest ignored\nINT: 2\n", "[INT:]1[INT:]2[]"},
    {"only first tokens open blocks", "INT: 1 /*\n/*x\nINT: 2\n", "[INT:]1[/*x][INT:]2[]"},
    {"a closing token outside a block is a keyword", "*/\nINT: 3\n", "[*/][INT:]3[]"},
    {"only first tokens close blocks", "/*\nINT: 9 */\n*/\nINT: 4\n", "[INT:]4[]"},
    {"the header line", "KESTRELVAN1987 DATA V1\nINT: 5\n", "[INT:]5[]"},
    {"nothing but header, comment and block", "KESTRELVAN1987 DATA V1\n# c\n/*\nx\n*/\n", "[]"},
    {"an unclosed block runs to the end", "INT: 1\n/*\nINT: 2\n", "[INT:]1"},
    {"empty lines and tabs", "\n\n\tINT:\t8\n\n", "[INT:]8[]"},
    {"no final line end", "INT: 1\nINT: 2", "[INT:]1[INT:]2"},
    {"keywords are case-sensitive", "int: 1\nINT: 2\n", "[int:][INT:]2[]"},
    {"words", "WORD: alpha beta\nWORD:   spaced\nWORD:\nWORD:\ttab\n",
     "[WORD:]alpha[WORD:]spaced[WORD:]-[WORD:]-[]"},
    {"a tab is part of a word", "WORD: a\tb c\n", "[WORD:]a\tb[]"},
    {"tokens need no blank", "TOKEN:\tword\nTOKEN:   two words\nTOKEN:\n", "[TOKEN:]\tword[TOKEN:]two[TOKEN:]-[]"},
    {"rest of line", "LINE: the rest\nLINE:\nLINE:\tx\n", "[LINE:] the rest[LINE:]-[LINE:]\tx[]"},
    {"<NULL> as a word", "NAME: <NULL>\nNAME: Bob\n", "[NAME:]<null>[NAME:]Bob[]"},
    {"quoted strings", "QUOTE: \"two words\"\nQUOTE: \"<NULL>\"\nQUOTE: \"\"\nQUOTE: bare\nQUOTE:\t\"x\"\n",
     "[QUOTE:]two words[QUOTE:]<null>[QUOTE:]<null>[QUOTE:]<null>[QUOTE:]<null>[]"},
};

TEST_F(DataFileTest, KeywordsAndValues) {
  for (const KeywordCase& c : kKeywordCases) {
    Write("case.dat", c.text);
    EXPECT_EQ(Load("case.dat"), c.expected) << c.name;
  }
}

// A reader given its file in memory reads exactly what it would read from
// the file: the same line-end rule, comments, blocks and zero bytes.
TEST_F(DataFileTest, BytesInMemoryReadAsTheFile) {
  // The 24 is the full length of the last text. Without it the string would stop at the zero byte,
  // after 11 characters.
  std::vector<std::string> inputs = {"", "INT: 1\r\r\nWORD: w\r", "LINE: a\rb\r\n\r\r", "WORD: x\r\r",
                                     std::string("LINE: name\r\0junk\nINT: 2\n", 24)};
  for (const KeywordCase& c : kKeywordCases) inputs.push_back(c.text);
  for (const std::string& bytes : inputs) {
    Write("same.dat", bytes);
    // The file on disk is the reference here, so inputs with stray CRs need no expected string of
    // their own.
    EXPECT_EQ(LoadFromMemory(bytes), Load("same.dat")) << bytes;
  }
}

// Line ends do not change what is read: CRLF and a missing final line end
// give the same values (the final empty keyword marks only a trailing line end).
TEST_F(DataFileTest, LineEndsGiveTheSameValues) {
  // The header, the comment and the block must leave no trace in the result; the other three lines
  // cover a number, a text and a word.
  const std::string lines[] = {"KESTRELVAN1987 DATA V1", "# comment", "INT: 42", "/*", "INT: 0", "*/",
                               "LINE: rest of line",     "QUOTE: \"q\"", "WORD: w"};
  std::string lf, crlf;
  for (const std::string& line : lines) {
    lf += line + "\n";
    crlf += line + "\r\n";
  }
  Write("lf.dat", lf);
  Write("crlf.dat", crlf);
  Write("open.dat", lf.substr(0, lf.size() - 1));
  // Two characters come off here, since cutting the LF alone would leave a CR at the end.
  Write("crlf-open.dat", crlf.substr(0, crlf.size() - 2));
  const std::string expected = "[INT:]42[LINE:] rest of line[QUOTE:]q[WORD:]w";
  EXPECT_EQ(Load("lf.dat"), expected + "[]");
  EXPECT_EQ(Load("crlf.dat"), expected + "[]");
  EXPECT_EQ(Load("open.dat"), expected);
  EXPECT_EQ(Load("crlf-open.dat"), expected);
}

TEST_F(DataFileTest, DataSetIncludesStayInsideTheDataSet) {
  Write("secret.dat", "INT: 666\n");
  Write("DATA1/main.dat", "INT: 1\n");
  Write("DATA1/sub/inner.dat", "INT: 7\n");
  // Links out of the data set, to the file or to its directory.
  std::filesystem::create_symlink(std::filesystem::absolute("secret.dat"), "DATA1/link.dat");
  // The targets are absolute because a relative one would be resolved from the link's own
  // directory, DATA1, and not from the current one.
  std::filesystem::create_directory_symlink(std::filesystem::absolute("."), "DATA1/up");
  // Three names climb out with "..", two are empty or null, and two lead out through the links.
  // The last two contain no "..", so they can be refused only once the link is followed.
  const char* const names[] = {"..\\secret.dat", "sub\\..\\..\\secret.dat", "sub/../../secret.dat", "", nullptr,
                               "link.dat", "up\\secret.dat"};
  for (const char* name : names) {
    SCOPED_TRACE(name ? name : "<null>");
    CDataFile file;
    // A new reader for each name, so that the keyword read after the refusal is the first one of
    // main.dat.
    ASSERT_EQ(file.Open("DATA1\\main.dat"), 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(file.IncludeFromDataSet(1, name), 0);
    const std::string shown = name ? name : "";
    // Only the two link names get the extra line about lying outside; names with "..", the empty
    // one and null get just the message from Include.
    const std::string reason = shown.find("..") == std::string::npos && !shown.empty()
                                   ? "ERROR (DataSetFilePath): DATA1\\" + shown + " lies outside DATA1, not read\n"
                                   : "";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), reason + "ERROR (Include): Invalid include name: " + shown + "\n");
    ASSERT_STREQ(file.NextKeyword(), "INT:");  // reading goes on in the including file
    int value = 0;
    EXPECT_EQ(file.ReadInt(&value), 1);
    EXPECT_EQ(value, 1);
  }
  CDataFile file;
  ASSERT_EQ(file.Open("DATA1\\main.dat"), 1);
  // A name inside the data set is accepted, subdirectory included. Nothing has been read from
  // main.dat yet, so the 7 below can come only from the included file.
  ASSERT_EQ(file.IncludeFromDataSet(1, "sub\\inner.dat"), 1);
  ASSERT_STREQ(file.NextKeyword(), "INT:");
  int value = 0;
  EXPECT_EQ(file.ReadInt(&value), 1);
  EXPECT_EQ(value, 7);
}

TEST_F(DataFileTest, IncludeReadsInPlaceOneLevelDeep) {
  Write("main.dat", "INT: 1\nINCLUDE: inc.dat\nINT: 2\n");
  Write("inc.dat", "INT: 10\nINCLUDE: inc2.dat\nINT: 11\n");
  Write("inc2.dat", "INT: 99\n");
  // The include inside inc.dat is refused, yet inc.dat is read on to its end. The "[]" in the
  // middle is its final line end, and then main.dat goes on with INT: 2.
  EXPECT_EQ(Load("main.dat"), "[INT:]1[INCLUDE:]ok[INT:]10[INCLUDE:]refused[INT:]11[][INT:]2[]");

  Write("missing.dat", "INCLUDE: nowhere.dat\nINT: 3");
  // A file that cannot be opened leaves the including file where it was.
  EXPECT_EQ(Load("missing.dat"), "[INCLUDE:]refused[INT:]3");

  // The included file's last line without a line end.
  Write("main2.dat", "INCLUDE: inc3.dat\nINT: 2");
  Write("inc3.dat", "INT: 1");
  // No "[]" between the two values: the included file has no final line end.
  EXPECT_EQ(Load("main2.dat"), "[INCLUDE:]ok[INT:]1[INT:]2");

  // A comment block left open in the included file ends with it.
  Write("main3.dat", "INCLUDE: inc4.dat\nINT: 2\n");
  Write("inc4.dat", "/*\nINT: 1\n");
  // If the block stayed open past the included file, INT: 2 would be lost as well.
  EXPECT_EQ(Load("main3.dat"), "[INCLUDE:]ok[INT:]2[]");
}

// The place a reader names for a line it passes over: the file being read
// (the included one inside an include, the including one after it) and the
// line of the keyword just read, comment lines and the header counted.
TEST_F(DataFileTest, WhereNamesTheFileAndLineOfTheKeyword) {
  Write("DATA2/main.dat", "KESTRELVAN1987 DATA V1\n\n# a comment\nINT: 1\nINCLUDE: inc.dat\nBOGUS: 3\n");
  Write("DATA2/inc.dat", "\nTYPO: 2\n");
  CDataFile file;
  ASSERT_EQ(file.Open("DATA2\\main.dat"), 1);
  ASSERT_STREQ(file.NextKeyword(), "INT:");
  EXPECT_EQ(file.Where(), "DATA2/main.dat line 4");
  file.SkipLine();
  ASSERT_STREQ(file.NextKeyword(), "INCLUDE:");
  file.SkipLine();
  ASSERT_EQ(file.IncludeFromDataSet(2, "inc.dat"), 1);
  ASSERT_STREQ(file.NextKeyword(), "TYPO:");
  // The included file has its own count, and its empty first line is part of it.
  EXPECT_EQ(file.Where(), "DATA2/inc.dat line 2");
  ::testing::internal::CaptureStderr();
  file.NotePassedOver("TYPO:");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tarquell: DATA2/inc.dat line 2: TYPO: passed over\n");
  file.SkipLine();
  ASSERT_STREQ(file.NextKeyword(), "");  // the included file's end
  ASSERT_STREQ(file.NextKeyword(), "BOGUS:");
  // The including file's count was kept during the include and goes on from 5 to 6.
  EXPECT_EQ(file.Where(), "DATA2/main.dat line 6");
  // Opening again on the same reader replaces the file it held. The text is 10 bytes long, and
  // since it has no path, Where calls it "(text)".
  ASSERT_EQ(file.OpenMemory("A: 1\nB: 2\n", 10), 1);
  // No keyword has been read yet, so this passes over the whole first line.
  file.SkipLine();
  ASSERT_STREQ(file.NextKeyword(), "B:");
  EXPECT_EQ(file.Where(), "(text) line 2");
}

TEST_F(DataFileTest, IncludeFromTheDataSetDirectory) {
  Write("DATA3/part.dat", "INT: 5\n");
  Write("main.dat", "INT: 1\n");
  CDataFile file;
  ASSERT_EQ(file.Open("main.dat"), 1);
  ASSERT_STREQ(file.NextKeyword(), "INT:");
  file.SkipLine();
  // The name is looked up in DATA3, although the including file lies outside it.
  ASSERT_EQ(file.IncludeFromDataSet(3, "part.dat"), 1);
  EXPECT_STREQ(file.NextKeyword(), "INT:");
  int value = 0;
  EXPECT_EQ(file.ReadInt(&value), 1);
  EXPECT_EQ(value, 5);
  // The first included file is still being read, and a second level is refused.
  EXPECT_EQ(file.IncludeFromDataSet(3, "part.dat"), 0);
  file.Close();
  ASSERT_EQ(file.Open("main.dat"), 1);
  EXPECT_EQ(file.IncludeFromDataSet(3, std::string(2000, 'p').c_str()), 0);  // no such file, no overflow
  // The failed include has not moved the reader, so this is the first keyword of main.dat.
  EXPECT_STREQ(file.NextKeyword(), "INT:");
  EXPECT_EQ(file.Close(), 1);
  // Closing twice is allowed; the 0 says that nothing was open.
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(file.NextKeyword(), nullptr);
}

TEST_F(DataFileTest, OpenFailsForMissingOrEmptyPaths) {
  CDataFile file;
  EXPECT_EQ(file.Open("absent.dat"), 0);
  EXPECT_EQ(file.Open(""), 0);
  EXPECT_EQ(file.Open(nullptr), 0);
  // A reader without a file can still be called: the readers return null, Include returns 0 and
  // IsEOF is not 0, so a loader's loop ends at once.
  EXPECT_EQ(file.GetFile(), nullptr);
  EXPECT_NE(file.IsEOF(), 0);
  EXPECT_EQ(file.NextKeyword(), nullptr);
  EXPECT_EQ(file.ReadLine(), nullptr);
  EXPECT_EQ(file.Include("x.dat"), 0);
}

TEST_F(DataFileTest, PathsUseBackslashesAndAnyCase) {
  Write("Data1/Objs.dat", "INT: 6\n");
  // Both the separator and the case differ from the path written above, and the file must still be
  // found where file names are case-sensitive.
  EXPECT_EQ(Load("DATA1\\objs.DAT"), "[INT:]6[]");
}

TEST_F(DataFileTest, ListsAreSizedFromTheListLine) {
  // The LIST: lines in the comment and in the block do not count, and NAME: is passed over on the
  // way, so the first size is 3.
  Write("list.dat", "# LIST: 9\n/*\nLIST: 8\n*/\nNAME: x\nLIST: 3\nLIST: 5\n");
  CDataFile file;
  ASSERT_EQ(file.Open("list.dat"), 1);
  std::unique_ptr<CVPIList> ilist = file.ReadIList();
  ASSERT_NE(ilist, nullptr);
  EXPECT_EQ(ilist->GetSize(), 3);
  // The address of file only serves as some pointer to store and get back; the list does not use
  // what it points to.
  EXPECT_EQ(ilist->AddNext(1, &file), 1);
  EXPECT_EQ(ilist->GetAt(0), &file);
  std::unique_ptr<CVPList> list = file.ReadVPList(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSize(), 5);
  EXPECT_EQ(file.ReadVPList(0), nullptr);  // no further LIST: line

  Write("list2.dat", "LIST: 4\nLIST: 2\nLIST: x\nLIST: -1\n");
  ASSERT_EQ(file.Open("list2.dat"), 1);
  ASSERT_EQ(file.FindList(), 1);
  // The 1 says that FindList has already read the LIST: word, so only the count is taken. With a
  // new search the size would be 2, from the next line.
  list = file.ReadVPList(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSize(), 4);
  CVPList into;
  EXPECT_EQ(file.ReadVPListIntoChecked(&into), 1);
  EXPECT_EQ(into.GetSize(), 2);
  EXPECT_EQ(file.ReadVPListIntoChecked(&into), 0);  // no count
  EXPECT_EQ(file.ReadIList(), nullptr);             // a negative count
  // With no list to fill the call reports 1, even though the LIST: lines are used up; the same
  // call with a list gives 0.
  EXPECT_EQ(file.ReadVPListIntoChecked(nullptr), 1);
  EXPECT_EQ(file.ReadVPListIntoChecked(&into), 0);  // no LIST: left
  // The unchecked form returns 1 although nothing was found, and the list keeps the size of its
  // last good read.
  EXPECT_EQ(file.ReadVPListInto(&into), 1);
  EXPECT_EQ(into.GetSize(), 2);
}

// Overlong input is cut to the buffers and reading goes on behind it.
TEST_F(DataFileTest, OverlongKeywordsAndValuesAreCut) {
  const std::string longWord(5000, 'k');
  // Each overlong word has something readable behind it, to show that the part that did not fit is
  // dropped and not read as the next value.
  Write("long.dat", longWord + " 7\nINT: 8\nWORD: " + longWord + " 9\nLINE: " + longWord + "\nINT: 10\n");
  CDataFile file;
  ASSERT_EQ(file.Open("long.dat"), 1);
  const char* keyword = file.NextKeyword();
  ASSERT_NE(keyword, nullptr);
  // Keywords have a buffer size of their own, apart from the one for texts; in both the last place
  // is for the closing zero.
  EXPECT_EQ(std::string(keyword), longWord.substr(0, kDataFileTokenSize - 1));
  int value = 0;
  EXPECT_EQ(file.ReadInt(&value), 1);
  EXPECT_EQ(value, 7);
  file.SkipLine();
  EXPECT_STREQ(file.NextKeyword(), "INT:");
  file.SkipLine();

  EXPECT_STREQ(file.NextKeyword(), "WORD:");
  const char* word = file.ReadArg();
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(std::string(word), longWord.substr(0, kDataFileTextSize - 1));
  EXPECT_EQ(file.ReadInt(&value), 1);
  EXPECT_EQ(value, 9);
  file.SkipLine();

  EXPECT_STREQ(file.NextKeyword(), "LINE:");
  const char* line = file.ReadLine();
  ASSERT_NE(line, nullptr);
  // The blank after the keyword belongs to the line's text and takes up one place, so one k fewer
  // fits than in the word above.
  EXPECT_EQ(std::string(line), (" " + longWord).substr(0, kDataFileTextSize - 1));
  file.SkipLine();
  EXPECT_STREQ(file.NextKeyword(), "INT:");
  EXPECT_EQ(file.ReadInt(&value), 1);
  EXPECT_EQ(value, 10);
}

}  // namespace
