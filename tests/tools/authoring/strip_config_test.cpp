// DFStrip.cfg: the values are the rest of their lines, with at most eight
// leading blanks skipped.
#include "tools/authoring/strip_config.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

TEST(StripConfigTest, ReadsTheRestOfEachLine) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(WriteBytes("DFStrip.cfg", "# the tool's folders\r\nSDIR: DATA1\\maps  old\r\nDDIR:" +
                                                    std::string(9, ' ') + "ship\r\nOTHER: x\r\n"));
  CStripConfig config;
  ASSERT_EQ(LoadStripConfig("DFStrip.cfg", &config), 1);
  EXPECT_EQ(config.sourceDirectory, "DATA1\\maps  old");
  // Nine blanks after the colon: the ninth stays.
  EXPECT_EQ(config.destinationDirectory, " ship");
}

TEST(StripConfigTest, MissingFileLeavesTheValues) {
  TempDir dir;
  CStripConfig config;
  config.sourceDirectory = "kept";
  EXPECT_EQ(LoadStripConfig("DFStrip.cfg", &config), 0);
  EXPECT_EQ(config.sourceDirectory, "kept");
}

}  // namespace
