/*
 * Exercises the general helpers: random draws, bounded text handling, bits and small arrays, files
 * and paths, debug output and the random-number test menu. The random generator and the debug flag
 * are shared by the whole program, so a test that depends on a sequence seeds it first, and the
 * debug tests switch the flag off again when done. File tests work in a temporary directory of
 * their own. Output tests run inside RunText, which feeds scripted keys, and then read the printed
 * lines back from the display.
 */
#include "framework/utilities/utilities.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "framework/text_test_fixture.h"

namespace {

// Seeding restarts the sequence, so each case stands alone; the draws must match in value and in
// order.
TEST(RandomTest, SequencesForTwoSeedsAreTheProgramsOwn) {
  struct Case {
    uint32_t seed;
    std::vector<int> draws;
  } cases[] = {
      {1, {41, 18467, 6334, 26500, 19169}},
      {12345, {7584, 19164, 25795, 22125, 5828}},
  };
  for (const Case& c : cases) {
    SeedRandomWith(c.seed);
    for (int expected : c.draws) EXPECT_EQ(NextRandom(), expected) << "seed " << c.seed;
  }
}

// The result is min plus the draw modulo the number of values: with seed 1 the draws 41 and 18467
// give 42 and 68 in 1..100. The seed is set again below, so it does not matter here whether a
// range of one value uses up a draw.
TEST(RandomTest, RandomIntMapsTheDrawIntoTheRange) {
  SeedRandomWith(1);
  EXPECT_EQ(RandomInt(1, 100), 1 + 41 % 100);
  EXPECT_EQ(RandomInt(1, 100), 1 + 18467 % 100);
  EXPECT_EQ(RandomInt(5, 5), 5);
  // The widest range must not overflow: it gives min + draw.
  SeedRandomWith(1);
  // The range holds 2^32 values, more than a 32-bit int can count; 41 is below that, so the modulo
  // leaves it as it is.
  EXPECT_EQ(RandomInt(INT_MIN, INT_MAX), INT_MIN + 41);
}

TEST(RandomTest, MinAboveMaxGivesZeroWithoutDrawing) {
  SeedRandomWith(1);
  EXPECT_EQ(RandomInt(6, 5), 0);
  EXPECT_EQ(NextRandom(), 41);  // the sequence did not move
}

// Text of the same length is written into the existing block, so the pointer stays the same; other
// lengths may move it, which is why the pointer is passed by address. A refused update leaves the
// block with the caller, who releases it with free.
TEST(StringTest, UpdateAllocStringReusesABlockOfTheSameLength) {
  char* held = AllocString("abc");
  ASSERT_NE(held, nullptr);
  char* before = held;
  EXPECT_EQ(UpdateAllocString(&held, "xyz"), 1);
  EXPECT_EQ(held, before);
  EXPECT_STREQ(held, "xyz");
  EXPECT_EQ(UpdateAllocString(&held, "longer text"), 1);
  EXPECT_STREQ(held, "longer text");
  EXPECT_EQ(UpdateAllocString(nullptr, "x"), 0);
  EXPECT_EQ(UpdateAllocString(&held, nullptr), 0);
  free(held);

  char* empty = nullptr;
  EXPECT_EQ(UpdateAllocString(&empty, "new"), 1);
  EXPECT_STREQ(empty, "new");
  free(empty);
  EXPECT_EQ(AllocString(nullptr), nullptr);
}

TEST(StringTest, CharacterClasses) {
  EXPECT_EQ(FilterPrintableChar(13), 0);
  EXPECT_EQ(FilterPrintableChar(127), 0);
  EXPECT_EQ(FilterPrintableChar(65), 65);
  // Where char is signed this value is negative, so a check against the upper bound alone would
  // let it through.
  EXPECT_EQ(FilterPrintableChar(static_cast<char>(0xE9)), 0);
  EXPECT_EQ(IsDigitChar('0'), 1);
  EXPECT_EQ(IsDigitChar('9'), 1);
  EXPECT_EQ(IsDigitChar('a'), 0);
}

TEST(StringTest, BoundedCopiesAlwaysTerminate) {
  char out[6];
  // The filler makes a missing terminator show: six bytes must hold five characters and the zero.
  memset(out, 'X', sizeof out);
  CopyBounded(out, "abcdefghij", sizeof out);
  EXPECT_STREQ(out, "abcde");
  CopyBounded(out, nullptr, sizeof out);
  EXPECT_STREQ(out, "");

  const char* text = "name.ext";
  // The end pointer is exclusive, so the dot at text + 4 is not copied; a null end means copy up
  // to the terminator, still within the size.
  CopyUntil(out, text, text + 4, sizeof out);
  EXPECT_STREQ(out, "name");
  CopyUntil(out, "ab", nullptr, sizeof out);
  EXPECT_STREQ(out, "ab");
  CopyUntil(out, "abcdefgh", nullptr, 3);
  EXPECT_STREQ(out, "ab");

  char lower[8] = "zzzzzzz";
  CopyLower("AbC", lower, 8);
  EXPECT_STREQ(lower, "abc");
  CopyLower(nullptr, lower, 8);
  EXPECT_STREQ(lower, "");

  std::string longText(2000, 'Q');
  const char* folded = ToLowerTemp(longText.c_str());
  EXPECT_EQ(strlen(folded), 511u);
  EXPECT_EQ(folded[0], 'q');
  EXPECT_STREQ(ToLowerTemp(nullptr), "");
}

TEST(StringTest, StrEqualNoCase) {
  EXPECT_EQ(StrEqualNoCase("Hello", "hELLO", 0), 1);
  EXPECT_EQ(StrEqualNoCase("Hello", "Help", 0), 0);
  EXPECT_EQ(StrEqualNoCase("Hello", "Help", 3), 1);
  EXPECT_EQ(StrEqualNoCase("Hel", "Hello", 0), 0);
  EXPECT_EQ(StrEqualNoCase("Hel", "Hello", 5), 0);  // must end together within n
  // '[' and '{' differ by 0x20, just as upper and lower case letters do, so folding by that bit
  // alone would wrongly match them.
  EXPECT_EQ(StrEqualNoCase("a[", "A{", 0), 0);       // only letters fold
  EXPECT_EQ(StrEqualNoCase(nullptr, "a", 0), 0);
}

// Both helpers shift text inside the given length. A gap of 2 in 6 moves "abcd" to offset 2 and
// drops "ef"; removing a head of 2 moves "cdef" to the front. A shift of zero, or one as long as
// the text, is refused.
TEST(StringTest, TextGapAndHead) {
  char buffer[8] = "abcdef";
  EXPECT_EQ(InsertTextGap(buffer, 2, 6), 1);
  EXPECT_EQ(std::string(buffer + 2, 4), "abcd");
  EXPECT_EQ(InsertTextGap(buffer, 0, 6), 0);
  EXPECT_EQ(InsertTextGap(buffer, 6, 6), 0);
  EXPECT_EQ(InsertTextGap(buffer, 1, 1), 0);

  char head[8] = "abcdef";
  EXPECT_EQ(RemoveTextHead(head, 2, 6), 1);
  EXPECT_EQ(std::string(head, 4), "cdef");
  EXPECT_EQ(RemoveTextHead(head, 6, 6), 0);
  EXPECT_EQ(RemoveTextHead(head, 0, 6), 0);
}

TEST(StringTest, SkipSpacesPassesAtMostNBlanks) {
  const char* text = "    x";
  const char* cursor = text;
  SkipSpaces(&cursor, 2);
  EXPECT_EQ(cursor, text + 2);
  SkipSpaces(&cursor, 10);
  EXPECT_EQ(*cursor, 'x');
}

// Leading blanks are skipped and the cursor stops on the separator, not past it. A line end is
// never skipped, so the third call returns 1 with an empty word: a caller must look at the word,
// not just the result, to know whether there was one.
TEST(ParseStringArgTest, ReadsWordsAndLeavesTheSeparator) {
  const char* cursor = "  first second\nthird";
  char word[32];
  ASSERT_EQ(ParseStringArg(&cursor, word, sizeof word), 1);
  EXPECT_STREQ(word, "first");
  EXPECT_EQ(*cursor, ' ');
  ASSERT_EQ(ParseStringArg(&cursor, word, sizeof word), 1);
  EXPECT_STREQ(word, "second");
  EXPECT_EQ(*cursor, '\n');
  ASSERT_EQ(ParseStringArg(&cursor, word, sizeof word), 1);
  EXPECT_STREQ(word, "");  // the line end stops it
  EXPECT_EQ(ParseStringArg(static_cast<const char**>(nullptr), word, sizeof word), 0);
  EXPECT_EQ(ParseStringArg(&cursor, nullptr, 4), 0);
}

TEST(ParseStringArgTest, AWordLongerThanTheDestinationIsCut) {
  std::string text = std::string(100, 'w') + " next";
  const char* cursor = text.c_str();
  char word[8];
  memset(word, 'X', sizeof word);
  ASSERT_EQ(ParseStringArg(&cursor, word, sizeof word), 1);
  EXPECT_STREQ(word, "wwwwwww");
  // The cut part does not come back as the next word.
  ASSERT_EQ(ParseStringArg(&cursor, word, sizeof word), 1);
  EXPECT_STREQ(word, "next");
}

TEST(ParseStringArgTest, LooksAtNoMoreThan4096Characters) {
  std::string text = std::string(5000, 'a');
  const char* cursor = text.c_str();
  // The destination is larger than the text, so only the 4096 limit can stop the copy.
  std::vector<char> word(6000);
  ASSERT_EQ(ParseStringArg(&cursor, word.data(), static_cast<int>(word.size())), 1);
  EXPECT_EQ(strlen(word.data()), 4096u);
  EXPECT_EQ(cursor, text.c_str() + 4096);
}

TEST(BitsTest, FlagBitsAndMasks) {
  unsigned char flags = 0x01;
  SetFlagBits(&flags, 0x06, 1);
  EXPECT_EQ(flags, 0x07);
  SetFlagBits(&flags, 0x03, 0);
  EXPECT_EQ(flags, 0x04);
  EXPECT_EQ(TestFlagBits(0x104, 0x100), 0);  // only the low 8 bits count
  EXPECT_EQ(TestFlagBits(0x104, 0x04), 1);

  struct {
    int lower, upper;
    unsigned char mask;
  } masks[] = {{2, 4, 0x1C}, {5, 3, 0x08}, {0, 9, 0xFF}, {7, 7, 0x80}, {0, 0, 0x01}};
  // Both ends are included: bits 2 to 4 are 0x04 + 0x08 + 0x10 = 0x1C. An upper end past bit 7 is
  // held there, and a lower end above the upper one leaves just the upper bit, so 5 and 3 give
  // 0x08.
  for (const auto& m : masks) EXPECT_EQ(BitRangeMask(m.lower, m.upper), m.mask) << m.lower << "-" << m.upper;
}

// A zero or negative argument gives 1 instead of the mathematical divisor: 7 and 0 give 1, not 7.
TEST(BitsTest, GreatestCommonDivisor) {
  EXPECT_EQ(GreatestCommonDivisor(12, 18), 6);
  EXPECT_EQ(GreatestCommonDivisor(7, 0), 1);
  EXPECT_EQ(GreatestCommonDivisor(7, 13), 1);
  EXPECT_EQ(GreatestCommonDivisor(-4, 8), 1);
  EXPECT_EQ(GreatestCommonDivisor(40, 40), 40);
}

// The entries between the two positions shift by one to fill the hole, downwards when moving to a
// higher index and upwards when moving to a lower one. An index outside the array is refused and
// nothing is written.
TEST(ArrayTest, MoveEntry) {
  uint16_t a[] = {1, 2, 3, 4};
  EXPECT_EQ(MoveEntry16(a, 4, 0, 2), 1);
  EXPECT_EQ(std::vector<uint16_t>(a, a + 4), (std::vector<uint16_t>{2, 3, 1, 4}));
  uint16_t b[] = {1, 2, 3, 4};
  EXPECT_EQ(MoveEntry16(b, 4, 3, 1), 1);
  EXPECT_EQ(std::vector<uint16_t>(b, b + 4), (std::vector<uint16_t>{1, 4, 2, 3}));
  EXPECT_EQ(MoveEntry16(b, 4, 2, 2), 1);
  EXPECT_EQ(MoveEntry16(b, 4, 4, 0), 0);
  EXPECT_EQ(MoveEntry16(b, 4, 0, -1), 0);
  EXPECT_EQ(std::vector<uint16_t>(b, b + 4), (std::vector<uint16_t>{1, 4, 2, 3}));

  uint32_t c[] = {10, 20, 30};
  EXPECT_EQ(MoveEntry32(c, 3, 2, 0), 1);
  EXPECT_EQ(std::vector<uint32_t>(c, c + 3), (std::vector<uint32_t>{30, 10, 20}));
}

// Only the run up to the next zero moves down: closing index 1 shifts 7 and 8, leaves a zero at
// index 3, and the 9 behind the second gap stays where it is.
TEST(ArrayTest, CloseGap32) {
  uint32_t a[] = {5, 0, 7, 8, 0, 9};
  EXPECT_EQ(CloseGap32(a, 6, 1), 1);
  EXPECT_EQ(std::vector<uint32_t>(a, a + 6), (std::vector<uint32_t>{5, 7, 8, 0, 0, 9}));
  EXPECT_EQ(CloseGap32(a, 6, 0), 1);  // not empty: unchanged
  EXPECT_EQ(CloseGap32(a, 6, 6), 0);
  uint32_t tail[] = {1, 2, 0};
  EXPECT_EQ(CloseGap32(tail, 3, 2), 1);
  EXPECT_EQ(std::vector<uint32_t>(tail, tail + 3), (std::vector<uint32_t>{1, 2, 0}));
}

class FileUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "utilsXXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
    // terminator has to be added because the string's iterators do not include it.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir_ = buffer.data();
  }
  void TearDown() override {
    std::error_code ignored;
    // GoogleTest calls TearDown even after SetUp has failed, when dir_ is still empty; the error
    // code keeps a failed removal from throwing.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir_;
};

