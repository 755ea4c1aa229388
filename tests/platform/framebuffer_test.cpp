// The framebuffer's scaled blit: every placement, clip and factor gives the
// picture that plain nearest-neighbour scaling, pixel by pixel, gives;
// painting the background where it already is, which is left undone, leaves
// the picture that doing it gives; and so does a scroll that leaves out the
// paper its rows share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/framebuffer.h"
#include "platform/startup.h"
#include "support/headless_fixture.h"

namespace {

// The cases below are laid out against these sizes. A 7 x 5 picture at 58,44 leaves three columns
// and three rows on the screen, and one placed at x 61 or y 47 lies just outside it.
constexpr int kScreenWidth = 61, kScreenHeight = 47;
constexpr uint32_t kBackground = 0x00ABCDEF;

// The blit as first written: one division per pixel, bottom-up rows.
void ReferenceBlit(std::vector<uint32_t>* screen, const std::vector<uint32_t>& picture, int width, int height,
                   int x, int y, int fx, int fy) {
  // The loops run over the screen and not over the picture, so a part of the picture that lies off
  // the screen can never be written.
  for (int64_t dy = 0; dy < kScreenHeight; ++dy)
    for (int64_t dx = 0; dx < kScreenWidth; ++dx) {
      // The skip comes before the divisions: past it dx - x and dy - y are never negative, so
      // dividing rounds down. For a picture 7 wide at x -5 and factor 2, screen column 0 takes
      // picture column (0 + 5) / 2 = 2, and columns from -5 + 14 = 9 on are left alone.
      if (dx < x || dy < y || dx >= x + int64_t{width} * fx || dy >= y + int64_t{height} * fy) continue;
      // Row 0 of the picture is its bottom row. With height 5, y -3 and factor 2, screen row 0 is
      // scaled row 3 / 2 = 1 from the top, which is stored as row 5 - 1 - 1 = 3.
      int64_t row = height - 1 - (dy - y) / fy;
      (*screen)[dy * kScreenWidth + dx] = picture[row * width + (dx - x) / fx];
    }
}

// Starts the platform and lays down a picture of the background colour for each test. A failed
// assertion in SetUp skips the test's body, but TearDown still runs, so the shutdown is done
// either way.
class FramebufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitQuietHeadless(), 1);
    ASSERT_EQ(plat::FramebufferReset(kScreenWidth, kScreenHeight, kBackground), 1);
  }
  void TearDown() override { plat::Shutdown(); }
};

