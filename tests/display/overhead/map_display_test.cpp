/*
 * Drives the overhead map display from map data to window pixels and checks each stage. Bind sets
 * frame size, grid size and map; CreateSTMap then works out a tile ID for each grid cell from the
 * map, its borders and its overlay, and CreateSFMap turns those IDs into tile objects and frames.
 * Borders, overlay and darkness are therefore set up before CreateSTMap, and single screen tiles
 * are changed between the two calls. Calls that can be refused answer 1 or 0, and the tests check
 * both answers.
 */
#include "display/overhead/map_display.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "display/display_fixture.h"

using display_test::FillEverySlot;
using display_test::MakeMap;
using display_test::NewBorder;
using Grid = std::vector<std::vector<int>>;

namespace {

// A 3 x 3 map (cells 1..9) centred in a 7 x 7 grid: two cells of every edge
// region show on each side.
class EdgeRegionTest : public DisplayTest {
 protected:
  // A fatal failure inside a helper returns only from that helper, so each call is wrapped to stop
  // the set-up as well.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayTest::SetUp());
    // The start cell (1, 1) lands on the grid's centre (3, 3), which puts map cell (0, 0) at
    // column 2, row 2.
    ASSERT_NO_FATAL_FAILURE(Bind(2, 7, 7, MakeMap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1)));
  }
  void AllSlots(uint8_t lookBeyond) { map_->SetAllBorders(NewBorder(lookBeyond)); }
};

struct EdgeScreen {
  const char* name;
  uint8_t look;          // kLookFill: every slot a record of its own, filling with 11 + slot
  uint16_t overlayTile;  // put at the map's (0, 0) when not 0
  Grid screen;
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const EdgeScreen& c, std::ostream* out) { *out << c.name; }

class EdgeScreenTest : public EdgeRegionTest, public ::testing::WithParamInterface<EdgeScreen> {};

TEST_P(EdgeScreenTest, ScreenShowsTheRegionsBeyondTheEdges) {
  const EdgeScreen& c = GetParam();
  // Fill needs a different value in each slot so that a mixed-up region shows; the other looks can
  // use one border setting for all slots.
  if (c.look == kLookFill)
    FillEverySlot(map_.get(), 11);
  else
    AllSlots(c.look);
  // The overlay must exist and hold its tile before CreateSTMap, which reads it while building the
  // grid.
  if (c.overlayTile) {
    ASSERT_NE(display_.CreateOverlayMap(), nullptr);
    ASSERT_EQ(display_.SetOverlayTile(0, 0, c.overlayTile), 1);
  }
  ASSERT_EQ(display_.CreateSTMap(), 1);
  EXPECT_EQ(ScreenTiles(), c.screen);
}

// Rows are listed top to bottom. Under wrap, grid cell (0, 0) is map cell (-2, -2), which becomes
// (1, 1) modulo 3 and shows 5. Under fill, slots run clockwise from north: 11 is N, 12 NE, 13 E,
// and so on to 18 for NW. Echo repeats the nearest edge cell straight outwards and leaves the
// corners 0.
const EdgeScreen kEdgeScreens[] = {
    {"Echo", kLookEcho, 0,
     Grid{{0, 0, 1, 2, 3, 0, 0},
          {0, 0, 1, 2, 3, 0, 0},
          {1, 1, 1, 2, 3, 3, 3},
          {4, 4, 4, 5, 6, 6, 6},
          {7, 7, 7, 8, 9, 9, 9},
          {0, 0, 7, 8, 9, 0, 0},
          {0, 0, 7, 8, 9, 0, 0}}},
    {"WrapRepeatsTheMapWithItsOverlay", kLookWrap, 50,
     Grid{{5, 6, 4, 5, 6, 4, 5},
          {8, 9, 7, 8, 9, 7, 8},
          {2, 3, 50, 2, 3, 50, 2},
          {5, 6, 4, 5, 6, 4, 5},
          {8, 9, 7, 8, 9, 7, 8},
          {2, 3, 50, 2, 3, 50, 2},
          {5, 6, 4, 5, 6, 4, 5}}},
    {"FillByRegion", kLookFill, 0,
     Grid{{18, 18, 11, 11, 11, 12, 12},
          {18, 18, 11, 11, 11, 12, 12},
          {17, 17, 1, 2, 3, 13, 13},
          {17, 17, 4, 5, 6, 13, 13},
          {17, 17, 7, 8, 9, 13, 13},
          {16, 16, 15, 15, 15, 14, 14},
          {16, 16, 15, 15, 15, 14, 14}}},
};

