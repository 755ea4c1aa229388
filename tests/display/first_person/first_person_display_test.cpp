// The first-person display: the map cells seen for each facing, what lies
// beyond the edges, where each depth is drawn, the order of the frames drawn
// (told by their DBG traces), the background, darkness, animation, the
// overlay map, and a picture of a small view written for people to look at.
#include "display/first_person/first_person_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "display/display_test_support.h"
#include "framework/text_test_fixture.h"
#include "framework/utilities/checked_numbers.h"
#include "platform/framebuffer.h"
#include "support/headless_fixture.h"
#include "display/vector_test_support.h"

namespace {

using display_test::MakeMap;
using display_test::NewBorder;
using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteFile;
using vector_test::Drawn;
using vector_test::FrameSetPtr;
using vector_test::ParseTraces;
using vector_test::Rgb;
using vector_test::TileSetPtr;
using vector_test::TracingFrame;

// Tile 1 a floor: slot 0 only (frame 1). Tile 2 a wall: slot s shows frame
// 10 + s. Tile 3 an overlay object: slot 0 (frame 20). Every frame only
// prints its trace.
constexpr uint16_t kFloor = 1, kWall = 2, kObject = 3;
constexpr int kFloorFrame = 1, kObjectFrame = 20;
int WallFrame(int slot) { return 10 + slot; }

std::string TracingFrames() {
  std::string text = "FS: 16\n" + TracingFrame(kFloorFrame) + TracingFrame(kObjectFrame);
  for (int slot = 0; slot <= 6; ++slot) text += TracingFrame(static_cast<uint16_t>(WallFrame(slot)));
  return text;
}

constexpr const char* kTiles =
    "TS: 4\n"
    "T: 1 1 1 UNBLOCKED UNBLOCKED 0 \"floor\"\n"
    "P: 0 1\n"
    "T: 2 7 1 BLOCKED BLOCKED 0 \"wall\"\n"
    "P: 0 10\nP: 1 11\nP: 2 12\nP: 3 13\nP: 4 14\nP: 5 15\nP: 6 16\n"
    "T: 3 1 1 UNBLOCKED UNBLOCKED 0 \"object\"\n"
    "P: 0 20\n";

// Over a plain test, or over a headless window for what is put on screen.
template <typename Base>
class FirstPersonBase : public Base {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Base::SetUp());
    WriteFile("DATA1/VFSET.dat", TracingFrames());
    WriteFile("DATA1/VTSET.dat", kTiles);
    frames_.reset(LoadCreateVFrameSet("DATA1", "VFSET.dat"));
    tiles_.reset(LoadCreateVTileSet("DATA1", "VTSET.dat"));
    ASSERT_NE(frames_, nullptr);
    ASSERT_NE(tiles_, nullptr);
  }

  // The display over the map, viewer at its start facing north.
  void Show(std::unique_ptr<CGMap> map, int rows) {
    map_ = std::move(map);
    map_->startFacing = 0;
    ASSERT_EQ(display_.SetRows(rows), 1);
    ASSERT_EQ(display_.SetArea(0, 0, 1), 1);
    display_.SetTileSet(tiles_.get(), frames_.get());
    ASSERT_EQ(display_.SetMap(map_.get()), 1);
  }

  // Render, and what was drawn: (frame, depth) in order.
  std::vector<std::pair<int, int>> RenderOrder() {
    EXPECT_EQ(display_.CreateSTMap(), 1);
    OutputCapture output;
    EXPECT_EQ(display_.Render(), 1);
    std::vector<std::pair<int, int>> order;
    for (const Drawn& d : ParseTraces(output.Take())) order.push_back({d.frame, DepthAt(d.x, d.y)});
    return order;
  }

  // The depth drawn at a position with the default SIDE 64, 32.
  static int DepthAt(int x, int y) {
    const int xs[] = {0, 64, 96, 112, 120, 124, 126, 127};
    const int ys[] = {0, 32, 48, 56, 60, 62, 63, 63};
    for (int depth = 0; depth < 8; ++depth)
      if (xs[depth] == x && ys[depth] == y) return depth;
    return -1;
  }

  ScopedWorkDir dir_;
  FrameSetPtr frames_;
  TileSetPtr tiles_;
  std::unique_ptr<CGMap> map_;
  CMVDisplay display_;
};

