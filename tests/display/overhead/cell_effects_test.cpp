#include "display/overhead/cell_effects.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/display_fixture.h"

using display_test::MakeMap;

namespace {

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

struct Dot {
  int x, y;
  Rgb colour;
};

// 4 x 4 frames: frame 1 is black with one red pixel at (2, 1), frame 2 is
// all (10, 20, 30), frame 3 is black with a green pixel at (1, 1).
class CellFXTest : public DisplayTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(Bind(4, 2, 1, MakeMap(2, 1, {1, 2}, 1, 0)));
    frames_ = std::make_unique<CBArraySet>();
    ASSERT_EQ(frames_->Init(4, 4, 4, 3, 0), 1);
    ASSERT_NO_FATAL_FAILURE(AddFrame(1, {{2, 1, {255, 0, 0}}}, kBlack));
    ASSERT_NO_FATAL_FAILURE(AddFrame(2, {}, {10, 20, 30}));
    ASSERT_NO_FATAL_FAILURE(AddFrame(3, {{1, 1, {0, 255, 0}}}, kBlack));
    ASSERT_EQ(display_.SetTileSet(nullptr, frames_.get()), 1);
    ASSERT_EQ(display_.CreateSTMap(), 1);
    ASSERT_EQ(display_.CreateSFMap(), 1);
    ASSERT_EQ(fx_.Init(&display_), 1);
  }
  void AddFrame(int id, std::vector<Dot> dots, Rgb background) {
    CBArray frame;
    ASSERT_EQ(frame.Create(4, 4, 4), 1);
    display_test::FillFrame(&frame, background.red, background.green, background.blue);
    for (const Dot& dot : dots) {
      unsigned char cell[4] = {static_cast<unsigned char>(dot.colour.blue), static_cast<unsigned char>(dot.colour.green),
                               static_cast<unsigned char>(dot.colour.red), 0};
      frame.SetCell(cell, dot.x, dot.y);
    }
    ASSERT_EQ(frames_->AddArray(static_cast<int16_t>(id), &frame, 1), 1);
  }
  Rgb Work(int x, int y) const { return FramePixel(fx_.GetWorkImage().GetBuffer(), 4, x, y); }
  // The work image as rows of '.' (black), 'w' (white), 'c' (the colour) and '?' (anything else).
  std::vector<std::string> Shape(Rgb colour) const {
    std::vector<std::string> rows;
    for (int y = 0; y < 4; ++y) {
      std::string row;
      for (int x = 0; x < 4; ++x) {
        Rgb p = Work(x, y);
        row += p == kBlack ? '.' : p == kWhite ? 'w' : p == colour ? 'c' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
  CCellFX fx_;
};

using Rows = std::vector<std::string>;

TEST_F(CellFXTest, InitStopsAnimationUntilRestore) {
  EXPECT_EQ(display_.GetAnimate(), 0);
  ASSERT_EQ(fx_.Restore(), 1);
  EXPECT_EQ(display_.GetAnimate(), 1);
  CCellFX unbound;
  EXPECT_EQ(unbound.Init(nullptr), 0);
  EXPECT_EQ(unbound.Apply(0, 0), 0);
  CMDisplay noFrames;
  EXPECT_EQ(unbound.Init(&noFrames), 0);
}

// The modes that paint a pattern over the cell's frame in the work image.
struct PatternCase {
  const char* name;
  int mode;
  std::optional<Rgb> colour;  // SetColour, and 'c' in the shape (black when not set)
  int column;                 // the cell (column, 0): 0 holds frame 1, 1 holds frame 2
  Rows shape;
  std::optional<Dot> pixel;  // one pixel of the work image besides
};
void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class CellFXPatternTest : public CellFXTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(CellFXPatternTest, WorkImageShowsThePattern) {
  const PatternCase& c = GetParam();
  fx_.SetMode(c.mode);
  if (c.colour) fx_.SetColour(c.colour->red, c.colour->green, c.colour->blue);
  ASSERT_EQ(fx_.Apply(c.column, 0), 1);
  EXPECT_EQ(Shape(c.colour.value_or(kBlack)), c.shape);
  if (c.pixel) {
    EXPECT_EQ(Work(c.pixel->x, c.pixel->y), c.pixel->colour);
  }
}

const PatternCase kPatterns[] = {
    {"OddPixelsOfOddRows", 5, Rgb{0, 0, 255}, 1, {"????", "?c?c", "????", "?c?c"}, Dot{0, 0, {10, 20, 30}}},
    {"SilhouetteOfATileOnBlack", 1, std::nullopt, 0, {"wwww", "ww.w", "wwww", "wwww"}, std::nullopt},
    {"FillThenTheCellsOwnPixels", 3, Rgb{0, 0, 255}, 0, {"cccc", "cc?c", "cccc", "cccc"}, Dot{2, 1, {255, 0, 0}}},
    {"DiagonalsOverTheFrame", 4, Rgb{0, 255, 0}, 1, {"c??c", "?cc?", "?cc?", "c??c"}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Modes, CellFXPatternTest, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellFXTest, SilhouetteIsDrawnStraightIntoTheWindow) {
  fx_.SetMode(1);
  ASSERT_EQ(fx_.Apply(0, 0), 1);
  // Cell (0, 0), memory row 1 is screen row 2.
  EXPECT_EQ(WindowPixel(2, 2), kBlack);
  EXPECT_EQ(WindowPixel(1, 2), kWhite);
}

TEST_F(CellFXTest, DiscWithTheShapeCutOut) {
  fx_.SetMode(2);
  ASSERT_EQ(fx_.Apply(0, 0), 1);
  Rows shape = Shape(kBlack);
  EXPECT_EQ(shape[1][2], '.');  // the tile's pixel
  EXPECT_EQ(shape[2][1], 'w');  // inside the disc
}

TEST_F(CellFXTest, FramesLaidOverAndUnder) {
  fx_.SetFrameID(3);
  fx_.SetMode(6);  // frame 3 over the cell, black transparent
  ASSERT_EQ(fx_.Apply(0, 0), 1);
  EXPECT_EQ(Work(1, 1), (Rgb{0, 255, 0}));
  EXPECT_EQ(Work(2, 1), (Rgb{255, 0, 0}));
  fx_.SetMode(7);  // the cell over frame 3
  ASSERT_EQ(fx_.Apply(1, 0), 1);
  EXPECT_EQ(Work(1, 1), (Rgb{10, 20, 30}));
  fx_.SetMode(8);  // frame 3's pixels on odd pixels of odd rows
  ASSERT_EQ(fx_.Apply(1, 0), 1);
  EXPECT_EQ(Work(1, 1), (Rgb{0, 255, 0}));
  EXPECT_EQ(Work(3, 1), (Rgb{10, 20, 30}));
  fx_.SetFrameID(40);
  EXPECT_EQ(fx_.Apply(1, 0), 0);
}

TEST_F(CellFXTest, FinishingPassReplacesTheModesOwn) {
  fx_.SetMode(4);
  fx_.SetPostMode(2);
  ASSERT_EQ(fx_.Apply(0, 0), 1);
  EXPECT_EQ(Shape(kBlack), (Rows{"wwww", "ww.w", "wwww", "wwww"}));
  fx_.SetMode(3);
  fx_.SetColour(255, 255, 255);
  fx_.SetPostMode(3);
  ASSERT_EQ(fx_.Apply(0, 0), 1);
  EXPECT_EQ(Shape(kBlack), (Rows{"wwww", "ww.w", "wwww", "wwww"}));
}

TEST_F(CellFXTest, NoModeDrawsNothing) {
  ClearWindow();
  fx_.SetMode(9);
  EXPECT_EQ(fx_.Apply(1, 0), 1);
  EXPECT_EQ(WindowPixel(4, 0), kBlack);
  EXPECT_EQ(fx_.Apply(2, 0), 0);  // outside the grid
}

}  // namespace