INSTANTIATE_TEST_SUITE_P(Looks, EdgeScreenTest, ::testing::ValuesIn(kEdgeScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EdgeRegionTest, EchoNeverShowsTheOverlay) {
  AllSlots(kLookEcho);
  ASSERT_NE(display_.CreateOverlayMap(), nullptr);
  ASSERT_EQ(display_.SetOverlayTile(0, 0, 50), 1);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  Grid grid = ScreenTiles();
  // Grid is indexed by row, then column. The overlay's 50 covers map cell (0, 0) itself, while the
  // echoes north and west of it still show the map's own 1.
  EXPECT_EQ(grid[2][2], 50);
  EXPECT_EQ(grid[0][2], 1);
  EXPECT_EQ(grid[2][0], 1);
}

TEST_F(EdgeRegionTest, NoRecordShowsNothing) {
  // Only the east slot gets a record, so the west, north and south-east cells checked below stay
  // 0.
  map_->borders[kBorderE] = NewBorder(kLookFill, 30);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  Grid grid = ScreenTiles();
  EXPECT_EQ(grid[3][6], 30);
  EXPECT_EQ(grid[3][0], 0);
  EXPECT_EQ(grid[0][3], 0);
  EXPECT_EQ(grid[6][6], 0);
}

// Rows beyond the map are judged by its height, columns by its width.
TEST_F(DisplayTest, RegionsOfAWideMap) {
  // The start (0, 3) sits at grid cell (1, 3), so column 0 is map column -1. Row 6 is beyond the
  // height of 4 but within the width of 10: swapping the two limits would give W instead of SW.
  ASSERT_NO_FATAL_FAILURE(Bind(2, 3, 7, MakeMap(10, 4, {}, 0, 3)));
  FillEverySlot(map_.get(), 11);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  EXPECT_EQ(display_.GetScreenTile(0, 3), 17);  // map row 3 left of the map: W
  EXPECT_EQ(display_.GetScreenTile(0, 6), 16);  // map row 6: SW
  EXPECT_EQ(display_.GetScreenTile(1, 6), 15);  // S
}

TEST_F(DisplayTest, DarkShowsBlanksButKeepsTheGamesTiles) {
  ASSERT_NO_FATAL_FAILURE(Bind(2, 3, 3, MakeMap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1)));
  display_.SetDark(1);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  // The centre is written after CreateSTMap, so darkness does not blank it: cell (1, 1) shows 7
  // while (0, 0) stays blank.
  ASSERT_EQ(display_.SetScreenTileRel(0, 0, 7), 1);
  ASSERT_EQ(display_.CreateSFMap(), 1);
  EXPECT_EQ(display_.GetCellFrame(0, 0), display_.GetBlankFrame());
  EXPECT_EQ(display_.GetCellTile(0, 0), nullptr);
  EXPECT_EQ(display_.GetCellFrame(1, 1), FrameOf(7));
  EXPECT_EQ(display_.GetCellTile(1, 1), tiles_->Find(7));
}

TEST_F(DisplayTest, FramesFromTilesWithBlankForWhatIsMissing) {
  // Three kinds of cell: a normal tile, an empty cell, and a tile that exists but whose frame does
  // not.
  ASSERT_NO_FATAL_FAILURE(Bind(2, 3, 1, MakeMap(3, 1, {2, 0, 77}, 1, 0)));
  auto* ghost = new CTile;
  ghost->InitFrames(1);
  ghost->SetFrame(0, 300);  // a frame the set lacks
  tiles_->Add(77, ghost);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  ASSERT_EQ(display_.CreateSFMap(), 1);
  EXPECT_EQ(display_.GetCellFrame(0, 0), FrameOf(2));
  EXPECT_EQ(display_.GetCellFrame(1, 0), display_.GetBlankFrame());
  EXPECT_EQ(display_.GetCellTile(1, 0), nullptr);
  EXPECT_EQ(display_.GetCellFrame(2, 0), display_.GetBlankFrame());
  EXPECT_EQ(display_.GetCellTile(2, 0), ghost);  // the tile object stays
}