class FirstPersonTest : public FirstPersonBase<::testing::Test> {};
class FirstPersonWindowTest : public FirstPersonBase<HeadlessTest> {};

// A 10 x 10 map whose cell (x, y) holds tile 1 + x + 10 y.
std::unique_ptr<CGMap> NumberedMap(int startX, int startY) {
  std::vector<uint16_t> cells;
  for (int i = 0; i < 100; ++i) cells.push_back(static_cast<uint16_t>(i + 1));
  return MakeMap(10, 10, cells, startX, startY);
}

struct SeenCell {
  const char* name;
  int facing, column, depth;
  int x, y;
};
void PrintTo(const SeenCell& c, std::ostream* out) { *out << c.name; }

class FirstPersonCellTest : public FirstPersonTest, public ::testing::WithParamInterface<SeenCell> {};

TEST_P(FirstPersonCellTest, ViewCellShowsThisMapCell) {
  ASSERT_NO_FATAL_FAILURE(Show(NumberedMap(5, 5), 4));
  const SeenCell& c = GetParam();
  ASSERT_EQ(display_.SetPos(5, 5, c.facing), 1);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  uint16_t tile = 0, overlay = 9;
  display_.GetViewTiles(c.column, c.depth, &tile, &overlay);
  EXPECT_EQ(tile, 1 + c.x + 10 * c.y);
  EXPECT_EQ(overlay, 0);
}

const SeenCell kSeenCells[] = {
    {"NorthOwnCell", 0, 1, 0, 5, 5},   {"NorthLeftAtTwo", 0, 0, 2, 4, 3}, {"NorthRightAtOne", 0, 2, 1, 6, 4},
    {"EastLeftAtTwo", 1, 0, 2, 7, 4},  {"EastRightAtThree", 1, 2, 3, 8, 6},
    {"SouthLeftAtTwo", 2, 0, 2, 6, 7}, {"SouthRightAtOne", 2, 2, 1, 4, 6},
    {"WestLeftAtTwo", 3, 0, 2, 3, 6},  {"WestRightAtThree", 3, 2, 3, 2, 4}, {"WestCentreAtOne", 3, 1, 1, 4, 5},
};

