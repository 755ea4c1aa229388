#include "framework/files/text_cursor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "platform/files.h"

namespace {

class TextCursorTest : public DataFileDirTest {};

// The scans stand in for scanf forms read through a FILE: on every input
// each must give what the form gives, stop where it stops, and leave the
// end-of-file mark as it leaves it.
struct Form {
  const char* name;
  // The form on a FILE and on a cursor: 1 when it read, the text it read.
  int (*onFile)(FILE* file, std::string* read);
  int (*onCursor)(CTextCursor* cursor, std::string* read);
};

int Word(FILE* file, std::string* read) {
  char text[6];
  if (fscanf(file, "%5s", text) != 1) return 0;
  *read = text;
  return 1;
}
int Word(CTextCursor* cursor, std::string* read) {
  char text[6];
  if (!cursor->ScanWord(text, sizeof text)) return 0;
  *read = text;
  return 1;
}
int Field(FILE* file, std::string* read) {
  char text[6];
  if (fscanf(file, "%5[^ ;\n]", text) != 1) return 0;
  *read = text;
  return 1;
}
int Field(CTextCursor* cursor, std::string* read) {
  char text[6];
  if (!cursor->ScanUntil(text, sizeof text, " ;\n")) return 0;
  *read = text;
  return 1;
}
int Number(FILE* file, std::string* read) {
  int value = 0;
  if (fscanf(file, "%d", &value) != 1) return 0;
  *read = std::to_string(value);
  return 1;
}
int Number(CTextCursor* cursor, std::string* read) {
  int value = 0;
  if (!cursor->ReadClamped(&value)) return 0;
  *read = std::to_string(value);
  return 1;
}
int Real(FILE* file, std::string* read) {
  float value = 0;
  if (fscanf(file, "%f", &value) != 1) return 0;
  *read = std::to_string(value);
  return 1;
}
int Real(CTextCursor* cursor, std::string* read) {
  float value = 0;
  if (!cursor->ReadFloat(&value)) return 0;
  *read = std::to_string(value);
  return 1;
}
int Separators(FILE* file, std::string*) {
  int taken = 0;
  fscanf(file, "%*[ ;]%n", &taken);
  return taken > 0;
}
int Separators(CTextCursor* cursor, std::string*) { return cursor->PassOver(" ;") > 0; }

const Form kForms[] = {
    {"%5s", Word, Word},
    {"%5[^ ;\\n]", Field, Field},
    {"%d", Number, Number},
    {"%f", Real, Real},
    {"%*[ ;]", Separators, Separators},
};

TEST_F(TextCursorTest, ScansReadAsTheirScanfForms) {
  const std::vector<std::string> inputs = {
      "", " ", "\n", "abc", "abcdefgh", "  ab cd", "\t\n x", "ab;cd", "; ;x", "12", "-12x", "+7 8", "-", "+",
      " - 5", "-x", "007", "1.5", "-2.25e3", ".5", ".", "9e", "9e+", "1e5x", "3.", "  \n  ", "x y\n",
      std::string("a\0b c", 5), std::string("\0 12", 4), "abcde", "abcde ", "12345678",
  };
  for (const std::string& input : inputs) {
    for (const Form& form : kForms) {
      SCOPED_TRACE(std::string(form.name) + " on \"" + input + "\"");
      Write("scan.txt", input);
      FILE* file = fopen("scan.txt", "r");
      ASSERT_NE(file, nullptr);
      CTextCursor cursor;
      ASSERT_EQ(cursor.OpenText("scan.txt"), 1);
      for (int round = 0; round < 2; ++round) {  // the second read starts where the first stopped
        std::string fromFile, fromCursor;
        EXPECT_EQ(form.onCursor(&cursor, &fromCursor), form.onFile(file, &fromFile));
        EXPECT_EQ(fromCursor, fromFile);
        EXPECT_EQ(static_cast<long>(cursor.Position()), ftell(file));
        EXPECT_EQ(cursor.AtEnd() != 0, feof(file) != 0);
      }
      EXPECT_EQ(cursor.Get(), getc(file));
      fclose(file);
    }
  }
}

// Where scanf would wrap a number that does not fit its field, the cursor
// holds it at the field's edge; a byte keeps the low byte of the whole value.
TEST_F(TextCursorTest, NumbersAreReadWholeAndHeld) {
  struct Case {
    const char* text;
    int64_t wide;
    int32_t asInt;
    int16_t asShort;
    uint16_t asUShort;
    uint8_t lowByte;
  } cases[] = {
      {"2147483647", 2147483647, 2147483647, 32767, 65535, 255},
      {"2147483648", 2147483648, 2147483647, 32767, 65535, 0},
      {"-2147483649", -2147483649, INT32_MIN, -32768, 0, 255},
      {"65536", 65536, 65536, 32767, 65535, 0},
      {"-1", -1, -1, -1, 0, 255},
      {" \n\t+300", 300, 300, 300, 300, 44},
      {"99999999999999999999999", INT64_MAX, INT32_MAX, 32767, 65535, 255},
      {"-99999999999999999999999", INT64_MIN, INT32_MIN, -32768, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTextCursor cursor;
    int64_t wide = 0;
    int32_t asInt = 0;
    int16_t asShort = 0;
    uint16_t asUShort = 0;
    uint8_t lowByte = 0;
    const std::string text = std::string(c.text) + " ";
    cursor.SetText(text + text + text + text + text);
    EXPECT_EQ(cursor.ReadNumber(&wide), 1);
    EXPECT_EQ(cursor.ReadClamped(&asInt), 1);
    EXPECT_EQ(cursor.ReadClamped(&asShort), 1);
    EXPECT_EQ(cursor.ReadClamped(&asUShort), 1);
    EXPECT_EQ(cursor.ReadLowByte(&lowByte), 1);
    EXPECT_EQ(wide, c.wide);
    EXPECT_EQ(asInt, c.asInt);
    EXPECT_EQ(asShort, c.asShort);
    EXPECT_EQ(asUShort, c.asUShort);
    EXPECT_EQ(lowByte, c.lowByte);
  }
  CTextCursor none;
  none.SetText("x");
  int32_t kept = 5;
  EXPECT_EQ(none.ReadClamped(&kept), 0);
  EXPECT_EQ(kept, 5);  // not written on a failed read
}

// Opened as a text file the bytes are what a text read of the file gives;
// opened as bytes they are the file's own.
TEST_F(TextCursorTest, TextAndBytesOpenAsTheFileIsRead) {
  const std::string bytes = "A: 1\r\nB: two\r\n\r\nC\r\r\nmid\rdle\nlast\r";
  Write("crlf.txt", bytes);
  FILE* text = plat::OpenFile("crlf.txt", "r");
  ASSERT_NE(text, nullptr);
  std::string seen;
  for (int c; (c = getc(text)) != EOF;) seen.push_back(static_cast<char>(c));
  fclose(text);

  CTextCursor cursor;
  ASSERT_EQ(cursor.OpenText("CRLF.TXT"), 1);  // the path mapped as every open maps it
  EXPECT_EQ(std::string(cursor.Here(), cursor.Remaining()), seen);
  CTextCursor inMemory;
  inMemory.SetText(bytes);
  EXPECT_EQ(std::string(inMemory.Here(), inMemory.Remaining()), seen);
  CTextCursor raw;
  ASSERT_EQ(raw.OpenBytes("crlf.txt", 1 << 10), 1);
  EXPECT_EQ(std::string(raw.Here(), raw.Remaining()), bytes);

  // Past its limit a file is refused, not cut.
  EXPECT_EQ(raw.OpenBytes("crlf.txt", bytes.size() - 1), 0);
  EXPECT_EQ(raw.IsOpen(), 0);
  EXPECT_EQ(raw.Remaining(), 0u);
}

TEST_F(TextCursorTest, OnlyARegularFileIsOpened) {
  ASSERT_EQ(mkdir("folder", 0755), 0);
  for (const char* path : {"folder", "missing.txt", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(path ? path : "(null)");
    CTextCursor cursor;
    EXPECT_EQ(cursor.OpenText(path), 0);
    EXPECT_EQ(cursor.OpenBytes(path, 1 << 10), 0);
    EXPECT_EQ(cursor.IsOpen(), 0);
    EXPECT_EQ(cursor.Get(), EOF);
  }
}

// Get, Unget, Peek, Seek and the end mark behave as getc, ungetc and fseek.
TEST_F(TextCursorTest, CharacterReadsAndTheEndMark) {
  CTextCursor cursor;
  cursor.SetText("ab");
  EXPECT_EQ(cursor.Peek(), 'a');
  EXPECT_EQ(cursor.Get(), 'a');
  EXPECT_EQ(cursor.Get(), 'b');
  EXPECT_EQ(cursor.AtEnd(), 0);  // nothing has read the end yet
  EXPECT_EQ(cursor.Peek(), EOF);
  EXPECT_NE(cursor.AtEnd(), 0);
  cursor.Unget(EOF);  // puts back nothing, as ungetc(EOF)
  EXPECT_NE(cursor.AtEnd(), 0);
  cursor.Unget('b');
  EXPECT_EQ(cursor.AtEnd(), 0);
  EXPECT_EQ(cursor.Get(), 'b');
  EXPECT_EQ(cursor.Get(), EOF);
  cursor.Rewind();
  EXPECT_EQ(cursor.AtEnd(), 0);
  EXPECT_EQ(cursor.Get(), 'a');
  cursor.Seek(99);
  EXPECT_EQ(cursor.Position(), 2u);
  std::string_view line;
  EXPECT_EQ(cursor.TakeLine(&line), 0);

  CTextCursor lines;
  lines.SetText("one\n\nlast");
  std::vector<std::string> read;
  while (lines.TakeLine(&line)) read.emplace_back(line);
  EXPECT_EQ(read, (std::vector<std::string>{"one", "", "last"}));

  // Copied and cut: the rest of a long line is passed over, not read as the next.
  lines.SetText("abcdef\nxy");
  std::string kept = "stale";
  EXPECT_EQ(lines.ReadLine(&kept, 3), 1);
  EXPECT_EQ(kept, "abc");
  EXPECT_EQ(lines.ReadLine(&kept, 3), 1);
  EXPECT_EQ(kept, "xy");
  EXPECT_EQ(lines.ReadLine(&kept), 0);
  EXPECT_EQ(kept, "");
}

// The place a message names: the name as shown and the line of a position,
// asked in any order (a reader that rewinds asks for an earlier line again).
TEST(TextCursorPlaces, WhereNamesTheLineOfAPosition) {
  CTextCursor text;
  text.SetText("one\ntwo\n\nfour");
  EXPECT_EQ(text.Where(0), "(text) line 1");
  text.SetName("DATA1\\x.dat");
  EXPECT_EQ(text.Where(5), "DATA1/x.dat line 2");
  EXPECT_EQ(text.Where(9), "DATA1/x.dat line 4");
  EXPECT_EQ(text.LineAt(4), 2);  // right behind the first line end
  EXPECT_EQ(text.LineAt(3), 1);
  EXPECT_EQ(text.LineAt(100), 4);  // past the end: the last line
  text.SetText("a\nb");
  EXPECT_EQ(text.Where(2), "(text) line 2");  // a new text has no name and counts anew
}

}  // namespace
