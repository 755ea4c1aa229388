/*
 * Checks the array's file format in both directions: the exact bytes that Save writes, what Load
 * accepts, and how damaged or missing files are refused. The files are written byte by byte from
 * strings, so a test controls header and cells alike. A failure is judged by the result 0 and by
 * the message in the global g_lastErrorText, and a failed Load must also leave the array's size
 * and cells as they were.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "framework/app_shell.h"
#include "framework/files/image_array.h"
#include "support/temp_dir.h"

namespace {

class ImageArrayFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return dir_.Native(name); }
  void Write(const std::string& path, const std::string& bytes) const { WriteBytes(path, bytes); }
  std::string Read(const std::string& path) const { return ReadBytes(path); }

  TempDir dir_{TempDir::kStay};
};

// The values climb in steps of 7, from 1 to 162 for 24 cells, so a shifted or swapped cell changes
// the result.
std::string Cells(int count) {
  std::string cells;
  for (int i = 0; i < count; ++i) cells.push_back(static_cast<char>(i * 7 + 1));
  return cells;
}

TEST_F(ImageArrayFileTest, SavedFileIsTheThreeHeaderLinesAndTheRawCells) {
  CBArray array;
  ASSERT_EQ(array.Create(3, 2, 4), 1);  // 3 wide, 2 high
  std::string cells = Cells(24);
  array.CopyFromBytes(cells.data());
  std::string path = Path("pic.b1");
  ASSERT_EQ(array.Save(path.c_str()), 1);
  // The size line has the height first, so Create(3, 2, 4) is saved as "2 3 4". The cells follow
  // the tag's line end directly and run to the end of the file.
  EXPECT_EQ(Read(path), "KESTRELVAN1987 B1 V1\n2 3 4\n<Data>\n" + cells);

  CBArray loaded;
  ASSERT_EQ(loaded.Load(path.c_str()), 1);
  int width, height, depth;
  loaded.GetSize(&width, &height, &depth);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(loaded.GetBuffer()), 24), cells);
}

TEST_F(ImageArrayFileTest, OtherWordsAfterTheHeaderWordAreNotCompared) {
  std::string path = Path("other.b1");
  Write(path, "KESTRELVAN1987 B9 whatever\n1 2 1\n<Data>\nxy");
  CBArray array;
  ASSERT_EQ(array.Load(path.c_str()), 1);
  int width, height;
  array.GetSize(&width, &height, nullptr);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(memcmp(array.GetBuffer(), "xy", 2), 0);
}

TEST_F(ImageArrayFileTest, ABlockOfTheSameByteSizeIsReusedWithTheFilesDimensions) {
  std::string path = Path("same.b1");
  Write(path, "KESTRELVAN1987 B1 V1\n2 4 1\n<Data>\nabcdefgh");
  CBArray array;
  // 2 * 2 * 2 is 8 bytes, as many as the file's 4 wide, 2 high and 1 deep, so Load can keep the
  // block and only the dimensions change.
  ASSERT_EQ(array.Create(2, 2, 2), 1);
  unsigned char* block = array.GetBuffer();
  ASSERT_EQ(array.Load(path.c_str()), 1);
  EXPECT_EQ(array.GetBuffer(), block);
  int width, height, depth;
  array.GetSize(&width, &height, &depth);
  // Packs the three sizes into one number: 4, 2 and 1 give 421.
  EXPECT_EQ(width * 100 + height * 10 + depth, 421);
  EXPECT_EQ(memcmp(block, "abcdefgh", 8), 0);
}

TEST_F(ImageArrayFileTest, BadFilesAreRefusedAndLeaveTheArrayAsItWas) {
  // The size cases aim at the arithmetic. 4294967296 is 2 to the 32nd, one more than 32 bits hold,
  // and 65536 * 65536 * 4 is 2 to the 34th, which would wrap to 0 in a 32-bit product and seem to
  // fit the file. The truncated body has 23 of the 24 bytes it needs.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
    const char* named = nullptr;  // what standard error names at the header's line 2
  } cases[] = {
      {"empty file", "", "CBArray::Load: Failed to load file type header"},
      {"other header word", "KESTRELVAN1988 B1 V1\n1 1 1\n<Data>\nx", "CBArray::Load: Incorrect header"},
      {"no sizes", "KESTRELVAN1987 B1 V1\n<Data>\nx", "CBArray::Load: Failed to load data header", "\"<Data>\" is no data header"},
      {"two sizes", "KESTRELVAN1987 B1 V1\n1 1\n<Data>\nx", "CBArray::Load: Failed to load data header",
       "\"1 1\" is no data header"},
      {"negative size", "KESTRELVAN1987 B1 V1\n-1 1 1\n<Data>\nx", "CBArray::Load: Failed to load data header"},
      {"zero size", "KESTRELVAN1987 B1 V1\n0 1 1\n<Data>\n", "CBArray::Load: Failed to load data header",
       "\"0 1 1\" is no data header: a size of 0"},
      {"size past 32 bits", "KESTRELVAN1987 B1 V1\n4294967296 1 1\n<Data>\nx",
       "CBArray::Load: Failed to load data header"},
      {"product overflows", "KESTRELVAN1987 B1 V1\n2147483647 2147483647 2147483647\n<Data>\nx",
       "CBArray::Load: Failed to load data header"},
      {"larger than the file", "KESTRELVAN1987 B1 V1\n65536 65536 4\n<Data>\nxxxx",
       "CBArray::Load: Failed to load byte data", "\"65536 65536 4\" needs 17179869184 bytes of cells"},
      {"no data tag", "KESTRELVAN1987 B1 V1\n1 1 1\n<Dat>\nx", "CBArray::Load: Failed to find data tag"},
      {"truncated body", "KESTRELVAN1987 B1 V1\n2 3 4\n<Data>\n" + Cells(23),
       "CBArray::Load: Failed to load byte data"},
  };
  std::string path = Path("bad.b1");
  for (const Case& c : cases) {
    Write(path, c.bytes);
    CBArray array;
    // Known sizes and content to compare with after the failed Load: 1 wide, 2 high and 1 deep
    // pack into 121.
    ASSERT_EQ(array.Create(1, 2, 1), 1);
    memcpy(array.GetBuffer(), "ok", 2);
    // Cleared so that the message of the case before, which is often the same text, cannot pass
    // for this one's.
    g_lastErrorText[0] = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(array.Load(path.c_str()), 0) << c.what;
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.named) { EXPECT_NE(said.find(std::string("bad.b1 line 2: ") + c.named), std::string::npos) << said; }
    EXPECT_STREQ(g_lastErrorText, c.message) << c.what;
    int width, height, depth;
    array.GetSize(&width, &height, &depth);
    EXPECT_EQ(width * 100 + height * 10 + depth, 121) << c.what;
    EXPECT_EQ(memcmp(array.GetBuffer(), "ok", 2), 0) << c.what;
  }
}

TEST_F(ImageArrayFileTest, MissingFilesAndNamesAreReported) {
  CBArray array;
  // An empty name is refused with a message of its own, different from that of a file that cannot
  // be opened.
  EXPECT_EQ(array.Load(""), 0);
  EXPECT_STREQ(g_lastErrorText, "CBArray::Load: Empty string invalid file name");
  std::string missing = Path("missing.b1");
  EXPECT_EQ(array.Load(missing.c_str()), 0);
  EXPECT_EQ(std::string(g_lastErrorText), "CBArray::Load: Failed to open file \"" + missing + "\"");

  ASSERT_EQ(array.Create(1, 1, 1), 1);
  // The directories no and such do not exist, and Save does not create them, so opening the file
  // fails.
  std::string nowhere = Path("no/such/dir.b1");
  EXPECT_EQ(array.Save(nowhere.c_str()), 0);
  EXPECT_EQ(std::string(g_lastErrorText), "CBArray::Save: Failed to open file \"" + nowhere + "\"");
}

}  // namespace