INSTANTIATE_TEST_SUITE_P(Facings, FirstPersonCellTest, ::testing::ValuesIn(kSeenCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPersonTest, DepthsAreDrawnSmallerAndFurtherIn) {
  ASSERT_NO_FATAL_FAILURE(Show(NumberedMap(0, 0), 1));
  ASSERT_EQ(display_.SetROffset(3, 2), 1);
  ASSERT_EQ(display_.SetArea(0, 0, 1), 1);
  OutputCapture output;
  for (int depth = 0; depth <= 8; ++depth) ASSERT_EQ(display_.DrawAtDepth(kFloorFrame, depth), 1);
  std::vector<Drawn> expected;
  const int xs[] = {0, 64, 96, 112, 120, 124, 126, 127, 127};
  const int ys[] = {0, 32, 48, 56, 60, 62, 63, 63, 63};
  double scale = 1.0;
  for (int depth = 0; depth <= 8; ++depth, scale /= 2)
    expected.push_back({kFloorFrame, xs[depth] + 3, ys[depth] + 2, scale});
  EXPECT_EQ(ParseTraces(output.Take()), expected);
}

// An offset and side steps near the int range: each depth lies no nearer than
// the one before, held at the int range instead of wrapping round.
TEST_F(FirstPersonTest, FarPlacementsStayFar) {
  ASSERT_NO_FATAL_FAILURE(Show(NumberedMap(0, 0), 1));
  ASSERT_EQ(display_.SetROffset(1073741837, 5), 1);
  ASSERT_EQ(display_.SetSide(2147483646, 2147483646), 1);
  ASSERT_EQ(display_.SetArea(0, 0, 1), 1);
  OutputCapture output;
  for (int depth = 0; depth <= 3; ++depth) ASSERT_EQ(display_.DrawAtDepth(kFloorFrame, depth), 1);
  const int far = 2147483647;
  EXPECT_EQ(ParseTraces(output.Take()), (std::vector<Drawn>{{kFloorFrame, 1073741837, 5, 1.0},
                                                            {kFloorFrame, far, far, 0.5},
                                                            {kFloorFrame, far, far, 0.25},
                                                            {kFloorFrame, far, far, 0.125}}));
}

// Rows of a 5 x 5 map (y = 0 first); the viewer stands at (2, 4) facing north,
// so the centre column is x = 2, the left x = 1, the right x = 3, depth d at y = 4 - d.
std::unique_ptr<CGMap> Corridor(const std::vector<std::vector<uint16_t>>& rows) {
  std::vector<uint16_t> cells;
  for (const auto& row : rows) cells.insert(cells.end(), row.begin(), row.end());
  return MakeMap(5, static_cast<int>(rows.size()), cells, 2, 4);
}

using Order = std::vector<std::pair<int, int>>;

TEST_F(FirstPersonTest, WallTwoAheadStopsTheViewThere) {
  ASSERT_NO_FATAL_FAILURE(Show(Corridor({{1, 2, 1, 2, 1}, {1, 2, 1, 2, 1}, {1, 2, 2, 2, 1}, {1, 2, 1, 2, 1}, {1, 2, 1, 2, 1}}), 4));
  // Sides from depth 2 inwards with no side faces at depth 2; then the centre.
  EXPECT_EQ(RenderOrder(), (Order{{WallFrame(1), 1},
                                  {WallFrame(1), 0},
                                  {WallFrame(2), 1},
                                  {WallFrame(2), 0},
                                  {WallFrame(0), 2},
                                  {kFloorFrame, 1},
                                  {kFloorFrame, 0}}));
}

TEST_F(FirstPersonTest, BlockingOwnCellHidesTheSideFacesAtDepthZero) {
  ASSERT_NO_FATAL_FAILURE(Show(Corridor({{1, 2, 1, 2, 1}, {1, 2, 1, 2, 1}, {1, 2, 1, 2, 1}, {1, 2, 1, 2, 1}, {1, 2, 2, 2, 1}}), 3));
  // At the far limit nothing lies beyond, so the walls there also show slots 5 and 6.
  EXPECT_EQ(RenderOrder(), (Order{{WallFrame(1), 2},
                                  {WallFrame(5), 2},
                                  {WallFrame(1), 1},
                                  {WallFrame(2), 2},
                                  {WallFrame(6), 2},
                                  {WallFrame(2), 1},
                                  {kFloorFrame, 2},
                                  {kFloorFrame, 1},
                                  {WallFrame(0), 0}}));
}

TEST_F(FirstPersonTest, OpenLeftCellShowsTheFrontOfTheWallBeyond) {
  ASSERT_NO_FATAL_FAILURE(Show(Corridor({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 2, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}), 3));
  EXPECT_EQ(RenderOrder(), (Order{{WallFrame(1), 2},
                                  {WallFrame(5), 2},
                                  {WallFrame(3), 1},
                                  {kFloorFrame, 2},
                                  {kFloorFrame, 1},
                                  {kFloorFrame, 0}}));
}

TEST_F(FirstPersonTest, OverlayTileIsDrawnOverTheMapTileInTheCentreOnly) {
  ASSERT_NO_FATAL_FAILURE(Show(Corridor({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}), 3));
  ASSERT_NE(display_.CreateOverlayMap(), nullptr);
  ASSERT_EQ(display_.SetOverlayTile(2, 3, kObject), 1);
  ASSERT_EQ(display_.SetOverlayTile(1, 3, kWall), 1);  // beside the viewer: not drawn, not a wall
  EXPECT_EQ(RenderOrder(),
            (Order{{kFloorFrame, 2}, {kFloorFrame, 1}, {kObjectFrame, 1}, {kFloorFrame, 0}}));
}

TEST_F(FirstPersonTest, CellsBeyondTheEdgesFollowTheirRegionsBorder) {
  ASSERT_NO_FATAL_FAILURE(Show(MakeMap(10, 4, {}, 0, 0), 1));
  map_->borders[kBorderSW] = NewBorder(kLookFill, 66);
  map_->borders[kBorderW] = NewBorder(kLookFill, 77);
  uint16_t tile = 0, overlay = 0;
  display_.GetEdgeTile(-1, 6, &tile, &overlay);
  EXPECT_EQ(tile, 66);
  display_.GetEdgeTile(-1, 3, &tile, &overlay);
  EXPECT_EQ(tile, 77);
  display_.GetEdgeTile(10, 3, &tile, &overlay);  // E has no record
  EXPECT_EQ(tile, 0);
}

TEST_F(FirstPersonTest, EchoShowsTheEdgeRowWithoutOverlay) {
  // 3 x 3, cell (x, y) = 1 + x + 3 y; viewer at (1, 0) facing north.
  ASSERT_NO_FATAL_FAILURE(Show(MakeMap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 0), 3));
  map_->SetAllBorders(NewBorder(kLookEcho));
  ASSERT_NE(display_.CreateOverlayMap(), nullptr);
  ASSERT_EQ(display_.SetOverlayTile(1, 0, 50), 1);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  uint16_t tile = 0, overlay = 0;
  for (int depth = 1; depth <= 2; ++depth) {
    for (int column = 0; column < 3; ++column) {
      display_.GetViewTiles(column, depth, &tile, &overlay);
      EXPECT_EQ(tile, column + 1) << column << "," << depth;
      EXPECT_EQ(overlay, 0);
    }
  }
  display_.GetViewTiles(1, 0, &tile, &overlay);
  EXPECT_EQ(overlay, 50);
  display_.GetEdgeTile(-1, -1, &tile, &overlay);  // a corner
  EXPECT_EQ(tile, 0);
}