// Draws each case twice, by ReferenceBlit into a vector and by BlitScaled onto the framebuffer,
// and compares whole screens, so a pixel written outside the picture's place fails as surely as a
// wrong one inside it.
TEST_F(FramebufferTest, ScaledBlitMatchesPixelByPixelScaling) {
  struct Case {
    // Some of these show nothing at all: the 5 x 5 at -30,0 with factor 2 ends at column -21. They
    // must still return 1 and leave the screen as it was. The 3 x 3 at -8,-8 with factor 3 shows
    // one pixel, at 0,0, from column 8 / 3 = 2 of the top row.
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
    // The multiplier is odd, so within 24 bits each index gets a value of its own, and a pixel
    // taken from the wrong place in the picture cannot pass for the right one.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    int width = 0, height = 0;
    uint32_t* screen = plat::Framebuffer(&width, &height);
    ASSERT_TRUE(screen);
    // The framebuffer is shared by all cases, so what the last one drew has to be painted over
    // before the next; expected starts from the same colour.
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
  // A valid one-pixel picture, so that in the calls after the first the only thing to refuse is
  // the zero size or the zero or negative factor.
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
  // White on black comes back after one other pair and again after two, and the black on white
  // between them swaps its colours, so glyphs kept for one pair and used for another would show.
  const COLORREF pairs[][2] = {{RGB(255, 255, 255), RGB(0, 0, 0)},   {RGB(0, 0, 0), RGB(255, 255, 255)},
                               {RGB(255, 255, 255), RGB(0, 0, 0)},   {RGB(200, 30, 90), RGB(10, 20, 30)},
                               {RGB(0, 0, 0), RGB(255, 255, 255)},   {RGB(255, 255, 255), RGB(0, 0, 0)},
                               {RGB(200, 30, 90), RGB(10, 20, 30)}};
  for (const auto& pair : pairs) {
    int width = 0, height = 0;
    uint32_t* screen = plat::Framebuffer(&width, &height);
    // Starting at x -3 also cuts the first glyph at the left edge.
    ASSERT_EQ(plat::DrawText(used, -3, 2, text, 21, pair[0], pair[1]), 1);
    // Copied before the fresh font draws, because that one draws over the very same pixels and
    // screen points at the live picture.
    std::vector<uint32_t> drawn(screen, screen + width * height);
    plat::FontId fresh = plat::CreateFont("Fixedsys", 15, 400);
    ASSERT_EQ(plat::DrawText(fresh, -3, 2, text, 21, pair[0], pair[1]), 1);
    plat::DeleteFont(fresh);
    EXPECT_EQ(drawn, std::vector<uint32_t>(screen, screen + width * height));
  }
  plat::DeleteFont(used);
}

// Each step is done on the framebuffer and on a plain picture beside it.
// Spaces are blank cells of the stock font (8 x 15), drawn in their paper
// colour; ink is as many '#' in white on that paper, taken into the plain
// picture as drawn; a poke writes through the pointer the framebuffer hands
// out. A line is one run of text: width marks, then height spaces.
struct PaintStep {
  // What width and height count depends on the kind: pixels for kReset, kFill, kScroll and kBlit,
  // characters for kSpaces, kInk and kLine. kPoke uses neither, and kReset ignores x and y.
  enum Kind { kReset, kFill, kSpaces, kInk, kLine, kPoke, kScroll, kBlit } kind;
  int x = 0, y = 0, width = 0, height = 0;
  // A COLORREF is unsigned, so a scroll upwards is stored wrapped round and cast back to int when
  // used: -15 goes in as 0xFFFFFFF1 and comes out as -15.
  COLORREF colour = 0;  // kReset: the background pixel; kScroll: dy
};

// Keeps a plain picture, model_, in step with the framebuffer. Do carries out each step on both,
// working out model_ by the simplest means, and the test compares the two after the last step.
// Only the shapes of inked glyphs are copied from the framebuffer, so these tests check what
// becomes of ink later and not how it is drawn.
class PaintedPicture {
 public:
  // From no picture at all: the first reset makes a blank one.
  PaintedPicture() { plat::FramebufferFree(); }
  // The assertions in here return from Do alone, so a caller has to wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop at a failed step.
  void Do(const PaintStep& step) {
    switch (step.kind) {
      case PaintStep::kReset: {
        // The background is a pixel already and does not go through Pixel.
        std::vector<uint32_t> resized(static_cast<size_t>(step.width) * step.height, step.colour);
        // A reset keeps the part that the old and new pictures share: going from 64 x 40 to 80 x
        // 50 keeps all 64 x 40 and gives the background to the 16 new columns and 10 new rows. On
        // the first reset both old sizes are 0 and nothing is copied.
        for (int y = 0; y < std::min(height_, step.height); ++y)
          for (int x = 0; x < std::min(width_, step.width); ++x) resized[y * step.width + x] = At(x, y);
        // The sizes change only after the copying, because At finds its pixel by the old width_.
        model_.swap(resized);
        width_ = step.width;
        height_ = step.height;
        ASSERT_EQ(plat::FramebufferReset(step.width, step.height, step.colour), 1);
        break;
      }
      case PaintStep::kFill:
        Model(step.x, step.y, step.width, step.height, Pixel(step.colour));
        plat::FillRect(step.x, step.y, step.width, step.height, step.colour);
        break;
      case PaintStep::kSpaces: {
        std::string blanks(static_cast<size_t>(step.width), ' ');
        // A blank cell is 8 x 15, so eight spaces cover 64 x 15 pixels. They are modelled as a
        // plain fill, which must hold even where the drawing was left undone.
        Model(step.x, step.y, 8 * step.width, 15, Pixel(step.colour));
        ASSERT_EQ(plat::DrawText(plat::GetStockFont(16), step.x, step.y, blanks.c_str(), step.width, RGB(255, 255, 255),
                                 step.colour),
                  1);
        break;
      }
      case PaintStep::kInk: {
        std::string marks(static_cast<size_t>(step.width), '#');
        ASSERT_EQ(plat::DrawText(plat::GetStockFont(16), step.x, step.y, marks.c_str(), step.width, RGB(255, 255, 255),
                                 step.colour),
                  1);
        // Read through the const pointer: Framebuffer, the one that pokes use, hands out pixels
        // for writing, and a read here should not count as a poke.
        const uint32_t* pixels = plat::FramebufferPixels(nullptr, nullptr);
        // Only the right and bottom edges are cut here, so an ink step needs x and y of 0 or more.
        // A line step cuts all four sides.
        for (int py = step.y; py < std::min(height_, step.y + 15); ++py)
          for (int px = step.x; px < std::min(width_, step.x + 8 * step.width); ++px)
            model_[py * width_ + px] = pixels[py * width_ + px];
        break;
      }
      case PaintStep::kLine: {
        std::string line = std::string(static_cast<size_t>(step.width), '#') + std::string(static_cast<size_t>(step.height), ' ');
        ASSERT_EQ(plat::DrawText(plat::GetStockFont(16), step.x, step.y, line.c_str(), static_cast<int>(line.size()),
                                 RGB(255, 255, 255), step.colour),
                  1);
        const uint32_t* pixels = plat::FramebufferPixels(nullptr, nullptr);
        for (int py = std::max(0, step.y); py < std::min(height_, step.y + 15); ++py)
          for (int px = std::max(0, step.x); px < std::min(width_, step.x + 8 * step.width); ++px)
            model_[py * width_ + px] = pixels[py * width_ + px];
        // The blank tail is worked out and not copied from the framebuffer. If it were copied, a
        // blank cell wrongly left unpainted would be wrong in both pictures and pass.
        Model(step.x + 8 * step.width, step.y, 8 * step.height, 15, Pixel(step.colour));
        break;
      }
      case PaintStep::kPoke: {
        int width = 0;
        uint32_t* pixels = plat::Framebuffer(&width, nullptr);
        ASSERT_TRUE(pixels);
        // The pointer is asked for anew in each poke, and the place is not clipped, so it must lie
        // inside the picture.
        pixels[step.y * width + step.x] = Pixel(step.colour);
        model_[step.y * width_ + step.x] = Pixel(step.colour);
        break;
      }
      case PaintStep::kScroll: {
        int dy = static_cast<int>(step.colour), moved = step.height - std::abs(dy);
        // The rows moved and the rows they land on can overlap, so the sources are read from a
        // copy that does not change during the loop.
        std::vector<uint32_t> before = model_;
        for (int row = step.y; row < step.y + step.height; ++row) {
          // With dy -15 over 75 rows, row 0 takes row 15 and row 59 takes row 74. Rows 60 to 74
          // have their source outside the rectangle and keep what they held; a scroll does not
          // blank what it leaves behind.
          int from = row - dy;
          if (from < step.y || from >= step.y + step.height || moved <= 0) continue;
          for (int x = step.x; x < step.x + step.width; ++x) model_[row * width_ + x] = before[from * width_ + x];
        }
        ASSERT_EQ(plat::ScrollRect(step.x, step.y, step.width, step.height, dy), 1);
        break;
      }
      case PaintStep::kBlit: {
        // The picture is of one colour, so the bottom-up order of its rows makes no difference to
        // the model.
        std::vector<uint32_t> picture(static_cast<size_t>(step.width) * step.height, Pixel(step.colour));
        Model(step.x, step.y, step.width, step.height, Pixel(step.colour));
        ASSERT_EQ(plat::BlitScaled(picture.data(), step.width, step.height, step.x, step.y, 1, 1), 1);
        break;
      }
    }
  }
  std::vector<uint32_t> Model() const { return model_; }

 private:
  static uint32_t Pixel(COLORREF colour) {
    // A COLORREF has red in its lowest byte and a framebuffer pixel has it in the third, so the
    // two outer bytes change places: RGB(200, 0, 0) is 0x0000C8 and becomes 0xC80000.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  }
  uint32_t At(int x, int y) const { return model_[y * width_ + x]; }
  void Model(int x, int y, int width, int height, uint32_t pixel) {
    // Clips to the picture on all four sides, so steps may hang over an edge; a rectangle wholly
    // outside changes nothing.
    for (int py = std::max(0, y); py < std::min(height_, y + height); ++py)
      for (int px = std::max(0, x); px < std::min(width_, x + width); ++px) model_[py * width_ + px] = pixel;
  }
  std::vector<uint32_t> model_;
  int width_ = 0, height_ = 0;
};

TEST_F(FramebufferTest, PaintingOverABlankPictureGivesWhatPaintingEveryPixelGives) {
  using S = PaintStep;
  const COLORREF black = 0, white = RGB(255, 255, 255), red = RGB(200, 0, 0);
  // Each case puts something on the blank picture that a later black paint must not skip. In the
  // scrolled one, red rows 30 and 31 are carried to 10 and 11, the originals are painted black,
  // and the spaces over rows 5 to 19 must still cover the red that came in by the scroll.
  struct Case {
    const char* name;
    std::vector<PaintStep> steps;
  } cases[] = {
      {"spaces over a blank picture", {{S::kReset, 0, 0, 64, 40, 0}, {S::kSpaces, 0, 3, 8, 0, black}}},
      {"spaces of another paper", {{S::kReset, 0, 0, 64, 40, 0}, {S::kSpaces, 4, 3, 7, 0, red}}},
      {"spaces over ink", {{S::kReset, 0, 0, 64, 40, 0}, {S::kInk, 16, 2, 2, 0, black}, {S::kSpaces, 0, 2, 8, 0, black}}},
      {"spaces over a poked pixel",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kPoke, 9, 5, 0, 0, red}, {S::kSpaces, 0, 0, 8, 0, black}}},
      {"an erase over a poked pixel",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kPoke, 63, 39, 0, 0, red}, {S::kFill, 0, 0, 64, 40, black}}},
      {"spaces over part of a filled row",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kFill, 10, 4, 3, 2, red}, {S::kSpaces, 0, 0, 8, 0, black}}},
      {"an erase over a blit",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kBlit, 5, 20, 7, 9, red}, {S::kFill, 0, 0, 64, 40, black}}},
      {"spaces over rows scrolled into",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kFill, 0, 30, 64, 2, red}, {S::kScroll, 0, 0, 64, 40, static_cast<COLORREF>(-20)},
        {S::kFill, 0, 30, 64, 2, black}, {S::kSpaces, 0, 5, 8, 0, black}}},
      {"a row erased whole, then part filled",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kFill, 0, 2, 64, 4, red}, {S::kFill, 0, 0, 64, 40, black},
        {S::kFill, 30, 3, 2, 2, red}, {S::kSpaces, 0, 20, 8, 0, black}}},
      {"a row erased in part only",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kFill, 0, 2, 64, 4, red}, {S::kFill, 0, 0, 32, 40, black},
        {S::kSpaces, 0, 0, 8, 0, black}}},
      {"rows kept by a larger picture",
       {{S::kReset, 0, 0, 64, 40, 0}, {S::kFill, 3, 3, 50, 30, red}, {S::kReset, 0, 0, 80, 50, 0},
        {S::kSpaces, 0, 0, 10, 0, black}, {S::kFill, 0, 0, 80, 50, black}}},
      {"a white picture under black spaces",
       {{S::kReset, 0, 0, 64, 40, 0xFFFFFF}, {S::kSpaces, 0, 10, 8, 0, black}, {S::kSpaces, 0, 25, 8, 0, white}}},
  };
  for (const Case& c : cases) {
    // Frees the picture first; otherwise the first reset would keep pixels of the fixture's
    // background, which the model knows nothing of.
    PaintedPicture painted;
    for (const PaintStep& step : c.steps) ASSERT_NO_FATAL_FAILURE(painted.Do(step)) << c.name;
    int width = 0, height = 0;
    const uint32_t* pixels = plat::FramebufferPixels(&width, &height);
    ASSERT_TRUE(pixels) << c.name;
    EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + width * height), painted.Model()) << c.name;
  }
}

