// Fonts as the text display asks for them: a face's own fixed-pitch flag, the
// default height for a height of 0 or less, and every glyph to the pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/framebuffer.h"
#include "platform/startup.h"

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

// Every glyph of the fonts the displays use, each drawn first in an order
// that jumps about the code page and in colours that change often, then the
// whole page in order: the checksums of the pictures were taken when glyphs
// were all rendered as the font was made. A change to them is a change of
// what players see.
TEST_F(FontsTest, EveryGlyphIsDrawnAsItWasFirstRendered) {
  struct Case {
    const char* face;  // nullptr: the stock font of that number
    int stockOrHeight, weight;
    uint64_t checksum;
  } cases[] = {
      {nullptr, 16, 0, 0x912479a115f70e0eULL},         {nullptr, 11, 0, 0x5ae1f4ef8194dc7dULL},
      {"Fixedsys", 30, 400, 0x20c4ba301507fa6eULL},    {"Courier New", 15, 700, 0x8a1896cec30dacc6ULL},
      {"Courier New", 30, 400, 0x0787377582b5b7f7ULL}, {"DejaVu Sans", 15, 400, 0x8643e2b6e3481cafULL},
  };
  const COLORREF pairs[][2] = {{RGB(255, 255, 255), RGB(0, 0, 0)},
                               {RGB(0, 0, 0), RGB(255, 255, 255)},
                               {RGB(200, 30, 90), RGB(10, 20, 30)}};
  for (const Case& c : cases) {
    plat::FontId font = c.face ? plat::CreateFont(c.face, c.stockOrHeight, c.weight) : plat::GetStockFont(c.stockOrHeight);
    plat::FontMetrics metrics;
    ASSERT_EQ(plat::GetFontMetrics(font, &metrics), 1) << (c.face ? c.face : "stock") << " " << c.stockOrHeight;
    // Two pages of 16 x 16 cells side by side.
    const int cellWidth = metrics.maxCharWidth, cellHeight = metrics.height;
    ASSERT_EQ(plat::FramebufferReset(32 * cellWidth, 16 * cellHeight, 0), 1);
    for (int i = 0; i < 256; ++i) {
      unsigned char ch = static_cast<unsigned char>(i * 167 + 89);
      char text[1] = {static_cast<char>(ch)};
      const auto& pair = pairs[i % 3];
      ASSERT_EQ(plat::DrawText(font, (ch % 16) * cellWidth, (ch / 16) * cellHeight, text, 1, pair[0], pair[1]), 1);
    }
    for (int row = 0; row < 16; ++row) {
      char text[16];
      for (int column = 0; column < 16; ++column) text[column] = static_cast<char>(row * 16 + column);
      ASSERT_EQ(plat::DrawText(font, 16 * cellWidth, row * cellHeight, text, 16, pairs[row % 2][0], pairs[row % 2][1]), 1);
    }
    int width = 0, height = 0;
    const uint32_t* pixels = plat::Framebuffer(&width, &height);
    uint64_t checksum = 0xcbf29ce484222325ULL;  // FNV-1a over the pixels and the metrics
    auto add = [&checksum](const void* bytes, size_t size) {
      for (size_t i = 0; i < size; ++i) checksum = (checksum ^ static_cast<const unsigned char*>(bytes)[i]) * 0x100000001b3ULL;
    };
    add(pixels, sizeof(uint32_t) * width * height);
    add(&metrics, sizeof metrics);
    EXPECT_EQ(checksum, c.checksum) << (c.face ? c.face : "stock") << " " << c.stockOrHeight;
    if (c.face) plat::DeleteFont(font);
  }
}

}  // namespace