TEST_F(DisplayTest, AnimationAtRateThree) {
  ASSERT_NO_FATAL_FAILURE(Bind(2, 1, 1, MakeMap(1, 1, {20}, 0, 0)));
  auto* tile = new CTile;
  tile->InitFrames(3);
  for (int i = 0; i < 3; ++i) tile->SetFrame(i, static_cast<uint16_t>(1 + i));
  tiles_->Add(20, tile);
  ASSERT_EQ(display_.SetAnimRate(3), 1);
  // A rate of 0 is refused and the rate of 3 stays in force, as the steps below show.
  EXPECT_EQ(display_.SetAnimRate(0), 0);
  display_.SetAnimCounter(21);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  ASSERT_EQ(display_.CreateSFMap(), 1);

  struct Step {
    int tick, counter;
    uint16_t frame;
  };
  // The counter advances on ticks divisible by 3, whatever ticks were skipped, and runs from 0 to
  // 23. The frame shown is the counter modulo 3: 21 gives index 0 (frame 1), 22 index 1, 23 index
  // 2, and the next step wraps to 0 and frame 1 again.
  const Step steps[] = {{1, 21, 1}, {2, 21, 1}, {3, 22, 2}, {4, 22, 2}, {6, 23, 3}, {9, 0, 1}};
  for (const Step& step : steps) {
    ASSERT_EQ(display_.Animate(step.tick), 1) << step.tick;
    EXPECT_EQ(display_.GetAnimCounter(), step.counter) << step.tick;
    if (step.tick % 3 == 0) {
      EXPECT_EQ(display_.GetCellFrame(0, 0), FrameOf(step.frame)) << step.tick;
      EXPECT_EQ(WindowPixel(0, 0), (Rgb{step.frame, 2 * step.frame, 3 * step.frame})) << step.tick;
    }
  }
  display_.SetAnimate(0);
  // Tick 12 would be due for a step, but with animation off the call still succeeds and the
  // counter stays at 0.
  ASSERT_EQ(display_.Animate(12), 1);
  EXPECT_EQ(display_.GetAnimCounter(), 0);
}

TEST_F(DisplayTest, AnimationCounterWraps) {
  ASSERT_NO_FATAL_FAILURE(Bind(2, 1, 1, nullptr));
  display_.SetAnimCounter(-1);
  EXPECT_EQ(display_.GetAnimCounter(), 23);
  display_.SetAnimCounter(50);
  EXPECT_EQ(display_.GetAnimCounter(), 2);
  // 2 - 3 is -1, which wraps to 23; the 50 above became 2 modulo 24.
  display_.AddAnimCounter(-3);
  EXPECT_EQ(display_.GetAnimCounter(), 23);
}

TEST_F(DisplayTest, SetMapNeedsTheStartInsideTheMap) {
  ASSERT_NO_FATAL_FAILURE(Bind(2, 3, 3, nullptr));
  EXPECT_EQ(display_.CreateSTMap(), 0);  // no map
  auto map = MakeMap(3, 3, {}, -1, -1);
  EXPECT_EQ(display_.SetMap(map.get()), 0);
  map->startX = map->startY = 0;
  EXPECT_EQ(display_.SetMap(map.get()), 1);
  EXPECT_EQ(display_.SetMap(nullptr), 0);
  // The refused null left the 3 x 3 map bound, so its limits still decide which positions are
  // accepted.
  EXPECT_EQ(display_.SetPos(3, 0), 0);
  EXPECT_EQ(display_.SetPos(2, 2), 1);
  CGMap noCells;
  EXPECT_EQ(display_.SetMap(&noCells), 0);
}

TEST_F(DisplayTest, SetAreaKeepsWhatIsNotGiven) {
  CMDisplay display;
  EXPECT_EQ(display.CreateSFMap(), 0);  // no screen maps yet
  ASSERT_EQ(display.SetArea(10, 20, 5, 3, 2), 1);
  // A negative position and a zero size or scale mean "keep the current value"; only the row count
  // changes here, from 3 to 7.
  ASSERT_EQ(display.SetArea(-1, -1, 0, 7, 0), 1);
  int x, y, columns, rows, col, row;
  display.GetScreenPos(&x, &y);
  display.GetSize(&columns, &rows);
  // The centre is half the size rounded down: 5 / 2 = 2 and 7 / 2 = 3.
  display.GetCentre(&col, &row);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(display.GetScale(), 2);
  ASSERT_NE(display.GetScreenTileMap(), nullptr);
  int width, height;
  display.GetScreenTileMap()->GetSize(&width, &height, nullptr);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 7);
}

