// The framebuffer's scaled blit: every placement, clip and factor gives the
// picture that plain nearest-neighbour scaling, pixel by pixel, gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"

namespace {

constexpr int kScreenWidth = 61, kScreenHeight = 47;
constexpr uint32_t kBackground = 0x00ABCDEF;

// The blit as first written: one division per pixel, bottom-up rows.
void ReferenceBlit(std::vector<uint32_t>* screen, const std::vector<uint32_t>& picture, int width, int height,
                   int x, int y, int fx, int fy) {
  for (int64_t dy = 0; dy < kScreenHeight; ++dy)
    for (int64_t dx = 0; dx < kScreenWidth; ++dx) {
      if (dx < x || dy < y || dx >= x + int64_t{width} * fx || dy >= y + int64_t{height} * fy) continue;
      int64_t row = height - 1 - (dy - y) / fy;
      (*screen)[dy * kScreenWidth + dx] = picture[row * width + (dx - x) / fx];
    }
}

class FramebufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitQuietHeadless(), 1);
    ASSERT_EQ(plat::FramebufferReset(kScreenWidth, kScreenHeight, kBackground), 1);
  }
  void TearDown() override { plat::Shutdown(); }
};

TEST_F(FramebufferTest, ScaledBlitMatchesPixelByPixelScaling) {
  struct Case {
    int width, height, x, y, fx, fy;
  } cases[] = {
      {7, 5, 0, 0, 1, 1},     {7, 5, 3, 2, 1, 1},       {7, 5, -3, -2, 1, 1},   {7, 5, 58, 44, 1, 1},
      {7, 5, 2, 1, 2, 2},     {7, 5, -5, -3, 2, 2},     {7, 5, -4, -4, 3, 2},   {7, 5, 55, 40, 3, 3},
      {9, 4, 1, 1, 4, 1},     {9, 4, -7, 0, 1, 4},      {1, 1, 5, 5, 5, 7},     {30, 20, -13, -9, 3, 3},
      {80, 60, -10, -7, 1, 1}, {5, 5, -30, 0, 2, 2},    {5, 5, 0, 47, 1, 1},    {5, 5, 61, 0, 1, 1},
      {3, 3, -8, -8, 3, 3},   {4, 6, 10, 10, 17, 13},   {64, 1, -2, 46, 1, 1},  {1, 64, 60, -20, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> picture(static_cast<size_t>(c.width) * c.height);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    int width = 0, height = 0;
    uint32_t* screen = plat::Framebuffer(&width, &height);
    ASSERT_TRUE(screen);
    std::fill(screen, screen + width * height, kBackground);
    std::vector<uint32_t> expected(static_cast<size_t>(width) * height, kBackground);
    ReferenceBlit(&expected, picture, c.width, c.height, c.x, c.y, c.fx, c.fy);
    ASSERT_EQ(plat::BlitScaled(picture.data(), c.width, c.height, c.x, c.y, c.fx, c.fy), 1);
    std::vector<uint32_t> drawn(screen, screen + width * height);
    EXPECT_EQ(drawn, expected) << c.width << "x" << c.height << " at " << c.x << "," << c.y << " x" << c.fx
                               << "," << c.fy;
  }
}

TEST_F(FramebufferTest, ScaledBlitRefusesWhatCannotBeDrawn) {
  uint32_t pixel = 1;
  EXPECT_EQ(plat::BlitScaled(nullptr, 1, 1, 0, 0, 1, 1), 0);
  EXPECT_EQ(plat::BlitScaled(&pixel, 0, 1, 0, 0, 1, 1), 0);
  EXPECT_EQ(plat::BlitScaled(&pixel, 1, 1, 0, 0, 0, 1), 0);
  EXPECT_EQ(plat::BlitScaled(&pixel, 1, 1, 0, 0, 1, -1), 0);
}

// Glyphs are kept blended for the colours drawn last; a font that has drawn
// in many colours, back and forth, draws what a font drawing for the first
// time draws.
TEST_F(FramebufferTest, TextInAnyColourOrderIsDrawnAlike) {
  plat::FontId used = plat::CreateFont("Fixedsys", 15, 400);
  ASSERT_NE(used, 0);
  const char* text = "Wolves! \x80\xE9 {|}~ 0123";
  const COLORREF pairs[][2] = {{RGB(255, 255, 255), RGB(0, 0, 0)},   {RGB(0, 0, 0), RGB(255, 255, 255)},
                               {RGB(255, 255, 255), RGB(0, 0, 0)},   {RGB(200, 30, 90), RGB(10, 20, 30)},
                               {RGB(0, 0, 0), RGB(255, 255, 255)},   {RGB(255, 255, 255), RGB(0, 0, 0)},
                               {RGB(200, 30, 90), RGB(10, 20, 30)}};
  for (const auto& pair : pairs) {
    int width = 0, height = 0;
    uint32_t* screen = plat::Framebuffer(&width, &height);
    ASSERT_EQ(plat::DrawText(used, -3, 2, text, 21, pair[0], pair[1]), 1);
    std::vector<uint32_t> drawn(screen, screen + width * height);
    plat::FontId fresh = plat::CreateFont("Fixedsys", 15, 400);
    ASSERT_EQ(plat::DrawText(fresh, -3, 2, text, 21, pair[0], pair[1]), 1);
    plat::DeleteFont(fresh);
    EXPECT_EQ(drawn, std::vector<uint32_t>(screen, screen + width * height));
  }
  plat::DeleteFont(used);
}

}  // namespace
