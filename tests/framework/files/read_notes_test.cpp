#include "framework/files/read_notes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// What a scan run at the place "t.dat line 1" printed.
template <typename Scan>
std::string NotesOf(Scan scan) {
  CReadingPlace place([] { return std::string("t.dat line 1"); });
  testing::internal::CaptureStderr();
  scan();
  return testing::internal::GetCapturedStderr();
}

std::string PastNote(const char* value) {
  return std::string("tarquell: t.dat line 1: ") + value + " is past the range of its field\n";
}

// A scan names each number its field does not keep as written, and only
// those: at the edges of a field's type, where a value held there and one
// written there store alike, and in a byte code, which keeps the low byte
// of anything.
TEST(ReadNotes, ScansNameEveryNumberPastItsField) {
  struct Row {
    const char* text;
    const char* past;  // the note's value, or nullptr for none
  };
  const Row shortCodes[] = {{"7", nullptr},      {"32767", nullptr}, {"-32768", nullptr}, {"40000", nullptr},
                            {"65535", nullptr},  {"65536", "65536"}, {"70000", "70000"},  {"-32769", "-32769"},
                            {"99999999999999999999", "9223372036854775807"}};
  for (const Row& row : shortCodes) {
    SCOPED_TRACE(row.text);
    int16_t field = 0;
    EXPECT_EQ(NotesOf([&] { EXPECT_EQ(ScanNoted("B:", row.text, 1, AsCode(&field)), 1); }),
              row.past ? PastNote(row.past) : "");
  }
  const Row byteAmounts[] = {{"0", nullptr}, {"255", nullptr}, {"9", nullptr}, {"256", "256"}, {"-1", "-1"}};
  for (const Row& row : byteAmounts) {
    SCOPED_TRACE(row.text);
    uint8_t field = 0;
    EXPECT_EQ(NotesOf([&] { (void)ScanNoted("A:", row.text, 1, AsAmount(&field)); }),
              row.past ? PastNote(row.past) : "");
  }
  const Row byteCodes[] = {{"44", nullptr}, {"255", nullptr}, {"-128", nullptr}, {"300", "300"}, {"-300", "-300"}};
  for (const Row& row : byteCodes) {
    SCOPED_TRACE(row.text);
    uint8_t field = 0;
    EXPECT_EQ(NotesOf([&] { (void)ScanNoted("C:", row.text, 1, AsCode(&field)); }),
              row.past ? PastNote(row.past) : "");
  }
  const Row bare[] = {{"2147483647", nullptr}, {"-2147483648", nullptr}, {"2147483648", "2147483648"}};
  for (const Row& row : bare) {
    SCOPED_TRACE(row.text);
    int32_t field = 0;
    EXPECT_EQ(NotesOf([&] { (void)ScanNoted("N:", row.text, 1, &field); }), row.past ? PastNote(row.past) : "");
  }
}

TEST(ReadNotes, AFieldGivenTwiceIsJudgedByEachNumber) {
  int16_t field = 0;
  EXPECT_EQ(NotesOf([&] { EXPECT_EQ(ScanNoted("B:", "70000 5", 2, AsCode(&field), AsCode(&field)), 2); }),
            PastNote("70000"));
  EXPECT_EQ(field, 5);
}

TEST(ReadNotes, OnlyTheNumbersReadAreJudged) {
  int16_t first = 0, second = 0, third = 0;
  uint8_t id = 0;
  // The name past its field stops the scan, which names it as the stop.
  EXPECT_EQ(NotesOf([&] {
              EXPECT_EQ(ScanNoted("B:", "1 70000 300", 4, AsCode(&first), AsCode(&second), AsName(&id),
                                  AsCode(&third)),
                        2);
            }),
            PastNote("70000") + "tarquell: t.dat line 1: 300 is past the range of a code\n");
  const char* text = "5 6 x";
  EXPECT_EQ(NotesOf([&] { EXPECT_EQ(ScanNotedFrom("B:", &text, 3, AsCode(&first), AsCode(&second)), 2); }), "");
  EXPECT_STREQ(text, " x");
}

}  // namespace