TEST_F(DisplayTest, SetTileSetRules) {
  CMDisplay display;
  auto frames = display_test::MakeFrames(4, 2, {{1, 9, 9, 9}});
  EXPECT_EQ(display.SetTileSet(nullptr, frames.get()), 0);  // no tile set bound
  auto tiles = display_test::MakeTiles({{1, {1}}});
  EXPECT_EQ(display.SetTileSet(tiles.get(), nullptr), 0);  // no frame set bound
  // A null argument stands for the set already bound. This succeeds because the call before it
  // kept the tile set although it returned 0 for want of frames.
  ASSERT_EQ(display.SetTileSet(nullptr, frames.get()), 1);
  int width, height, bytes;
  display.GetFrameSize(&width, &height, &bytes);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(bytes, 4);
  ASSERT_NE(display.GetBlankFrame(), nullptr);
  // The blank frame has the size of one frame: 4 x 2 pixels of 4 bytes are 32 bytes.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(display.GetBlankFrame()[i], 0);
  EXPECT_EQ(display.GetTileSet(), tiles.get());
  EXPECT_EQ(display.GetFrameSet(), frames.get());
}

// Cells are blitted as 32-bit pixels: a frame set of another depth is refused
// with a message and the bound one stays (the sanitizer build checks the redraw).
TEST_F(DisplayTest, FramesOfAnotherDepthAreRefused) {
  ASSERT_NO_FATAL_FAILURE(Bind(16, 3, 3, MakeMap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1)));
  auto narrow = std::make_unique<CBArraySet>();
  ASSERT_EQ(narrow->Init(16, 16, 2, 1, 0), 1);
  CBArray frame;
  ASSERT_EQ(frame.Create(16, 16, 2), 1);
  frame.Fill(0x7f);
  ASSERT_EQ(narrow->AddArray(1, &frame, 1), 1);
  display_test::OutputCapture output;
  int bound = display_.SetTileSet(tiles_.get(), narrow.get());
  EXPECT_EQ(output.Take(), "ERROR (CMDisplay::SetTileSet): Frames have 2 bytes per pixel, not 4\n");
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(display_.GetFrameSet(), frames_.get());
  int bytes = 0;
  display_.GetFrameSize(nullptr, nullptr, &bytes);
  EXPECT_EQ(bytes, 4);
  // Redrawing after the refusal shows that the cells still use the old frames: tile 1 in the
  // corner has colour (1, 2, 3).
  ASSERT_EQ(display_.CreateSTMap(), 1);
  ASSERT_EQ(display_.FullRedraw(), 1);
  EXPECT_EQ(WindowPixel(0, 0), (Rgb{1, 2, 3}));
}

TEST_F(DisplayTest, OverlayMapOperations) {
  ASSERT_NO_FATAL_FAILURE(Bind(2, 3, 3, MakeMap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1)));
  EXPECT_EQ(display_.SetOverlayTile(0, 0, 5), 0);  // none yet
  CBArray* overlay = display_.CreateOverlayMap();
  ASSERT_NE(overlay, nullptr);
  // A second call returns the existing overlay instead of replacing it.
  EXPECT_EQ(display_.CreateOverlayMap(), overlay);
  EXPECT_EQ(display_.SetOverlayTile(3, 0, 5), 0);
  ASSERT_EQ(display_.SetOverlayTile(0, 0, 40), 1);
  ASSERT_EQ(display_.MoveOverlayTile(0, 0, 2, 2), 1);
  EXPECT_EQ(display_.MoveOverlayTile(0, 0, 3, 3), 0);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  // The move emptied its source, so the map's own tile 1 shows through again at (0, 0).
  EXPECT_EQ(display_.GetScreenTile(0, 0), 1);
  EXPECT_EQ(display_.GetScreenTile(2, 2), 40);

  // The game keeps an overlay of a buffered map and gives it back later.
  display_.DropOverlayMap();
  EXPECT_EQ(display_.GetOverlayMap(), nullptr);
  // Dropping the overlay detaches it without freeing it, so the test owns it until release() hands
  // it back.
  std::unique_ptr<CBArray> kept(overlay);
  // SetMap frees whatever overlay is attached, so the kept one can only be given back after this
  // call.
  ASSERT_EQ(display_.SetMap(map_.get()), 1);
  display_.SetOverlayMap(kept.release());
  ASSERT_EQ(display_.CreateSTMap(), 1);
  EXPECT_EQ(display_.GetScreenTile(2, 2), 40);
  ASSERT_EQ(display_.SetMap(map_.get()), 1);  // frees it
  EXPECT_EQ(display_.GetOverlayMap(), nullptr);
}

