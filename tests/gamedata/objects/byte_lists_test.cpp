/*
 * Tests byte storage addressed from position 1: single bytes, four-byte ints laid over them, a
 * printed listing of the flags that are not zero, and a list filled from a counted line of text.
 * Bytes and ints share the same storage, so setting one byte changes an int that spans it. Set and
 * Get count from one, while the pointer from GetData counts from zero. The line loader hands its
 * list to the caller, who must free it, and leaves null on failure.
 */
#include "gamedata/objects/byte_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data_file_dir.h"
#include "framework/files/text_cursor.h"
#include "framework/utilities/utilities.h"

namespace {

TEST(CBListTest, BytesLiveAtOneBasedPositions) {
  CBList list;
  ASSERT_EQ(list.Init(4), 1);
  // Starts at 99 so that reading 0 shows both that Init cleared the byte and that Get wrote the
  // result.
  uint8_t value = 99;
  for (int pos = 1; pos <= 4; ++pos) {
    EXPECT_EQ(list.Get(pos, &value), 1);
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(list.Set(1, 7), 1);
  EXPECT_EQ(list.Set(4, 255), 1);
  for (int outside : {0, 5, -1}) {
    EXPECT_EQ(list.Set(outside, 1), 0) << outside;
    EXPECT_EQ(list.Get(outside, &value), 0) << outside;
  }
  list.Get(1, &value);
  EXPECT_EQ(value, 7);
  list.Get(4, &value);
  EXPECT_EQ(value, 255);
  // A refused Init also gives up the earlier contents, so position 1 can no longer be read.
  EXPECT_EQ(list.Init(-1), 0);
  EXPECT_EQ(list.Get(1, &value), 0);
}

TEST(CBListTest, IntsTakeFourPositionsLowestByteFirst) {
  CBList list;
  ASSERT_EQ(list.Init(16), 1);
  // An int needs its own position and the next three, so in 16 bytes the last valid start is 13,
  // covering 13 to 16.
  for (int pos = 1; pos <= 13; ++pos) EXPECT_EQ(list.SetInt(pos, pos), 1) << pos;
  for (int pos : {0, 14, 15, 16, -3}) {
    int value = 0;
    EXPECT_EQ(list.SetInt(pos, 1), 0) << pos;
    EXPECT_EQ(list.GetInt(pos, &value), 0) << pos;
  }
  // Unaligned, and sharing bytes with the flags around it.
  ASSERT_EQ(list.SetInt(3, static_cast<int>(0x80FF0201u)), 1);
  uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) list.Get(3 + i, &bytes[i]);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[1], 0x02);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0x80);
  int value = 0;
  ASSERT_EQ(list.GetInt(3, &value), 1);
  EXPECT_EQ(value, static_cast<int>(0x80FF0201u));
  // Position 4 is the second lowest byte of the int at 3, so 02 becomes 10 and the other three
  // bytes stay.
  list.Set(4, 0x10);
  list.GetInt(3, &value);
  EXPECT_EQ(value, static_cast<int>(0x80FF1001u));
}

TEST(DisplayFlagsTest, ListsNonZeroFlagsWithOrWithoutBits) {
  CBList list;
  ASSERT_EQ(list.Init(6), 1);
  list.Set(2, 5);
  list.Set(6, 128);
  ::testing::internal::CaptureStdout();
  // The second argument turns on the bits, highest first: 5 is shown as 0 0 0 0 0 1 0 1. A null
  // list is no error and prints None!
  EXPECT_EQ(DisplayFlags(&list, 0), 1);
  EXPECT_EQ(DisplayFlags(&list, 1), 1);
  EXPECT_EQ(DisplayFlags(nullptr, 1), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "2: 5\n6: 128\n\n"
            "2: 5 (0 0 0 0 0 1 0 1)\n6: 128 (1 0 0 0 0 0 0 0)\n\n"
            "None!\n\n");
}

TEST(CBListExTest, ContainsLooksOnlyAtItsBytes) {
  CBListEx list;
  EXPECT_EQ(list.Contains(0), 0);  // no data
  ASSERT_EQ(list.Init(3), 1);
  EXPECT_EQ(list.Contains(0), 1);
  // Index 1 here is position 2 for Set and Get.
  list.GetData()[1] = 4;
  EXPECT_EQ(list.Contains(4), 1);
  EXPECT_EQ(list.Contains(5), 0);
}

class BListExFileTest : public DataFileDirTest {};

TEST_F(BListExFileTest, ReadsACountedLineOfBytes) {
  struct Case {
    const char* line;
    int result;
    // Left empty in a row that succeeds, it marks the 255-byte list, which is checked by its count
    // and first byte instead.
    std::vector<int> bytes;
    // A count may be 1 to 255. Fewer values than declared leave zeros, but one too many fails the
    // line. Values keep their low byte, so 300 is stored as 44 and -1 as 255.
    const char* message;
  } cases[] = {
      {" 3 1 2 3\n", 1, {1, 2, 3}, ""},
      {" 3 4 300\n", 1, {4, 44, 0}, ""},  // a byte of each atoi; the rest stay 0
      {" 4 255 256 -1 4294967297\n", 1, {255, 0, 255, 1}, ""},  // the number read whole, its low byte kept
      {" 1\n", 1, {0}, ""},
      {" 255 9\n", 1, {}, ""},
      {" 2 1 2 3\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): List exceeds declared size\n"},
      {" 0 1\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (0)\n"},
      {" 256 1\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (256)\n"},
      {" -4 1\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (-4)\n"},
      // Held at the count's 16-bit edges, not wrapped to 1.
      {" 65537 1\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (32767)\n"},
      {" -65535 1\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (-32768)\n"},
      {" x\n", 0, {}, "ERROR (LoadCreateBListExOpenFile): Size out of range (0)\n"},
  };
  for (const Case& c : cases) {
    Write("types.dat", c.line);
    CTextCursor file;
    ASSERT_EQ(file.OpenText("types.dat"), 1);
    CBListEx* list = nullptr;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(LoadCreateBListExOpenFile(&file, &list), c.result) << c.line;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message) << c.line;
    // Takes ownership before the checks, so the list is freed on each way out of the loop body.
    std::unique_ptr<CBListEx> owned(list);
    if (!c.result) {
      EXPECT_EQ(list, nullptr);
      continue;
    }
    ASSERT_NE(list, nullptr);
    if (c.bytes.empty()) {
      EXPECT_EQ(list->GetCount(), 255);
      EXPECT_EQ(list->GetData()[0], 9);
      continue;
    }
    EXPECT_EQ(std::vector<int>(list->GetData(), list->GetData() + list->GetCount()), c.bytes) << c.line;
  }
  ::testing::internal::CaptureStdout();
  CBListEx* list = nullptr;
  EXPECT_EQ(LoadCreateBListExOpenFile(nullptr, &list), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR (LoadCreateBListExOpenFile): Missing param(s)\n");
}

}  // namespace