TEST_F(FirstPersonTest, WrapRepeatsTheMapWithItsOverlay) {
  // 3 x 3, viewer at (0, 1) facing east, eleven cells deep.
  ASSERT_NO_FATAL_FAILURE(Show(MakeMap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 1), 11));
  map_->SetAllBorders(NewBorder(kLookWrap));
  ASSERT_NE(display_.CreateOverlayMap(), nullptr);
  ASSERT_EQ(display_.SetOverlayTile(2, 1, 60), 1);
  ASSERT_EQ(display_.SetPos(0, 1, 1), 1);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  for (int depth = 0; depth < 11; ++depth) {
    uint16_t tile = 0, overlay = 0;
    display_.GetViewTiles(1, depth, &tile, &overlay);
    EXPECT_EQ(tile, 4 + depth % 3) << depth;
    EXPECT_EQ(overlay, depth % 3 == 2 ? 60 : 0) << depth;
    display_.GetViewTiles(0, depth, &tile, &overlay);  // the row above, wrapped
    EXPECT_EQ(tile, 1 + depth % 3) << depth;
  }
}

TEST_F(FirstPersonTest, BackgroundModes) {
  ASSERT_NO_FATAL_FAILURE(Show(MakeMap(3, 3, {}, 1, 1), 2));  // no tiles: only the background
  ASSERT_EQ(display_.CreateSTMap(), 1);
  ASSERT_EQ(display_.Render(), 1);
  const CBArray& image = *display_.GetImage();
  EXPECT_EQ(Rgb(image, 5, 0), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Rgb(image, 5, 127), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Rgb(image, 0, 5), (std::vector<int>{31, 191, 0}));
  EXPECT_EQ(Rgb(image, 255, 5), (std::vector<int>{159, 0, 255}));
  EXPECT_EQ(Rgb(image, 5, 5), (std::vector<int>{0, 0, 0}));

  display_.SetBorder(kVBorderNone, 0);
  ASSERT_EQ(display_.Render(), 1);
  EXPECT_TRUE(vector_test::LitPixels(image).empty());

  OutputCapture output;
  display_.SetBorder(kVBorderFrame, kFloorFrame);
  EXPECT_EQ(display_.Render(), 1);
  display_.SetBorder(kVBorderTile, kObject);  // its slot-0 frame
  EXPECT_EQ(display_.Render(), 1);
  display_.SetBorder(kVBorderTile, 99);  // no such tile: nothing more
  EXPECT_EQ(display_.Render(), 1);
  EXPECT_EQ(ParseTraces(output.Take()),
            (std::vector<Drawn>{{kFloorFrame, 0, 0, 1.0}, {kObjectFrame, 0, 0, 1.0}}));
  display_.SetBorder(kVBorderFrame, 99);
  EXPECT_EQ(display_.Render(), 0);
}