// The fixture's own set-up and tear-down, run by hand: nothing is left behind.
class FileUtilLifecycle : public FileUtilTest {
 public:
  using FileUtilTest::SetUp;
  using FileUtilTest::TearDown;
  // TestBody is pure virtual in GoogleTest, so without this the fixture could not be created by
  // hand.
  void TestBody() override {}
  const std::string& Dir() const { return dir_; }
};

TEST(FileUtilFixture, TheTemporaryDirectoryGoesWithItsFiles) {
  FileUtilLifecycle fixture;
  ASSERT_NO_FATAL_FAILURE(fixture.SetUp());
  FILE* file = OpenFileChecked((fixture.Dir() + "/left.bin").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fclose(file);
  fixture.TearDown();
  EXPECT_FALSE(std::filesystem::exists(fixture.Dir())) << fixture.Dir();
}

TEST_F(FileUtilTest, OpenExistsAndLength) {
  std::string path = dir_ + "/data.bin";
  FILE* file = OpenFileChecked(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fwrite("0123456789", 1, 10, file);
  fclose(file);
  long size = 0;
  EXPECT_EQ(GetFileLength(&size, path.c_str()), 1);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(FileExists(path.c_str()), 1);
  EXPECT_EQ(FileExists(dir_.c_str()), 1);
  EXPECT_EQ(FileExists((dir_ + "/none").c_str()), 0);
  EXPECT_EQ(GetFileLength(&size, (dir_ + "/none").c_str()), 0);
  EXPECT_EQ(OpenFileChecked("", "rb"), nullptr);
  EXPECT_EQ(OpenFileChecked(nullptr, "rb"), nullptr);
}

// The directory is put in front only when the name has no backslash of its own. A path too long is
// cut to fit: "DATA1\l" is seven characters plus the terminator. The extension starts after the
// last dot.
TEST(PathTest, MakePathAndExtensions) {
  char out[32];
  MakePath(out, "file.dat", "DATA1", sizeof out);
  EXPECT_STREQ(out, "DATA1\\file.dat");
  MakePath(out, "save\\x.dat", "DATA1", sizeof out);
  EXPECT_STREQ(out, "save\\x.dat");
  char small[8];
  MakePath(small, "longname.dat", "DATA1", sizeof small);
  EXPECT_STREQ(small, "DATA1\\l");

  EXPECT_STREQ(GetFileExtension("a.b.wav"), "wav");
  EXPECT_EQ(GetFileExtension("noext"), nullptr);
  StripExtension(out, "a.b.wav", sizeof out);
  EXPECT_STREQ(out, "a.b");
  StripExtension(out, "noext", sizeof out);
  EXPECT_STREQ(out, "noext");
  StripExtension(out, nullptr, sizeof out);
  EXPECT_STREQ(out, "");
}

// ToggleDebug flips the flag and returns its new state, so when the first flip gives the wrong
// state a second one puts the flag back to where it was, which is the state wanted.
void SetDebug(int on) {
  if (ToggleDebug() != on) ToggleDebug();
}

std::vector<std::string> RingLines(const CTextDisplay& display, int count) {
  std::vector<std::string> lines;
  for (int line = 0; line < count; ++line) lines.push_back(RingLine(display, line));
  return lines;
}

// With the flag off the calls still return 1 but print nothing. With it on, DebugMsg adds the
// "DBG: " prefix and ends the line, DebugMsgRaw only ends the line, and DebugMsgNoNL does neither,
// so its two parts share a line until DebugNewLine.
TEST(DebugOutputTest, PrintsOnlyWhileTheFlagIsOn) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    SetDebug(0);
    EXPECT_EQ(DebugMsg("%s", "hidden"), 1);
    EXPECT_EQ(DebugMsgRaw("%s", "hidden"), 1);
    EXPECT_EQ(DebugMsgNoNL("%s", "hidden"), 1);
    EXPECT_EQ(DebugNewLine(), 1);
    SetDebug(1);
    DebugMsg("Loading %s %d", "sounds", 5);
    DebugMsgRaw("DBG (Random): Rolled %d (chance %d)", 42, 50);
    DebugMsgNoNL("%s", "part one, ");
    DebugMsgNoNL("%s", "part two");
    DebugNewLine();
    SetDebug(0);
    EXPECT_EQ(RingLines(display, 4), (std::vector<std::string>{"DBG: Loading sounds 5",
                                                                "DBG (Random): Rolled 42 (chance 50)",
                                                                "part one, part two", ""}));
  });
}

