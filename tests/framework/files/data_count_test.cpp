/*
 * Holds the counts that size lists in data files to a limit. The limit is tried first on bare
 * numbers, then through a reader that takes the number from text, and last through the list
 * readers of CDataFile and a sound set loader that would allocate by it. A refusal shows twice, as
 * a return value or null and as one line on stdout, so the tests capture stdout around the calls.
 */
#include "framework/files/data_count.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/data_file_dir.h"
#include "framework/files/text_cursor.h"
#include "framework/files/data_file.h"
#include "framework/sound/sound_set.h"

namespace {

// Capturing is global to the process and cannot be nested, so body must not capture stdout itself.
// A failing EXPECT inside body prints into the captured text, so it also upsets the comparison of
// that text.
template <class Body>
std::string Printed(Body&& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

class DataCountTest : public DataFileDirTest {};

TEST_F(DataCountTest, CountsUpToTheLimitPassAndLargerOnesAreNamed) {
  // Below an int's range a count would wrap, when a reader cuts it to an
  // int, into a list of any size: -4294967288 into 8, -2147483649 into the
  // largest int.
  struct Case {
    // Wider than int, so that -2147483649 and 9000000000000 reach the check uncut.
    long long count;
    int fits;
    // The tail of the message after the number. Negative counts down to -2147483648 pass here,
    // because this check guards only the upper limit and the int range; ReadCountLimited refuses
    // them later.
    const char* why;
  } cases[] = {{0, 1, ""},
               {-5, 1, ""},
               {-2147483648LL, 1, ""},
               {65535, 1, ""},
               {65536, 0, " is above the limit of 65535"},
               {2000000000, 0, " is above the limit of 65535"},
               {9000000000000LL, 0, " is above the limit of 65535"},
               {-2147483649LL, 0, " is out of range"},
               {-4294967288LL, 0, " is out of range"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    int result = -1;
    std::string printed = Printed([&] { result = CheckCountLimit("Reader", "LIST:", c.count, kMaxIdListCount); });
    EXPECT_EQ(result, c.fits);
    const std::string message = c.fits ? "" : "ERROR (Reader): LIST: count " + std::to_string(c.count) + c.why;
    EXPECT_EQ(printed, c.fits ? "" : message + "\n");
    // The variant with a buffer gives the same message without the line end, and a count that fits
    // must leave the text empty.
    char text[128] = "";
    EXPECT_EQ(CheckCountLimitInto("Reader", "LIST:", c.count, kMaxIdListCount, text, sizeof text), c.fits);
    EXPECT_EQ(std::string(text), message);
  }
}

// A long number is read whole, not wrapped into a small int first.
TEST_F(DataCountTest, ReadingACountRefusesLongNumbers) {
  // A refused count leaves value at 0. A missing count or a word fails without a message. The
  // 23-digit number is held at the largest 64-bit value, which is why the message shows
  // 9223372036854775807, and 4294967297 would pass as 1 if it were cut to 32 bits.
  struct Case {
    const char* text;
    int read;
    int value;
    const char* printed;
  } cases[] = {
      {" 12\n", 1, 12, ""},
      {"\n  65535", 1, 65535, ""},
      {" -3", 0, 0, "ERROR (R): K: count -3 is below 0\n"},
      {" 65536", 0, 0, "ERROR (R): K: count 65536 is above the limit of 65535\n"},
      {" 4294967297", 0, 0, "ERROR (R): K: count 4294967297 is above the limit of 65535\n"},
      {" 99999999999999999999999", 0, 0, "ERROR (R): K: count 9223372036854775807 is above the limit of 65535\n"},
      {" many", 0, 0, ""},
      {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("count.dat", c.text);
    CTextCursor file;
    ASSERT_EQ(file.OpenText("count.dat"), 1);
    int value = 0, read = -1;
    std::string printed = Printed([&] { read = ReadCountLimited(&file, "R", "K:", kMaxIdListCount, &value); });
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(DataCountTest, DataFileListsAreHeldToTheIdLimit) {
  Write("lists.dat", "LIST: 65536\nLIST: 65535\n");
  CDataFile file;
  ASSERT_EQ(file.Open("lists.dat"), 1);
  std::unique_ptr<CVPIList> ilist;
  EXPECT_EQ(Printed([&] { ilist = file.ReadIList("LoadThings"); }),
            "ERROR (LoadThings): LIST: count 65536 is above the limit of 65535\n");
  EXPECT_EQ(ilist, nullptr);
  // The refused line has been used up, so this call finds the second LIST: line, whose count is
  // exactly the limit.
  std::unique_ptr<CVPList> list = file.ReadVPList(0, "LoadThings");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSize(), 65535);

  Write("lists.dat", "LIST: 2000000000\nLIST: 70000\n");
  ASSERT_EQ(file.Open("lists.dat"), 1);
  CVPList into;
  EXPECT_EQ(Printed([&] { EXPECT_EQ(file.ReadVPListIntoChecked(&into, "LoadThings"), 0); }),
            "ERROR (LoadThings): LIST: count 2000000000 is above the limit of 65535\n");
  EXPECT_EQ(into.GetSize(), 0);
  // ReadVPListInto returns 1 even when the count is refused, unlike the checked call above; only
  // the message and the unchanged size tell.
  EXPECT_EQ(Printed([&] { EXPECT_EQ(file.ReadVPListInto(&into, "LoadThings"), 1); }),
            "ERROR (LoadThings): LIST: count 70000 is above the limit of 65535\n");
  EXPECT_EQ(into.GetSize(), 0);
}

TEST_F(DataCountTest, ASoundSetOfMoreThanTheIdsIsRefused) {
  std::filesystem::create_directory("DATA1");
  // The count fits an int, so it is the limit that refuses it and not the range check.
  Write("DATA1/SSET.dat", "SS: 100000000\n");
  CVPIList* set = nullptr;
  EXPECT_EQ(Printed([&] { set = LoadScenarioSoundSet(1); }),
            "ERROR (LoadCreateSoundSet): SS: count 100000000 is above the limit of 65535\n");
  EXPECT_EQ(set, nullptr);
  // A refused load returns null, and the matching delete is called with it all the same.
  DeleteSoundSet(set);
}

}  // namespace
