// Fonts as the text display asks for them: a face's own fixed-pitch flag, and
// the default height for a height of 0 or less.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = "wait 3600000\n";
    ASSERT_EQ(plat::Init(&options), 1);
  }
  void TearDown() override { plat::Shutdown(); }
  static plat::FontMetrics Metrics(const char* face, int height, int weight) {
    plat::FontMetrics metrics;
    plat::FontId font = plat::CreateFont(face, height, weight);
    EXPECT_NE(font, 0) << face << " " << height << " " << weight;
    if (font) {
      EXPECT_EQ(plat::GetFontMetrics(font, &metrics), 1);
    }
    plat::DeleteFont(font);
    return metrics;
  }
};

TEST_F(FontsTest, FixedPitchIsTheFacesOwn) {
  struct Case {
    const char* face;
    int height, weight, fixedPitch;
  } cases[] = {
      {"Courier New", 15, 700, 1}, {"Courier New", 15, 400, 1}, {"Courier New", 30, 700, 1},
      {"Courier", 13, 700, 1},     {"Fixedsys", 15, 0, 1},      {"DejaVu Sans", 15, 400, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Metrics(c.face, c.height, c.weight).fixedPitch, c.fixedPitch) << c.face << " " << c.height << " " << c.weight;
}

TEST_F(FontsTest, AHeightOfZeroOrLessIsTheDefaultHeight) {
  plat::FontMetrics asked = Metrics("Courier New", 16, 0);
  for (int height : {0, -1, -15}) {
    plat::FontMetrics metrics = Metrics("Courier New", height, 0);
    EXPECT_EQ(metrics.height, 16) << height;
    EXPECT_EQ(metrics.maxCharWidth, asked.maxCharWidth) << height;
    EXPECT_EQ(metrics.fixedPitch, 1) << height;
  }
  EXPECT_EQ(plat::CreateFont("Courier New", 513, 0), 0);  // beyond what a cell may be
  EXPECT_EQ(plat::CreateFont(nullptr, 15, 0), 0);
}

}  // namespace
