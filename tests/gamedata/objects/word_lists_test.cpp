/*
 * Checks two holders of 16-bit values, the growing CWList and the fixed-size CWORDList, along with
 * the functions that load such values from a line of a data file and write them back. The loader
 * tests open a line as a file, run the loader and compare the values; where messages matter,
 * standard output is captured around the call.
 */
#include "gamedata/objects/word_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "framework/utilities/utilities.h"

namespace {

// A null array comes back as an empty vector, so a test that must tell a missing array from an
// empty one has to check the pointer itself.
std::vector<int> Values(const uint16_t* values, int count) {
  return values ? std::vector<int>(values, values + count) : std::vector<int>{};
}

TEST(CWListTest, GrowsByEightOrByWhatIsAsked) {
  CWList list;
  EXPECT_EQ(list.GetItems(), nullptr);
  ASSERT_EQ(list.Add(5), 1);
  EXPECT_EQ(list.GetCapacity(), 8);
  ASSERT_EQ(list.Add(6), 1);
  ASSERT_EQ(list.Add(7), 1);
  const uint16_t twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_EQ(list.AddArray(twelve, 12), 1);
  // Growth adds the larger of eight and the number asked for: 3 values in 8 places need 12 more,
  // so the capacity becomes 8 + 12 = 20, not 16.
  EXPECT_EQ(list.GetCapacity(), 20);
  EXPECT_EQ(list.GetCount(), 15);
  // Reads the whole capacity, past the 15 values in use, to show that the spare places hold zeros.
  EXPECT_EQ(Values(list.GetItems(), 20),
            (std::vector<int>{5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0, 0}));
  EXPECT_EQ(list.AddArray(twelve, 0), 1);
  EXPECT_EQ(list.AddArray(twelve, -2), 1);
  EXPECT_EQ(list.GetCount(), 15);
  EXPECT_EQ(list.Contains(12), 1);
  EXPECT_EQ(list.Contains(13), 0);
  // Room that is there already changes nothing.
  EXPECT_EQ(list.Reserve(5), 1);
  EXPECT_EQ(list.GetCapacity(), 20);
  // 15 values and 6 more need 21 places, one more than the 20 there, so the minimum step of eight
  // applies: 20 + 8 = 28.
  EXPECT_EQ(list.Reserve(6), 1);
  EXPECT_EQ(list.GetCapacity(), 28);
}

TEST(CWListTest, AttachTakesOverAnArray) {
  CWList list;
  // The array must come from new[] and is not deleted here, because the list takes it over. It
  // arrives full, so the next Add grows it from 3 to 11 and has to carry 4, 5 and 6 across.
  list.Attach(new uint16_t[3]{4, 5, 6}, 3, 3);
  EXPECT_EQ(list.Contains(6), 1);
  ASSERT_EQ(list.Add(7), 1);
  EXPECT_EQ(list.GetCapacity(), 11);
  EXPECT_EQ(Values(list.GetItems(), list.GetCount()), (std::vector<int>{4, 5, 6, 7}));
}

using WordListFileTest = OpenedDataFileTest;

TEST_F(WordListFileTest, WordArrayKeepsWhatFitsTheMaximum) {
  struct Case {
    const char* line;
    int maximum;
    int result;
    std::vector<int> values;
    const char* message;
  } cases[] = {
      // Each word held to 16 bits: 65537 names no member rather than member 1.
      {" 1 2 70000\n", 4, 1, {1, 2, 65535}, ""},
      {" 65535 65536 65537\n", 4, 1, {65535, 65535, 65535}, ""},
      {" -1 -9223372036854775808 99999999999999999999\n", 4, 1, {0, 0, 65535}, ""},
      {"\n", 4, 1, {}, ""},
      {" 1 2 3 4\n", 3, 1, {1, 2, 3}, "ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (3)\n"},
      {" 1\n", 0, 0, {}, "ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (0)\n"},
  };
  // A line with too many values still succeeds: the first ones up to the maximum are kept and the
  // message is printed. Only a maximum of 0 makes the load fail.
  for (const Case& c : cases) {
    CTextCursor* file = Open(c.line);
    uint16_t* values = nullptr;
    int count = -1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(LoadCreateWORDArrayOpenFile(file, c.maximum, &values, &count), c.result) << c.line;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message);
    if (c.result) {
      EXPECT_EQ(Values(values, count), c.values) << c.line;
      // A blank line also yields an allocated array, with a count of 0. The comparison above can't
      // show this, since Values treats null as empty.
      EXPECT_NE(values, nullptr);
    }
    // The caller owns the loaded array. After a refused load the pointer is still null, and
    // deleting that does nothing.
    delete[] values;
  }
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LoadCreateWORDArrayOpenFile(nullptr, 3, nullptr, nullptr), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)\n");
}

TEST_F(WordListFileTest, WordListWrapsTheValues) {
  // Reading stops at the end of the line, so the 1 after MORE doesn't join the list.
  std::unique_ptr<CWORDList> list(LoadCreateWORDListOpenFile(Open(" 7 8 9\nMORE 1\n"), 256));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Values(list->GetValues(), list->GetCount()), (std::vector<int>{7, 8, 9}));
}

TEST_F(WordListFileTest, SizedListFillsTheRestWithZeros) {
  struct Case {
    const char* line;
    uint16_t size;
    std::vector<int> values;  // empty: the load fails
  } cases[] = {
      {" 4 9\n", 5, {4, 9, 0, 0, 0}},
      {"\n", 5, {0, 0, 0, 0, 0}},
      {" 3 4 9\n", 0, {4, 9, 0}},  // size 0: read from the line
      {" 0\n", 0, {}},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    std::unique_ptr<CWORDList> list(LoadCreateWListSWOpenFile(Open(c.line), c.size));
    ::testing::internal::GetCapturedStdout();
    // No successful load here gives an empty list, as the size is at least 1, so empty expected
    // values can stand for failure.
    if (c.values.empty()) {
      EXPECT_EQ(list, nullptr) << c.line;
      continue;
    }
    ASSERT_NE(list, nullptr) << c.line;
    EXPECT_EQ(Values(list->GetValues(), list->GetCount()), c.values) << c.line;
  }
}

TEST_F(WordListFileTest, WriterPutsTheKeywordAndEachValueWithABlank) {
  CWORDList list;
  ASSERT_EQ(list.Init(3), 1);
  list.GetValues()[0] = 65535;
  // The middle value is never assigned and is expected in the file as 0.
  list.GetValues()[2] = 12;
  CWORDList empty;
  FILE* out = OpenFileChecked("out.dat", "wb");
  ASSERT_NE(out, nullptr);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(WriteSizedWordArraySW(out, &list, "INVORDER: "), 1);
  EXPECT_EQ(WriteSizedWordArraySW(out, &empty, "EMPTY: "), 1);  // writes nothing
  EXPECT_EQ(WriteSizedWordArraySW(out, nullptr, "X: "), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERROR (WriteSizedWordArraySW): Missing or invalid parameter(s)\n");
  // Closing flushes the buffered output, which must happen before the file is read back.
  fclose(out);
  EXPECT_EQ(ReadBytes("out.dat"), "INVORDER: 65535 0 12 \n");
}

}  // namespace