// The clear before the background is left out only where the background's
// own boxes paint every pixel: nothing of the last picture shows anywhere.
TEST_F(FirstPersonTest, BackgroundLeavesNothingOfTheLastPicture) {
  WriteFile("DATA1/BACK.dat",
            "FS: 8\n"
            "F: 1 3\nCOLOR 1 2 3\nBOX 0 127 255 64\nBOX 0 63 255 0\n"  // two bands: every pixel
            "F: 2 2\nCOLOR 1 2 3\nBOX 0 127 255 1\n"                    // the bottom row left
            "F: 3 3\nCOLOR 1 2 3\nBOX 0 127 127 0\nBOX 129 127 255 0\n"  // column 128 left
            "F: 4 3\nCOLOR 1 2 3\nBOX 0 300 255 0\nBOX 0 127 255 0\n");  // the first box fails
  FrameSetPtr frames(LoadCreateVFrameSet("DATA1", "BACK.dat"));
  ASSERT_NE(frames, nullptr);
  ASSERT_NO_FATAL_FAILURE(Show(MakeMap(3, 3, {}, 1, 1), 2));  // no tiles: only the background
  display_.SetTileSet(tiles_.get(), frames.get());
  ASSERT_EQ(display_.CreateSTMap(), 1);
  const std::set<vector_test::Point> all = vector_test::Rect(0, 0, 255, 127);
  auto without = [&](const std::set<vector_test::Point>& left) {
    std::set<vector_test::Point> lit;
    for (const auto& point : all)
      if (!left.count(point)) lit.insert(point);
    return lit;
  };
  const struct {
    uint16_t frame;
    int drawn;
    std::set<vector_test::Point> lit;
  } kCases[] = {
      {1, 1, all},
      {2, 1, without(vector_test::Rect(0, 0, 255, 0))},
      {3, 1, without(vector_test::Rect(128, 0, 128, 127))},
      {4, 0, {}},
  };
  CBArray& image = *display_.GetImage();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.frame);
    image.Fill(0x55);  // the last picture
    display_.SetBorder(kVBorderFrame, c.frame);
    EXPECT_EQ(display_.Render(), c.drawn);
    EXPECT_EQ(vector_test::LitPixels(image), c.lit);
    if (c.drawn) { EXPECT_EQ(Rgb(image, 5, 5), (std::vector<int>{1, 2, 3})); }
  }
}

TEST_F(FirstPersonTest, DarkDrawsOnlyTheBackground) {
  ASSERT_NO_FATAL_FAILURE(Show(Corridor({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}), 3));
  ASSERT_EQ(display_.CreateSTMap(), 1);
  display_.SetDark(1);
  ASSERT_EQ(display_.SetPos(0, 0, 2), 1);
  EXPECT_EQ(RenderOrder(), Order{});
  uint16_t tile = 0;
  display_.GetViewTiles(1, 0, &tile, nullptr);
  EXPECT_EQ(tile, kFloor);  // the grids were left as they were
  // A new map lights the view again.
  ASSERT_EQ(display_.SetMap(map_.get()), 1);
  EXPECT_EQ(RenderOrder().size(), 3u);
}

TEST_F(FirstPersonTest, PositionAndFacing) {
  ASSERT_NO_FATAL_FAILURE(Show(NumberedMap(5, 5), 2));
  int x, y, facing;
  ASSERT_EQ(display_.SetPos(2, 3, 3), 1);
  ASSERT_EQ(display_.SetPos(4, 4, 255), 1);
  display_.GetPos(&x, &y, &facing);
  EXPECT_EQ((std::vector<int>{x, y, facing}), (std::vector<int>{4, 4, 3}));
  EXPECT_EQ(display_.SetPos(10, 0, 0), 0);
  EXPECT_EQ(display_.SetPos(0, -1, 0), 0);
  EXPECT_EQ(display_.SetPos(0, 0, 4), 0);
  map_->startX = -1;
  EXPECT_EQ(display_.SetMap(map_.get()), 0);
  EXPECT_EQ(display_.SetMap(nullptr), 0);
}