TEST(DebugOutputTest, AnOverLongTextIsCutAtTheBuffers) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    SetDebug(1);
    std::string longText(3000, 'd');
    DebugMsg("%s", longText.c_str());
    SetDebug(0);
    std::string shown;
    // The long text spreads over several display lines, so they are joined before the count; the
    // capitals of the prefix do not count as 'd'.
    for (const std::string& line : RingLines(display, 10)) shown += line;
    // "DBG: " and the text fill the 512-byte print buffer, terminator included.
    EXPECT_EQ(shown.substr(0, 4), "DBG:");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'd'), 511 - 5);
  });
}

// ---- The random-number test menu ---------------------------------------------------

std::string AllText(const CTextDisplay& display) {
  std::string text;
  for (const std::string& line : RingLines(display, 40)) text += line + "\n";
  return text;
}

TEST(UtilityBenchmarksTest, CountsEveryValueOfTheRange) {
  const char* keys = "text 1\nkey RETURN\ntext 50\nkey RETURN\ntext 3\nkey RETURN\ntext 4\nkey RETURN\nkey N\n";
  RunText(keys, [](CTextDisplay& display, CTextInput&) {
    SeedRandomWith(1);
    EXPECT_EQ(UtilityBenchmarks(), 1);
    int threes = 0;
    SeedRandomWith(1);
    // Seeding again replays the draws the menu used, one for each iteration. The range 3..4 has
    // two values, so an even draw gives 3 and an odd one 4.
    for (int i = 0; i < 50; ++i) threes += NextRandom() % 2 == 0;
    std::string text = AllText(display);
    EXPECT_NE(text.find("*** Utility Benchmarks ***\n1) Random number generator\nChoice: 1\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Results:\n3: " + std::to_string(threes) + "  4: " + std::to_string(50 - threes)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Lowest: 3, Highest: 4\nAgain? "), std::string::npos) << text;
  });
}

// Refused settings are zero iterations, a negative minimum and a maximum equal to the minimum.
// UtilityBenchmarks returns 1 here too, so the message and the absence of results are what tell a
// refusal from a run.
TEST(UtilityBenchmarksTest, RefusesBadSettings) {
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"text 1\nkey RETURN\ntext 0\nkey RETURN\n", "Out of range"},
      {"text 1\nkey RETURN\ntext 5\nkey RETURN\ntext -1\nkey RETURN\n", "Out of range"},
      {"text 1\nkey RETURN\ntext 5\nkey RETURN\ntext 4\nkey RETURN\ntext 4\nkey RETURN\n",
       "Max must be greater than min"},
  };
  for (const Case& c : cases) {
    RunText(c.keys, [&](CTextDisplay& display, CTextInput&) {
      EXPECT_EQ(UtilityBenchmarks(), 1);
      EXPECT_NE(AllText(display).find(c.message), std::string::npos) << c.keys;
      EXPECT_EQ(AllText(display).find("Results:"), std::string::npos) << c.keys;
    });
  }
  RunText("text 2\nkey RETURN\n", [](CTextDisplay& display, CTextInput&) {
    EXPECT_EQ(UtilityBenchmarks(), 1);
    EXPECT_EQ(AllText(display).find("Iterations?"), std::string::npos);
  });
}

}  // namespace
