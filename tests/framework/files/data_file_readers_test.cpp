/*
 * Checks the free functions that read from a text cursor: arrays headed by their count, quoted
 * strings, single words and bytes, and the searches for a keyword or a named section. Open turns a
 * text into a cursor, and successive calls go on where the last one stopped, so what a reader
 * leaves unread is tested as well as what it returns. The caller owns the results: arrays go back
 * with delete[], allocated strings with free.
 */
#include "framework/files/data_file_readers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "framework/utilities/utilities.h"

namespace {

using DataFileReadersTest = OpenedDataFileTest;

// Widens the entries to int, so that byte and word arrays compare with the same kind of vector and
// print as numbers. A null array gives an empty vector whatever the count; otherwise count must
// not exceed the entries allocated.
template <class T>
std::vector<int> Values(const T* array, int count) {
  return array ? std::vector<int>(array, array + count) : std::vector<int>{};
}

// One line of text and what ReadSizedWordArray must make of it. A refused line has result 0, count
// 0 and no values.
struct SizedCase {
  const char* line;
  int result;
  int count;  // the declared count handed out
  std::vector<int> values;
};

TEST_F(DataFileReadersTest, SizedWordArrays) {
  // The limit passed below is 5 and is itself refused, so 4 is the largest count that works.
  // Entries above 65535 are held there, while one that is no number, like the x, leaves its place
  // at 0.
  const SizedCase cases[] = {
      {"3 10 20\n", 1, 3, {10, 20, 0}},  // entries not given are 0
      {"2 1 2 3\n", 1, 2, {1, 2}},       // too many: the first two kept
      {"4 65535 -1 70000 x\n", 1, 4, {65535, 65535, 65535, 0}},  // -1 keeps its bits; 70000 is held, not wrapped
      {"3 65536 -99999999999999999999 99999999999999999999\n", 1, 3, {65535, 0, 65535}},
      {"1\n", 1, 1, {0}},
      {"4 1\t2 3\n", 1, 4, {1, 3, 0, 0}},  // "1\t2" is one word
      {"5 1\n", 0, 0, {}},                 // the count must be below the limit
      {"32767 1\n", 0, 0, {}},             // the largest count, far above the limit
      {"65539 1\n", 0, 0, {}},             // held at 32767, not wrapped to 3
      {"-65535 1\n", 0, 0, {}},            // held at -32768, not wrapped to 1
      {"0\n", 0, 0, {}},
      {"-3 1\n", 0, 0, {}},
      {"x\n", 0, 0, {}},
      {"", 0, 0, {}},
  };
  for (const SizedCase& c : cases) {
    CTextCursor* file = Open(c.line);
    ASSERT_NE(file, nullptr);
    uint16_t* array = nullptr;
    // No case expects -7, so a refusal has to set the count to 0 and cannot just leave it alone.
    int16_t count = -7;
    EXPECT_EQ(ReadSizedWordArray(file, &array, &count, 5), c.result) << c.line;
    EXPECT_EQ(count, c.count) << c.line;
    EXPECT_EQ(Values(array, count), c.values) << c.line;
    // After a refusal array is still null, and delete[] accepts that.
    delete[] array;
  }
}

TEST_F(DataFileReadersTest, SizedByteArraysKeepTheLowByte) {
  // 258 is 0x102, so its low byte is 2; -1 has all bits set and gives 255.
  CTextCursor* file = Open("4 1 258 -1 99999999999999999999\n");
  uint8_t* array = nullptr;
  int16_t count = 0;
  ASSERT_EQ(ReadSizedByteArray(file, &array, &count, 100), 1);
  // The last is read whole and held at the 64-bit edge before its low byte is taken.
  EXPECT_EQ(Values(array, count), (std::vector<int>{1, 2, 255, 255}));
  delete[] array;
}

TEST_F(DataFileReadersTest, MissingParametersAreNotWrittenThrough) {
  CTextCursor* file = Open("2 1 2\n");
  int16_t count = 9;
  uint16_t* words = nullptr;
  uint8_t* bytes = nullptr;
  EXPECT_EQ(ReadSizedWordArray(file, nullptr, &count, 5), 0);
  EXPECT_EQ(ReadSizedWordArray(nullptr, &words, &count, 5), 0);
  EXPECT_EQ(ReadSizedByteArray(file, &bytes, nullptr, 5), 0);
  // The first two calls had a valid count pointer and still must not touch it, because the
  // parameters are checked before anything is stored.
  EXPECT_EQ(count, 9);
  EXPECT_EQ(ReadSizedWordArraySW(file, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(ReadSizedByteArraySW(nullptr, &bytes, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(WriteSizedWordArray(nullptr, words, 1), 0);
}

// One line for the readers that report how much they allocated and how much they read. The factor
// also picks the reader: 0 runs the word reader, anything else the byte reader with that factor.
struct SizedSWCase {
  const char* line;
  uint16_t given;  // 0: the count is read from the line
  uint8_t factor;
  int result;
  // Entries allocated: the count, or count x factor for bytes.
  int allocated;
  // Numbers found on the line, at most the entries allocated; the remaining entries are 0.
  int read;
  // Left empty for the arrays of 65535 entries, which are not compared.
  std::vector<int> values;
};

TEST_F(DataFileReadersTest, SizedArraysWithGivenOrReadCounts) {
  // With a given count the first number on the line is already an entry: " 7 8" with 5 makes five
  // entries, two of them read. For bytes the product must not exceed 65535, so 21845 x 3 = 65535
  // is allocated and 21846 x 3 = 65538 is refused.
  const SizedSWCase cases[] = {
      {"3 7 8\n", 0, 0, 1, 3, 2, {7, 8, 0}},
      {" 7 8\n", 5, 0, 1, 5, 2, {7, 8, 0, 0, 0}},
      {"\n", 5, 0, 1, 5, 0, {0, 0, 0, 0, 0}},
      {" 1 2 3\n", 2, 0, 1, 2, 2, {1, 2}},
      {"0 1\n", 0, 0, 0, 0, 0, {}},
      {"65535\n", 0, 0, 1, 65535, 0, {}},
      {"65536\n", 0, 0, 1, 65535, 0, {}},  // held at 65535, not wrapped to 0
      {"65538 9\n", 0, 0, 1, 65535, 1, {}},  // held at 65535, not wrapped to 2
      {"-1\n", 0, 0, 0, 0, 0, {}},          // held at 0, not wrapped to 65535
      {"-32768\n", 0, 0, 0, 0, 0, {}},
      {"65537\n", 0, 3, 0, 0, 0, {}},  // 65535 x 3
      {"2 1 2 3 4 5 6 7\n", 0, 3, 1, 6, 6, {1, 2, 3, 4, 5, 6}},  // bytes: count x factor
      {"21845\n", 0, 3, 1, 65535, 0, {}},
      {"21846\n", 0, 3, 0, 0, 0, {}},  // 65538 does not wrap around to 2
      {"30000\n", 0, 255, 0, 0, 0, {}},
  };
  for (const SizedSWCase& c : cases) {
    SCOPED_TRACE(c.line);
    uint16_t allocated = 0, read = 0;
    if (c.factor == 0) {
      CTextCursor* file = Open(c.line);
      uint16_t* array = nullptr;
      EXPECT_EQ(ReadSizedWordArraySW(file, &array, c.given, &allocated, &read), c.result);
      // Keeps the big arrays, whose expected values are not listed, out of the comparison; the two
      // counts below are checked for every case.
      if (c.allocated < 100) {
        EXPECT_EQ(Values(array, allocated), c.values);
      }
      delete[] array;
    } else {
      CTextCursor* file = Open(c.line);
      uint8_t* array = nullptr;
      EXPECT_EQ(ReadSizedByteArraySW(file, &array, c.given, &allocated, &read, c.factor), c.result);
      if (c.allocated < 100) {
        EXPECT_EQ(Values(array, allocated), c.values);
      }
      delete[] array;
    }
    EXPECT_EQ(allocated, c.allocated);
    EXPECT_EQ(read, c.read);
  }
}

TEST_F(DataFileReadersTest, WrittenSizedArraysReadBack) {
  Write("out.dat", "");
  FILE* out = OpenFileChecked("out.dat", "wb");
  ASSERT_NE(out, nullptr);
  const uint16_t values[] = {1, 65535};
  EXPECT_EQ(WriteSizedWordArray(out, values, 2), 1);
  // A count of 0 is refused and must write nothing, so the file still holds just the one line from
  // the call before.
  EXPECT_EQ(WriteSizedWordArray(out, values, 0), 0);
  // Closing flushes the buffered output; without it ReadBytes could see an empty file.
  fclose(out);
  EXPECT_EQ(ReadBytes("out.dat"), "2 1 65535 \n");

  CTextCursor* file = Open(ReadBytes("out.dat"));
  uint16_t* array = nullptr;
  int16_t count = 0;
  ASSERT_EQ(ReadSizedWordArray(file, &array, &count, 100), 1);
  EXPECT_EQ(Values(array, count), (std::vector<int>{1, 65535}));
  delete[] array;
}

TEST_F(DataFileReadersTest, QuotedStrings) {
  // The opening quote needs a blank before it, so "x" at the very start is left for the next
  // reader. An empty string and "<NULL>" are used up but give null. A string may run over a line
  // end, and one that is never closed ends with the text.
  struct {
    const char* text;
    const char* value;  // null: no string
    const char* after;  // the token read next
  } const cases[] = {
      {" \"a b\" next\n", "a b", "next"},
      {"   \"<NULL>\" next\n", nullptr, "next"},
      {" \"\" next\n", nullptr, "next"},
      {" bare next\n", nullptr, "bare"},  // the blanks are passed over
      {"\"x\" next\n", nullptr, "\"x\""},
      {" \"two\nlines\" next\n", "two\nlines", "next"},
      {" \"open", "open", nullptr},
      {"", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CTextCursor* file = Open(c.text);
    char* value = ReadQuotedString(file);
    EXPECT_EQ(value ? std::string(value) : "<none>", c.value ? c.value : "<none>");
    free(value);
    // The next token shows where the string reader stopped: behind the closing quote, or in front
    // of a word it did not take.
    char* after = ReadTokenText(file);
    EXPECT_EQ(after ? std::string(after) : "<none>", c.after ? c.after : "<none>");
  }
}

TEST_F(DataFileReadersTest, OverlongQuotedStringsAreCut) {
  const std::string text(6000, 'q');
  CTextCursor* file = Open(" \"" + text + "\" 9\n");
  char* value = ReadQuotedString(file);
  ASSERT_NE(value, nullptr);
  // One character less than the buffer size, for the closing zero. The rest of the string is
  // dropped up to its closing quote, so the 9 is what comes next.
  EXPECT_EQ(std::string(value), text.substr(0, kDataFileTextSize - 1));
  free(value);
  EXPECT_STREQ(ReadArgText(file), "9");
}

TEST_F(DataFileReadersTest, TextValues) {
  // One cursor runs through the whole text, so the order of the calls below matters: each depends
  // on what the one before left unread.
  CTextCursor* file = Open(" one two;three\n<NULL> 300\n");
  EXPECT_STREQ(ReadToSemicolon(file), " one two");
  EXPECT_EQ(ReadToSemicolon(file), nullptr);  // the semicolon stays
  EXPECT_EQ(file->Get(), ';');
  char* word = ReadArgString(file);
  EXPECT_EQ(word, nullptr);  // no blank before "three"
  EXPECT_STREQ(ReadTokenText(file), "three");
  // At a line end there is no text to return, and the line end itself is left for the Get below.
  EXPECT_EQ(ReadLineText(file), nullptr);
  EXPECT_EQ(file->Get(), '\n');
  // The token reader returns the mark as plain text; turning it into null is the work of
  // AllocStringOrNull, which matches it in capitals only.
  EXPECT_STREQ(ReadTokenText(file), "<NULL>");
  uint8_t byte = 0;
  EXPECT_EQ(ReadByteValue(file, &byte), 1);
  // 300 is 0x12C, and its low byte 0x2C is 44.
  EXPECT_EQ(byte, 44);
  EXPECT_EQ(ReadByteValue(file, nullptr), 0);
  EXPECT_EQ(AllocStringOrNull("<NULL>"), nullptr);
  EXPECT_EQ(AllocStringOrNull(nullptr), nullptr);
  char* copy = AllocStringOrNull("<null>");
  EXPECT_STREQ(copy, "<null>");
  free(copy);
}

TEST_F(DataFileReadersTest, FindKeywordPassesOverCommentsAndBlocks) {
  // The first three are passed over: one is in a comment line, one is not the first word of its
  // line, one is inside a block. Leading blanks do not matter, so 4 is the first count found.
  CTextCursor* file = Open("# LIST: 1\nX LIST: 2\n/*\nLIST: 3\n*/\n  LIST: 4 more\nLIST: 5\n");
  ASSERT_EQ(FindKeyword(file, "LIST:"), 1);
  int count = 0;
  EXPECT_EQ(file->ReadClamped(&count), 1);
  EXPECT_EQ(count, 4);
  SkipRestOfLine(file);
  EXPECT_EQ(FindKeyword(file, "LIST:"), 1);
  // The search starts at the cursor and does not go back, so after the last LIST: it fails.
  EXPECT_EQ(FindKeyword(file, "LIST:"), 0);
  EXPECT_EQ(FindKeyword(file, ""), 0);
}

TEST_F(DataFileReadersTest, FindSectionMatchesTheNameLiterallyAndRewinds) {
  const std::string longName(3000, 'N');
  // A heading counts if it starts its line and has a blank and some text after the colon. For
  // TILES the indented line, the one without a blank and the empty one all fail, so the answer is
  // "12 34\tend", and the later "second" is never reached.
  CTextCursor* file = Open(
      "  TILES: indented\nTILES:none\nTILES:   \nXTILES: other\nTI%sS: percent\n" + longName +
      ": long\nTILES:  12 34\tend\nTILES: second\n");
  char out[64] = "junk";
  struct {
    std::string name;
    int found;
    const char* rest;
  } const cases[] = {
      {"TILES", 1, "12 34\tend"},
      {"TI%sS", 1, "percent"},
      {"TI%s", 0, ""},
      {"TILE", 0, ""},
      {longName, 1, "long"},
      {longName + "x", 0, ""},
      {"XTILES", 1, "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 20));
    EXPECT_EQ(FindSection(file, c.name.c_str(), out, sizeof out), c.found);
    // A failed search must empty the buffer; otherwise the text of the case before would still be
    // in it.
    EXPECT_STREQ(out, c.rest);
    // The cursor is back at the start whether or not the name was found, so the cases do not
    // depend on their order.
    EXPECT_EQ(file->Position(), 0u);
  }
  // A buffer of 5 takes four characters and the closing zero; the cut text still counts as found.
  EXPECT_EQ(FindSection(file, "TILES", out, 5), 1);
  EXPECT_STREQ(out, "12 3");
}

}  // namespace