// A scroll leaves out the columns where the rows it moves and the rows they
// land on are known to hold the same paper, and a line of text paints no
// blank cell over its own paper: whatever was drawn before, the picture is
// the one that moving and painting every pixel gives.
TEST_F(FramebufferTest, ScrollingLinesOfTextGivesWhatMovingEveryPixelGives) {
  using S = PaintStep;
  const COLORREF black = 0, red = RGB(200, 0, 0), blue = RGB(0, 0, 180);
  // Doubling up wraps as well and still casts back to -30, a scroll of two lines.
  const COLORREF up = static_cast<COLORREF>(-15), down = 15;
  // Four lines of text of different lengths on black, from the top.
  const std::vector<PaintStep> page = {{S::kReset, 0, 0, 64, 75, 0},
                                       {S::kLine, 0, 0, 2, 6, black},
                                       {S::kLine, 0, 15, 6, 2, black},
                                       {S::kLine, 0, 30, 1, 7, black},
                                       {S::kLine, 0, 45, 4, 4, black}};
  // These steps follow the page, whose lines are eight cells or 64 pixels long and so reach the
  // right edge exactly. They cover rows 0 to 59 and leave 60 to 74 blank. After a scroll of 60
  // rows by two lines, rows 30 to 59 still hold their old text, which the next line is drawn over.
  struct Case {
    const char* name;
    std::vector<PaintStep> steps;
  } cases[] = {
      {"lines scrolled up a line", {{S::kScroll, 0, 0, 64, 75, up}}},
      {"lines scrolled up two lines, then a line over the one left behind",
       {{S::kScroll, 0, 0, 64, 60, up * 2}, {S::kLine, 0, 30, 3, 5, black}, {S::kScroll, 0, 0, 64, 60, up}}},
      {"lines scrolled down", {{S::kScroll, 0, 0, 64, 75, down}}},
      {"a scroll narrower than the lines' paper", {{S::kScroll, 0, 0, 40, 75, up}}},
      {"a scroll starting inside the paper", {{S::kScroll, 20, 0, 44, 75, up}}},
      {"a scroll of rows a line apart in part", {{S::kScroll, 0, 7, 64, 60, up}}},
      {"a line on another paper", {{S::kLine, 0, 15, 3, 5, red}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"lines on two papers scrolled past each other",
       {{S::kLine, 0, 0, 1, 7, red}, {S::kLine, 0, 30, 5, 3, blue}, {S::kScroll, 0, 0, 64, 75, up},
        {S::kScroll, 0, 0, 64, 75, up}, {S::kScroll, 0, 0, 64, 75, down}}},
      {"a blit on a line's paper", {{S::kBlit, 40, 18, 5, 4, red}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"a fill of another colour on the paper", {{S::kFill, 30, 33, 9, 2, red}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"a fill of the paper's colour over ink", {{S::kFill, 0, 15, 20, 15, black}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"a poke on the paper", {{S::kPoke, 50, 47, 0, 0, red}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"a poke on the paper of the row scrolled onto",
       {{S::kPoke, 60, 2, 0, 0, red}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"ink over another line's paper", {{S::kInk, 40, 30, 2, 0, black}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"a line over a longer one", {{S::kLine, 0, 15, 1, 7, black}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"a line shifted half a row", {{S::kLine, 0, 22, 2, 6, black}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"lines cut at the right edge", {{S::kLine, 30, 45, 3, 4, black}, {S::kScroll, 0, 0, 64, 75, up}}},
      {"a larger picture keeping the rows",
       {{S::kReset, 0, 0, 80, 90, 0}, {S::kScroll, 0, 0, 80, 90, up}, {S::kLine, 0, 60, 2, 8, black},
        {S::kScroll, 0, 0, 80, 90, up}}},
      {"a smaller picture keeping the rows",
       {{S::kReset, 0, 0, 30, 60, 0}, {S::kScroll, 0, 0, 30, 60, up}, {S::kLine, 0, 0, 1, 2, black}}},
  };
  for (const Case& c : cases) {
    PaintedPicture painted;
    // The page is drawn anew for each case, since the one before has changed it.
    for (const PaintStep& step : page) ASSERT_NO_FATAL_FAILURE(painted.Do(step)) << c.name;
    for (const PaintStep& step : c.steps) ASSERT_NO_FATAL_FAILURE(painted.Do(step)) << c.name;
    int width = 0, height = 0;
    const uint32_t* pixels = plat::FramebufferPixels(&width, &height);
    ASSERT_TRUE(pixels) << c.name;
    EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + width * height), painted.Model()) << c.name;
  }
}

}  // namespace

// A keep on an area holds only while nothing else draws on it: a drawer that
// trusts it redraws only what it changed, so a draw that left a keep standing
// would leave its pixels on screen.
TEST_F(FramebufferTest, AKeepEndsWithAnyDrawingOnItsArea) {
  plat::FontId font = plat::CreateFont("Fixedsys", 15, 400);
  ASSERT_NE(font, 0);
  const uint32_t pixels[4] = {1, 2, 3, 4};
  // The kept area takes columns and rows 10 to 30. The cases lie close to its edges: a fill at 9,9
  // of 2 x 2 touches only its corner pixel, a blit of two pixels scaled by 6 from column 0 reaches
  // column 11, and text at column 31 just misses it. Another keep ends the first even though the
  // two do not overlap.
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and are handed the font and the
    // pixels.
    void (*draw)(plat::FontId font, const uint32_t* pixels);
    int kept;
  } cases[] = {
      {"fill inside", [](plat::FontId, const uint32_t*) { plat::FillRect(12, 12, 2, 2, RGB(1, 2, 3)); }, 0},
      {"fill beside on its rows",
       [](plat::FontId, const uint32_t*) { plat::FillRect(0, 12, 10, 2, RGB(1, 2, 3)); }, 1},
      {"fill touching its corner", [](plat::FontId, const uint32_t*) { plat::FillRect(9, 9, 2, 2, RGB(1, 2, 3)); },
       0},
      {"blit inside", [](plat::FontId, const uint32_t* p) { plat::BlitScaled(p, 2, 2, 29, 29, 1, 1); }, 0},
      {"blit scaled onto it", [](plat::FontId, const uint32_t* p) { plat::BlitScaled(p, 2, 2, 0, 20, 6, 1); }, 0},
      {"blit beside", [](plat::FontId, const uint32_t* p) { plat::BlitScaled(p, 2, 2, 40, 10, 3, 3); }, 1},
      {"scroll over it", [](plat::FontId, const uint32_t*) { plat::ScrollRect(20, 0, 10, 40, -3); }, 0},
      {"scroll beside", [](plat::FontId, const uint32_t*) { plat::ScrollRect(32, 0, 20, 40, -3); }, 1},
      {"text over it", [](plat::FontId f, const uint32_t*) { plat::DrawText(f, 0, 20, "Wolves!", 7, 0, 0xFFFFFF); },
       0},
      {"text beside", [](plat::FontId f, const uint32_t*) { plat::DrawText(f, 31, 20, "Wolf", 4, 0, 0xFFFFFF); }, 1},
      {"the picture handed out", [](plat::FontId, const uint32_t*) { plat::Framebuffer(nullptr, nullptr); }, 0},
      {"its size asked", [](plat::FontId, const uint32_t*) { plat::FramebufferSize(nullptr, nullptr); }, 1},
      {"a new picture", [](plat::FontId, const uint32_t*) { plat::FramebufferReset(kScreenWidth, kScreenHeight, 0); },
       0},
      {"another keep", [](plat::FontId, const uint32_t*) { plat::KeepArea(40, 40, 5, 5); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a keep of its own, since many of the draws end it.
    int token = plat::KeepArea(10, 10, 21, 21);
    ASSERT_NE(token, 0);
    // Asked before the draw as well, so that a 0 afterwards is the draw's doing.
    EXPECT_EQ(plat::IsAreaKept(token), 1);
    c.draw(font, pixels);
    EXPECT_EQ(plat::IsAreaKept(token), c.kept);
  }
  // KeepArea gave no 0 above, so 0 can stand for no keep at all.
  EXPECT_EQ(plat::IsAreaKept(0), 0);
  plat::DeleteFont(font);
}
