// The help output pair writing to a file alone.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/records_support.h"
#include "support/temp_dir.h"
#include "world/game/dual_out.h"

namespace {

// Drives CDualOut without a display: first with a file open, whose bytes are read back only after
// Close, then with nothing open at all, to pin down the return values in both states.
TEST(DualOutTest, AFileGetsEachLineWithOneLineFeedAsFormatted) {
  TempDir dir;
  CDualOut out;
  ASSERT_EQ(out.OpenFile("help.txt"), 1);
  EXPECT_EQ(out.PrintLine("A: %s", "Attack"), 1);  // no display: 1
  // Only the format is expanded: %d%% becomes 100%, while the %s %n inside the argument must reach
  // the file as plain text.
  EXPECT_EQ(out.PrintLine("%d%% %s", 100, "%s %n"), 1);
  EXPECT_EQ(out.NewLine(), 1);
  EXPECT_EQ(out.DisplayNewLine(), 1);  // the file gets nothing
  EXPECT_EQ(out.FileNewLine(), 1);
  EXPECT_EQ(out.PrintLine(nullptr), 0);
  EXPECT_EQ(out.Close(), 1);
  EXPECT_EQ(ReadBytes("help.txt"), std::string("A: Attack\n100% %s %n\n\n\n"));
}

TEST(DualOutTest, NothingOpenNothingClosed) {
  CDualOut out;
  EXPECT_EQ(out.Close(), 0);
  EXPECT_EQ(out.OpenFile(nullptr), 0);
  EXPECT_EQ(out.PrintLine("x"), 1);
}

}  // namespace