TEST_F(FirstPersonWindowTest, AnimationStepsOnEveryNthTickAndChoosesTheColumn) {
  WriteFile("DATA1/VTSET.dat", "TS: 1\nT: 1 1 2 UNBLOCKED UNBLOCKED 0\nP: 0 1 20\n");
  tiles_.reset(LoadCreateVTileSet("DATA1", "VTSET.dat"));
  ASSERT_NO_FATAL_FAILURE(Show(MakeMap(1, 1, {1}, 0, 0), 1));
  ASSERT_EQ(display_.CreateSTMap(), 1);
  EXPECT_EQ(display_.SetAnimRate(0), 0);
  ASSERT_EQ(display_.SetAnimRate(3), 1);
  std::vector<int> counters, frames;
  for (int tick = 0; tick <= 6; ++tick) {
    OutputCapture output;
    ASSERT_EQ(display_.Animate(tick), 1);
    counters.push_back(display_.GetAnimCounter());
    for (const Drawn& d : ParseTraces(output.Take())) frames.push_back(d.frame);
  }
  EXPECT_EQ(counters, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(frames, (std::vector<int>{20, 1, 20}));  // columns 1, 0, 1

  display_.SetAnimCounter(23);
  ASSERT_EQ(display_.Animate(0), 1);
  EXPECT_EQ(display_.GetAnimCounter(), 0);
  display_.SetAnimCounter(-1);
  EXPECT_EQ(display_.GetAnimCounter(), 23);
  display_.AddAnimCounter(26);
  EXPECT_EQ(display_.GetAnimCounter(), 1);
  display_.SetAnimate(0);
  OutputCapture quiet;
  EXPECT_EQ(display_.Animate(3), 1);
  EXPECT_EQ(display_.GetAnimCounter(), 1);
}

TEST_F(FirstPersonTest, OverlayMapOperations) {
  ASSERT_NO_FATAL_FAILURE(Show(NumberedMap(0, 0), 2));
  EXPECT_EQ(display_.GetOverlayMap(), nullptr);
  EXPECT_EQ(display_.SetOverlayTile(0, 0, 5), 0);
  CBArray* overlay = display_.CreateOverlayMap();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(display_.SetOverlayTile(3, 4, 5), 1);
  EXPECT_EQ(display_.SetOverlayTile(10, 4, 5), 0);
  EXPECT_EQ(display_.MoveOverlayTile(3, 4, 6, 7), 1);
  EXPECT_EQ(display_test::Cell(*overlay, 3, 4), 0);
  EXPECT_EQ(display_test::Cell(*overlay, 6, 7), 5);
  EXPECT_EQ(display_.MoveOverlayTile(3, 4, 6, 10), 0);

  // A new one each time, zeroed.
  CBArray* fresh = display_.CreateOverlayMap();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(display_.GetOverlayMap(), fresh);
  EXPECT_EQ(display_test::Cell(*fresh, 6, 7), 0);

  // Dropped, it stays with its owner; set again, the display owns it.
  display_.DropOverlayMap();
  EXPECT_EQ(display_.GetOverlayMap(), nullptr);
  display_.SetOverlayMap(fresh);
  EXPECT_EQ(display_.GetOverlayMap(), fresh);
  ASSERT_EQ(display_.SetMap(map_.get()), 1);
  EXPECT_EQ(display_.GetOverlayMap(), nullptr);
}

TEST_F(FirstPersonTest, FullRedrawReportsTheFailingStep) {
  OutputCapture output;
  EXPECT_EQ(display_.FullRedraw(), 0);
  EXPECT_EQ(output.Take(), "ERROR (FullRedraw vector): Create screen tile map failed\n");

  WriteFile("DATA1/VFSET.dat", "FS: 1\nF: 1 1\nBOX 0 0 300 0\n");  // wider than the image
  frames_.reset(LoadCreateVFrameSet("DATA1", "VFSET.dat"));
  ASSERT_NO_FATAL_FAILURE(Show(MakeMap(1, 1, {1}, 0, 0), 1));
  OutputCapture again;
  EXPECT_EQ(display_.FullRedraw(), 0);
  EXPECT_EQ(again.Take(), "ERROR (FullRedraw vector): Render failed\n");
}

// A corridor data set drawn in earnest: walls filled and outlined, the floor
// outlined, an opening on the left with a wall beyond it, and a wall ahead.
constexpr const char* kPictureFrames =
    "FS: 8\n"
    // The front of a wall: the whole near plane of its depth.
    "F: 10 8\nCOLOR 150 120 90\nBOX 0 0 255 127\nCOLOR 60 40 20\n"
    "LINE 0 0 255 0\nLINE 0 127 255 127\nLINE 0 0 0 127\nLINE 255 0 255 127\n"
    // The left side face, from this depth's near plane to the next one's.
    "F: 11 8\nCOLOR 110 90 70\nLINE 0 127 64 95\nVFILL 0 0 64 32\nCOLOR 60 40 20\n"
    "LINE 0 0 64 32\nLINE 0 127 64 95\nLINE 64 32 64 95\nLINE 0 0 0 127\n"
    // The right side face: the left one mirrored.
    "F: 12 9\nREV 1 0 1 0\nCOLOR 110 90 70\nLINE 0 127 64 95\nVFILL 0 0 64 32\nCOLOR 60 40 20\n"
    "LINE 0 0 64 32\nLINE 0 127 64 95\nLINE 64 32 64 95\n"
    // The front of a side wall seen past an open side cell.
    "F: 13 6\nCOLOR 150 120 90\nBOX 0 32 63 95\nCOLOR 60 40 20\nLINE 0 32 63 32\nLINE 0 95 63 95\n"
    "F: 14 7\nREV 1 0 1 0\nCOLOR 150 120 90\nBOX 0 32 63 95\nCOLOR 60 40 20\nLINE 0 32 63 32\nLINE 0 95 63 95\n"
    // The floor of a centre cell.
    "F: 1 4\nCOLOR 90 90 90\nLINE 0 0 64 32\nLINE 255 0 191 32\nLINE 64 32 191 32\n";

constexpr const char* kPictureTiles =
    "TS: 2\n"
    "T: 1 1 1 UNBLOCKED UNBLOCKED 0 \"floor\"\nP: 0 1\n"
    "T: 2 5 1 BLOCKED BLOCKED 0 \"wall\"\nP: 0 10\nP: 1 11\nP: 2 12\nP: 3 13\nP: 4 14\n";

class FirstPersonPictureTest : public HeadlessTest {
 protected:
  ScopedWorkDir dir_;
};

TEST_F(FirstPersonPictureTest, CorridorIsDrawnIntoTheWindowAndSaved) {
  WriteFile("DATA1/VFSET.dat", kPictureFrames);
  WriteFile("DATA1/VTSET.dat", kPictureTiles);
  WriteFile("DATA1/VConfig.dat", "BORDER: NONE\nSIZE: 256 128\nROWS: 5\n");
  CVPIList *tileSet = nullptr, *frameSet = nullptr;
  ASSERT_EQ(LoadVFSetVTSet(&tileSet, &frameSet, 1), 1);
  TileSetPtr tiles(tileSet);
  FrameSetPtr frames(frameSet);
  std::unique_ptr<CGMap> map = MakeMap(5, 6,
                                       {2, 2, 2, 2, 2,  //
                                        2, 2, 2, 2, 2,  //
                                        2, 2, 2, 2, 2,  // the wall ahead at depth 3
                                        2, 2, 1, 2, 2,  //
                                        2, 1, 1, 2, 2,  // open on the left at depth 1
                                        2, 2, 1, 2, 2},
                                       2, 5);
  map->startFacing = 0;

  CMVDisplay display;
  ASSERT_EQ(LoadCVMDisplayConfig(&display, 1), 1);
  ASSERT_EQ(display.SetArea(32, 36, 1), 1);
  display.SetTileSet(tiles.get(), frames.get());
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_EQ(display.FullRedraw(), 1);

  // The picture is bottom-up: image row 0 is the window's lowest row of it.
  const CBArray& image = *display.GetImage();
  int width = 0, height = 0;
  const uint32_t* screen = plat::Framebuffer(&width, &height);
  ASSERT_NE(screen, nullptr);
  int differing = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      uint32_t cell = 0;
      image.GetCell(&cell, x, y);
      uint32_t shown = screen[static_cast<size_t>(36 + 127 - y) * width + 32 + x];
      differing += (cell & 0xFFFFFF) != (shown & 0xFFFFFF);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(Rgb(image, 128, 64), (std::vector<int>{150, 120, 90}));  // the wall ahead
  EXPECT_EQ(Rgb(image, 80, 64), (std::vector<int>{150, 120, 90}));   // the wall beyond the opening
  EXPECT_EQ(Rgb(image, 20, 64), (std::vector<int>{110, 90, 70}));    // the near left side face
  EXPECT_EQ(Rgb(image, 235, 64), (std::vector<int>{110, 90, 70}));   // the near right side face

  std::filesystem::path picture =
      std::filesystem::canonical("/proc/self/exe").parent_path() / "first_person_view.png";
  EXPECT_EQ(plat::SaveScreenshot(picture.c_str()), 1) << picture;
}

TEST(FirstPersonBenchmarkTest, DrawsAFrameOrTheViewAsOftenAsAsked) {
  ScopedWorkDir dir;
  WriteFile("DATA1/VFSET.dat", "FS: 1\nF: 1 1\nBOX 0 0 1 1\n");
  WriteFile("DATA1/VTSET.dat", "TS: 1\nT: 1 1 1 1 1 0\nP: 0 1\n");
  FrameSetPtr frames(LoadCreateVFrameSet("DATA1", "VFSET.dat"));
  TileSetPtr tiles(LoadCreateVTileSet("DATA1", "VTSET.dat"));
  std::unique_ptr<CGMap> map = MakeMap(1, 1, {1}, 0, 0);
  RunText(
      "text 1\nkey RETURN\ntext 1\nkey RETURN\ntext 3\nkey RETURN\n"  // frame 1, three times
      "text 2\nkey RETURN\ntext 2\nkey RETURN\n"                       // the view, twice
      "text 1\nkey RETURN\ntext 9\nkey RETURN\ntext 5\nkey RETURN\n"  // no frame 9
      "text 3\nkey RETURN\n",
      [&](CTextDisplay& text, CTextInput&) {
        CMVDisplay display;
        ASSERT_EQ(display.SetROffset(4, 2), 1);
        ASSERT_EQ(display.SetArea(0, 0, 1), 1);
        display.SetTileSet(tiles.get(), frames.get());
        ASSERT_EQ(display.SetMap(map.get()), 1);
        ASSERT_EQ(display.CreateSTMap(), 1);
        EXPECT_EQ(display.Benchmark(), 1);
        std::vector<std::string> lines;
        for (int i = 0; i < text.GetLinesUsed(); ++i) lines.push_back(RingLine(text, i));
        ASSERT_GE(lines.size(), 28u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
                  (std::vector<std::string>{"*** CMVDisplay Benchmarks ***", "1) Render frame", "2) Full render",
                                            "Choice: 1", "Frame? 1", "Iterations? 3", lines[6]}));
        EXPECT_EQ(lines[6].rfind("Start time: ", 0), 0u) << lines[6];
        EXPECT_EQ(lines[7].rfind("End time: ", 0), 0u) << lines[7];
        EXPECT_EQ(lines[11], "Choice: 2");
        EXPECT_EQ(lines[12], "Iterations? 2");
        EXPECT_EQ(lines[20], "Iterations? 5");
        EXPECT_EQ(lines[21], "ERROR (Benchmark)");
        EXPECT_EQ(lines[27], "Choice: 3");
        // The frame was drawn at ROFFSET, scale 1.
        EXPECT_EQ(vector_test::Rgb(*display.GetImage(), 5, 3), (std::vector<int>{255, 255, 255}));
      });
}

TEST(FirstPersonConfigTest, SettingsRefuseBadValues) {
  CMVDisplay display;
  EXPECT_EQ(display.SetImageSize(0, 5), 0);
  EXPECT_EQ(display.SetRows(0), 0);
  // Sizes from the file stay within the one dimension cap.
  EXPECT_EQ(display.SetRows(kMaxDimension + 1), 0);
  EXPECT_EQ(display.SetRows(INT32_MAX), 0);
  EXPECT_EQ(display.SetImageSize(kMaxDimension + 1, 5), 0);
  EXPECT_EQ(display.SetImageSize(5, INT32_MAX), 0);
  EXPECT_EQ(display.SetROffset(-1, 0), 0);
  EXPECT_EQ(display.SetSide(0, -1), 0);
  int width, height;
  display.GetSize(&width, &height);
  EXPECT_EQ((std::vector<int>{width, height}), (std::vector<int>{256, 128}));
  EXPECT_EQ(display.Render(), 0);  // no area yet
}

}  // namespace