TEST_F(DisplayTest, ScreenCellsAndPositions) {
  ASSERT_NO_FATAL_FAILURE(Bind(2, 5, 5, MakeMap(6, 6, {}, 3, 3)));
  EXPECT_EQ(display_.SetScreenTile(5, 0, 1), 0);
  EXPECT_EQ(display_.SetScreenTile(4, 4, 9), 1);
  EXPECT_EQ(display_.GetScreenTile(4, 4), 9);
  EXPECT_EQ(display_.SetScreenTileRel(-2, -2, 8), 1);
  EXPECT_EQ(display_.GetScreenTile(0, 0), 8);
  EXPECT_EQ(display_.SetScreenTileRel(3, 0, 8), 0);
  // The start (3, 3) is at grid cell (2, 2), so a map cell's column is 2 + x - 3: x = 4 gives 3,
  // and x = 0 below gives -1, off the grid.
  EXPECT_EQ(display_.SetScreenTileAtMap(4, 3, 7), 1);
  EXPECT_EQ(display_.GetScreenTile(3, 2), 7);
  EXPECT_EQ(display_.SetScreenTileAtMap(0, 0, 7), 0);  // column -1
  // A script's cell at the ends of the int range is off the grid, not wrapped onto it.
  for (const int far : {INT_MAX, INT_MIN}) {
    SCOPED_TRACE(far);
    EXPECT_EQ(display_.SetScreenTileRel(far, 0, 8), 0);
    EXPECT_EQ(display_.SetScreenTileRel(0, far, 8), 0);
    EXPECT_EQ(display_.SetScreenTileAtMap(far, far, 8), 0);
    // Both output pointers may be null when only the answer matters.
    EXPECT_EQ(display_.MapToScreen(nullptr, nullptr, far, 3), 0);
  }

  int x, y, col, row;
  EXPECT_EQ(display_.ScreenToMap(&x, &y, 0, 0), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(display_.ScreenToMap(&x, &y, 4, 4), 1);
  display_.SetPos(0, 0);
  // Off the map the answer is 0, yet the coordinates are still written: 0 - 2 = -2 and 1 - 2 = -1.
  EXPECT_EQ(display_.ScreenToMap(&x, &y, 0, 1), 0);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(display_.MapToScreen(&col, &row, 1, 2), 1);
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(display_.MapToScreen(&col, &row, 3, 0), 0);

  // Moves wrap around the 6 x 6 map: 0 - 1 becomes 5 and 0 + 7 becomes 1.
  display_.MovePos(-1, 7);
  display_.GetPos(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 1);
  // Fractions are scaled by the map size and cut down: 0.5 x 6 = 3, and 0.99 x 6 = 5.94 gives 5.
  display_.SetPosByFraction(0.5, 0.99);
  display_.GetPos(&x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 5);
}

TEST_F(DisplayTest, MapToScreenAcrossWrappingEdges) {
  ASSERT_NO_FATAL_FAILURE(Bind(2, 5, 5, MakeMap(5, 5, {}, 0, 2)));
  int col = -1, row = -1;
  // The map's last column lies left of the first one, beyond the west edge.
  EXPECT_EQ(display_.MapToScreen(&col, &row, 4, 2), 0);
  map_->SetAllBorders(NewBorder(kLookWrap));
  // With wrapping edges, map column 4 is also column -1, one left of the centre column 2. Without
  // them it would be at 2 + 4 = 6, off the 5-column grid.
  ASSERT_EQ(display_.MapToScreen(&col, &row, 4, 2), 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 2);
  display_.SetPos(4, 0);
  // Both axes wrap here: column 0 counts as 5, one right of position 4, and row 4 counts as -1,
  // one above position 0.
  ASSERT_EQ(display_.MapToScreen(&col, &row, 0, 4), 1);
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 1);
}

}  // namespace
