#include "display/overhead/tile_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "display/display_fixture.h"

using display_test::MakeMap;

namespace {

constexpr Rgb kWhite{255, 255, 255};

// A 3 x 3 grid of 16-pixel frames over a 3 x 3 map; the centre cell is empty.
class TileOverlayTest : public DisplayTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(Bind(16, 3, 3, MakeMap(3, 3, {1, 2, 3, 4, 0, 6, 7, 8, 9}, 1, 1)));
    ASSERT_NO_FATAL_FAILURE(Redraw());
  }
  void Redraw() {
    ASSERT_EQ(display_.CreateSTMap(), 1);
    ASSERT_EQ(display_.CreateSFMap(), 1);
  }
  Rgb CellPixel(int col, int row, int x, int y) const { return FramePixel(display_.GetCellFrame(col, row), 16, x, y); }
  static Rgb Colour(int frame) { return {frame, 2 * frame, 3 * frame}; }
  // The pixels of a cell's frame that are not the frame's own colour.
  std::set<std::pair<int, int>> Marked(int col, int row, int frame) const {
    std::set<std::pair<int, int>> marked;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (CellPixel(col, row, x, y) != Colour(frame)) marked.insert({x, y});
    return marked;
  }
  CTileOL overlay_;
};

TEST_F(TileOverlayTest, BoxInTheSpecColourAndKeep) {
  ASSERT_EQ(overlay_.Init(&display_), 1);
  CTileOLColour spec{.keep = 1, .red = 10, .green = 20, .blue = 30};
  ASSERT_EQ(overlay_.DrawCell(0, 0, 1, &spec), 1);
  EXPECT_EQ(CellPixel(0, 0, 0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(CellPixel(0, 0, 15, 7), (Rgb{10, 20, 30}));
  EXPECT_EQ(CellPixel(0, 0, 5, 5), Colour(1));
  EXPECT_EQ(CellPixel(1, 0, 0, 0), Colour(2));  // other cells untouched
  EXPECT_EQ(WindowPixel(0, 0), (Rgb{10, 20, 30}));
  const CBArraySet* built = display_.GetTileOLFrameSet();
  ASSERT_NE(built, nullptr);

  // The same tile and type with keep: nothing is built again, even in another colour.
  spec.red = 99;
  ASSERT_EQ(overlay_.DrawCell(0, 0, 1, &spec), 1);
  EXPECT_EQ(display_.GetTileOLFrameSet(), built);
  EXPECT_EQ(CellPixel(0, 0, 0, 0), (Rgb{10, 20, 30}));
  // Without keep the mark is made anew.
  spec.keep = 0;
  ASSERT_EQ(overlay_.DrawCell(0, 0, 1, &spec), 1);
  EXPECT_EQ(CellPixel(0, 0, 0, 0), (Rgb{99, 20, 30}));
  // A new cell replaces the mark.
  ASSERT_EQ(overlay_.DrawCell(2, 2, 1, nullptr), 1);
  EXPECT_EQ(CellPixel(0, 0, 0, 0), Colour(1));
  EXPECT_EQ(CellPixel(2, 2, 0, 0), kWhite);
}

TEST_F(TileOverlayTest, EmptyCellIsMarkedOnTheDefaultTile) {
  ASSERT_EQ(overlay_.Init(&display_), 1);
  ASSERT_EQ(overlay_.DrawCell(1, 1, 2, nullptr), 1);
  EXPECT_EQ(display_.GetCellTile(1, 1), nullptr);
  EXPECT_EQ(CellPixel(1, 1, 0, 0), kWhite);
  EXPECT_EQ(CellPixel(1, 1, 5, 5), kWhite);  // the diagonal
  EXPECT_EQ(CellPixel(1, 1, 5, 6), (Rgb{0, 0, 0}));
  // Marked twice with keep: the empty cell is still marked.
  CTileOLColour keep{.keep = 1, .red = 255, .green = 255, .blue = 255};
  ASSERT_EQ(overlay_.DrawCell(1, 1, 2, &keep), 1);
  EXPECT_EQ(CellPixel(1, 1, 0, 0), kWhite);
}

TEST_F(TileOverlayTest, MarkAnimatesWithTheTile) {
  auto* tile = new CTile;
  tile->InitFrames(3);
  for (int i = 0; i < 3; ++i) tile->SetFrame(i, static_cast<uint16_t>(4 + i));
  tiles_->Add(30, tile);
  display_.SetScreenTile(2, 0, 30);
  ASSERT_EQ(display_.CreateSFMap(), 1);
  ASSERT_EQ(overlay_.Init(&display_), 1);
  ASSERT_EQ(overlay_.DrawCell(2, 0, 2, nullptr), 1);
  for (int tick = 0; tick < 4; ++tick) {
    int frame = 4 + display_.GetAnimCounter() % 3;
    EXPECT_EQ(CellPixel(2, 0, 0, 15), kWhite) << tick;
    EXPECT_EQ(CellPixel(2, 0, 8, 8), kWhite) << tick;
    EXPECT_EQ(CellPixel(2, 0, 8, 3), Colour(frame)) << tick;
    ASSERT_EQ(display_.Animate(tick), 1);
  }
}

TEST_F(TileOverlayTest, PlusSignsAndBars) {
  struct Mark {
    int type;
    std::set<std::pair<int, int>> pixels;
    Rgb colour;
  };
  const std::set<std::pair<int, int>> plus = {{7, 8}, {8, 8}, {9, 8}, {8, 7}, {8, 9}};
  const Mark marks[] = {{3, plus, kWhite},
                        {4, plus, {255, 0, 0}},
                        {5, plus, {0, 255, 0}},
                        {6, plus, {0, 0, 255}},
                        {8, plus, {127, 127, 127}},
                        {9, plus, {191, 191, 191}},
                        {10, plus, {63, 63, 63}},
                        {11, plus, {127, 0, 255}},
                        {12, plus, {255, 255, 0}},
                        {13, plus, {127, 63, 0}},
                        {14, plus, {255, 127, 0}},
                        {15, plus, {1, 1, 1}},
                        {23, {{7, 8}, {8, 8}, {9, 8}}, kWhite},
                        {24, {{8, 7}, {8, 8}, {8, 9}}, kWhite},
                        {40, {}, kWhite}};
  ASSERT_EQ(overlay_.Init(&display_), 1);
  for (const Mark& mark : marks) {
    ASSERT_EQ(overlay_.DrawCell(0, 1, mark.type, nullptr), 1) << mark.type;
    EXPECT_EQ(Marked(0, 1, 4), mark.pixels) << mark.type;
    for (auto [x, y] : mark.pixels) EXPECT_EQ(CellPixel(0, 1, x, y), mark.colour) << mark.type;
  }
}

TEST_F(TileOverlayTest, FrameLaidOverNeedsASpec) {
  ASSERT_EQ(overlay_.Init(&display_), 1);
  EXPECT_EQ(overlay_.DrawCell(0, 0, 7, nullptr), 0);
  EXPECT_EQ(overlay_.DrawAll(7, 0, nullptr), 0);
  // Frame 9 over the tile, with frame 9's own colour transparent: nothing shows.
  CTileOLColour spec{.frameId = 9, .red = 9, .green = 18, .blue = 27};
  ASSERT_EQ(overlay_.DrawCell(0, 0, 7, &spec), 1);
  EXPECT_EQ(CellPixel(0, 0, 3, 3), Colour(1));
  spec.red = 0;
  ASSERT_EQ(overlay_.DrawCell(0, 0, 7, &spec), 1);
  EXPECT_EQ(CellPixel(0, 0, 3, 3), Colour(9));
}

TEST_F(TileOverlayTest, AutomaticContrastTurnsGreyOnWhiteFrames) {
  frames_ = display_test::MakeFrames(16, 16, {{1, 255, 255, 255}, {2, 10, 10, 10}});
  tiles_ = display_test::MakeTiles({{1, {2, 1, 2}}});
  ASSERT_EQ(display_.SetTileSet(tiles_.get(), frames_.get()), 1);
  ASSERT_NO_FATAL_FAILURE(Redraw());
  ASSERT_EQ(overlay_.Init(&display_), 1);
  CTileOLColour spec{.autoContrast = 1};
  ASSERT_EQ(overlay_.DrawCell(0, 0, 1, &spec), 1);
  // Frames 2, 1, 2: white on the first, grey from the white frame on.
  EXPECT_EQ(CellPixel(0, 0, 0, 0), kWhite);
  display_.AddAnimCounter(1);
  ASSERT_EQ(display_.FullRedraw(), 1);
  ASSERT_EQ(display_.ApplyTileOL(), 1);
  EXPECT_EQ(CellPixel(0, 0, 0, 0), (Rgb{127, 127, 127}));
}

TEST_F(TileOverlayTest, CountDisplayFrames) {
  EXPECT_EQ(CountDisplayFrames(&display_), 8 + 1);  // eight one-frame tiles and the empty cell
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) display_.SetScreenTile(col, row, 0);
  ASSERT_EQ(display_.CreateSFMap(), 1);
  EXPECT_EQ(CountDisplayFrames(&display_), 1);
  CMDisplay bare;
  EXPECT_EQ(CountDisplayFrames(&bare), 0);
}

TEST_F(TileOverlayTest, MarkEveryCell) {
  ASSERT_EQ(overlay_.Init(&display_), 1);
  ASSERT_EQ(overlay_.DrawAll(25, 0, nullptr), 1);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(CellPixel(col, row, 8, 7), kWhite) << col << "," << row;
  EXPECT_EQ(display_.GetCellTile(1, 1), nullptr);
  EXPECT_EQ(CellPixel(0, 0, 3, 3), Colour(1));

  CTileOLColour spec{.frameId = 9, .red = 1, .skipEmpty = 1};  // red 1: nothing of frame 9 is transparent
  ASSERT_EQ(overlay_.DrawAll(7, 0, &spec), 1);
  EXPECT_EQ(CellPixel(2, 2, 3, 3), Colour(9));
  EXPECT_EQ(display_.GetCellFrame(1, 1), display_.GetBlankFrame());
  EXPECT_EQ(overlay_.DrawAll(25, 2, nullptr), 0);  // too few frames
}

TEST_F(TileOverlayTest, RemoveRestoresTheView) {
  ASSERT_EQ(overlay_.Init(&display_), 1);
  ASSERT_EQ(overlay_.DrawCell(0, 0, 1, nullptr), 1);
  ASSERT_EQ(overlay_.Remove(), 1);
  EXPECT_EQ(display_.GetTileOLFrameSet(), nullptr);
  EXPECT_EQ(display_.GetCellFrame(0, 0), FrameOf(1));
  EXPECT_EQ(WindowPixel(0, 0), Colour(1));
  EXPECT_EQ(overlay_.DrawCell(0, 0, 1, nullptr), 0);  // Init again first
  ASSERT_EQ(overlay_.Init(&display_), 1);
  EXPECT_EQ(overlay_.DrawCell(0, 0, 1, nullptr), 1);
  EXPECT_EQ(overlay_.DrawCell(3, 0, 1, nullptr), 0);
}

// Through the full-screen buffer a mark shows as soon as it is made, and is
// gone as soon as it is removed, not only at the next animation step.
TEST_F(TileOverlayTest, MarksShowAtOnceThroughTheFullScreenBuffer) {
  ASSERT_EQ(display_.SetFSBMode(1), 1);
  ASSERT_EQ(display_.FullRedraw(), 1);
  ASSERT_EQ(WindowPixel(0, 0), Colour(1));
  ASSERT_EQ(overlay_.Init(&display_), 1);

  ASSERT_EQ(overlay_.DrawCell(0, 0, 1, nullptr), 1);
  EXPECT_EQ(WindowPixel(0, 0), kWhite);
  ASSERT_EQ(overlay_.DrawCell(2, 2, 1, nullptr), 1);  // replaces the first mark
  EXPECT_EQ(WindowPixel(0, 0), Colour(1));
  EXPECT_EQ(WindowPixel(32, 32), kWhite);
  ASSERT_EQ(display_.FullRedraw(), 1);  // lays no marks over the cells
  ASSERT_EQ(WindowPixel(32, 32), Colour(9));
  CTileOLColour keep{.keep = 1};
  ASSERT_EQ(overlay_.DrawCell(2, 2, 1, &keep), 1);  // the kept frames, drawn again
  EXPECT_EQ(WindowPixel(32, 32), kWhite);

  // A plus sign in every cell; frame row 8 is screen row 7 of a cell.
  ASSERT_EQ(overlay_.DrawAll(25, 0, nullptr), 1);
  EXPECT_EQ(WindowPixel(16 + 8, 7), kWhite);
  EXPECT_EQ(WindowPixel(32, 32), Colour(9));

  ASSERT_EQ(overlay_.Remove(), 1);
  EXPECT_EQ(WindowPixel(16 + 8, 7), Colour(2));
}

// An overlay destroyed while its marks are shown leaves no pointers to its
// frames behind (the sanitizer build checks the redraw).
TEST_F(TileOverlayTest, DestroyedWhileShown) {
  {
    CTileOL overlay;
    ASSERT_EQ(overlay.Init(&display_), 1);
    ASSERT_EQ(overlay.DrawAll(25, 0, nullptr), 1);
  }
  EXPECT_EQ(display_.GetTileOLFrameSet(), nullptr);
  EXPECT_EQ(display_.Display(), 1);
  EXPECT_EQ(display_.Animate(0), 1);
  EXPECT_EQ(display_.GetCellFrame(0, 0), FrameOf(1));
}

}  // namespace
