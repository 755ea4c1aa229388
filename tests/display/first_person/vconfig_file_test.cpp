// VConfig.dat: the first-person display's settings, the forms of BORDER:, and
// the lines that end reading with an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/display_test_support.h"
#include "display/vector_test_support.h"

namespace {

using display_test::MakeMap;
using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteFile;
using vector_test::Drawn;
using vector_test::FrameSetPtr;
using vector_test::ParseTraces;
using vector_test::TileSetPtr;
using vector_test::TracingFrame;

// Each test starts with trace-only frames 5 and 7, a tile set and a one-cell map. A frame drawn
// here shows up in the captured output but lights no pixel, so the tests can tell drawn frames
// from the background's own lines.
class VConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile("DATA1/VFSET.dat", "FS: 4\n" + TracingFrame(5) + TracingFrame(7));
    // Tile 3 shows frame 5 in slot 0, so a background of tile 3 is traced as frame 5, not 3.
    WriteFile("DATA1/VTSET.dat", "TS: 1\nT: 3 1 1 UNBLOCKED UNBLOCKED 0\nP: 0 5\n");
    frames_.reset(LoadCreateVFrameSet("DATA1", "VFSET.dat"));
    tiles_.reset(LoadCreateVTileSet("DATA1", "VTSET.dat"));
    // Cell value 0 draws no tile, which leaves the background as the only thing Render traces.
    map_ = MakeMap(1, 1, {0}, 0, 0);
  }

  // Reads the file, sets the display up over an empty map.
  int Configure(const std::string& text) {
    WriteFile("DATA1/VConfig.dat", text);
    // The file is read before SetArea and SetMap, so both run with the settings it gave. The
    // result is returned, not checked, so that the caller can judge it.
    int result = LoadCVMDisplayConfig(&display_, 1);
    EXPECT_EQ(display_.SetArea(0, 0, 1), 1);
    display_.SetTileSet(tiles_.get(), frames_.get());
    EXPECT_EQ(display_.SetMap(map_.get()), 1);
    EXPECT_EQ(display_.CreateSTMap(), 1);
    return result;
  }

  // Members are destroyed in reverse order: display_ goes first, while the map, tiles and frames
  // it was pointed at still exist, and the work directory goes last.
  ScopedWorkDir dir_;
  FrameSetPtr frames_;
  TileSetPtr tiles_;
  std::unique_ptr<CGMap> map_;
  CMVDisplay display_;
};

TEST_F(VConfigTest, SettingsReachTheDisplay) {
  // The comment line and the unknown key OTHER are passed over without failing the load.
  ASSERT_EQ(Configure("# the view\nSIZE: 320 160\nROFFSET: 4 5\nSIDE: 80 40\nROWS: 6\nOTHER: 1\n"), 1);
  int width, height;
  display_.GetSize(&width, &height);
  EXPECT_EQ((std::vector<int>{width, height}), (std::vector<int>{320, 160}));
  int imageWidth = 0, imageHeight = 0;
  display_.GetImage()->GetSize(&imageWidth, &imageHeight, nullptr);
  EXPECT_EQ((std::vector<int>{imageWidth, imageHeight}), (std::vector<int>{320, 160}));

  OutputCapture output;
  ASSERT_EQ(display_.DrawAtDepth(5, 2), 1);
  // Each step inwards is half the one before: x = 4 + 80 + 40 = 124, y = 5 + 40 + 20 = 65, at a
  // quarter scale.
  EXPECT_EQ(ParseTraces(output.Take()), (std::vector<Drawn>{{5, 4 + 80 + 40, 5 + 40 + 20, 0.25}}));

  // Six depths: with the one cell repeated everywhere, depth 5 shows it and
  // depth 6 lies outside the grid.
  uint16_t one = 1;
  map_->cells->SetCell(&one, 0, 0);
  map_->SetAllBorders(display_test::NewBorder(kLookWrap));
  // Configure filled the view grids from the empty cell, so they must be built again to pick up
  // the new tile and the wrapping border.
  ASSERT_EQ(display_.CreateSTMap(), 1);
  uint16_t tile = 0;
  display_.GetViewTiles(1, 5, &tile, nullptr);
  EXPECT_EQ(tile, 1);
  display_.GetViewTiles(1, 6, &tile, nullptr);
  // tile still held 1 from the call before, so 0 shows that a depth outside the grid is written as
  // empty, not left untouched.
  EXPECT_EQ(tile, 0);
}

// Offsets and steps past any image are lowered to the cap as they are read.
TEST_F(VConfigTest, PlacementsAreCapped) {
  ASSERT_EQ(Configure("ROFFSET: 2000000000 7\nSIDE: 2000000000 2000000000\n"), 1);
  OutputCapture output;
  ASSERT_EQ(display_.DrawAtDepth(5, 1), 1);
  ASSERT_EQ(display_.DrawAtDepth(5, 2), 1);
  const int cap = kMaxViewPlacement;
  // The 7 is below the cap and stays as given. SIDE is capped before it is halved, so depth 2 adds
  // cap / 2, not half of 2000000000.
  EXPECT_EQ(ParseTraces(output.Take()), (std::vector<Drawn>{{5, cap + cap, 7 + cap, 0.5},
                                                            {5, cap + cap + cap / 2, 7 + cap + cap / 2, 0.25}}));
}

struct BorderCase {
  const char* name;
  const char* line;
  std::vector<int> traced;  // frames the background draws
  // True when the background itself lights pixels; the trace-only frames never do.
  bool edgeLines;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const BorderCase& c, std::ostream* out) { *out << c.name; }

class VConfigBorderTest : public VConfigTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(VConfigBorderTest, ChoosesTheBackground) {
  ASSERT_EQ(Configure(GetParam().line), 1);
  OutputCapture output;
  ASSERT_EQ(display_.Render(), 1);
  std::vector<int> traced;
  for (const Drawn& d : ParseTraces(output.Take())) traced.push_back(d.frame);
  EXPECT_EQ(traced, GetParam().traced);
  EXPECT_EQ(vector_test::LitPixels(*display_.GetImage()).empty(), !GetParam().edgeLines);
}

// With no BORDER line the display keeps its default, the only case with edge lines. A bare number
// is read as a frame id, and id 0 means no background in either form.
const BorderCase kBorderCases[] = {
    {"NoBorderLine", "", {}, true},
    {"None", "BORDER: NONE\n", {}, false},
    {"Frame", "BORDER: FRAME 7\n", {7}, false},
    {"BareId", "BORDER: 7\n", {7}, false},
    {"Tile", "BORDER: TILE 3\n", {5}, false},
    {"FrameZeroIsNone", "BORDER: FRAME 0\n", {}, false},
    {"BareZeroIsNone", "BORDER: 0\n", {}, false},
};

INSTANTIATE_TEST_SUITE_P(Borders, VConfigBorderTest, ::testing::ValuesIn(kBorderCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadLine {
  const char* name;
  const char* text;
};
void PrintTo(const BadLine& c, std::ostream* out) { *out << c.name; }

class VConfigBadLineTest : public VConfigTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(VConfigBadLineTest, EndsReadingWithTheError) {
  OutputCapture output;
  // The bad line sits between two good ones, so the size read first can be checked after the load
  // fails. In the SIZE cases this also shows that the refused line changed nothing.
  WriteFile("DATA1/VConfig.dat", std::string("SIZE: 100 50\n") + GetParam().text + "SIDE: 1 1\n");
  EXPECT_EQ(LoadCVMDisplayConfig(&display_, 1), 0);
  EXPECT_EQ(output.Take(), "ERROR (LoadCVMDisplayConfig): Failed\n");
  int width, height;
  display_.GetSize(&width, &height);
  EXPECT_EQ((std::vector<int>{width, height}), (std::vector<int>{100, 50}));  // what came before stays
}

// The last three would pass if cut to 32 bits: 4294967396 would become 100, 4294967297 would
// become 1, and -4294967295 would become 1.
const BadLine kBadLines[] = {
    {"BorderFrameWithoutId", "BORDER: FRAME\n"}, {"BorderEmpty", "BORDER:\n"},
    {"BorderUnknownWord", "BORDER: EDGES\n"},    {"SizeRefused", "SIZE: 0 10\n"},
    {"SizeOneValue", "SIZE: 10\n"},              {"RowsRefused", "ROWS: 0\n"},
    {"RowsNotANumber", "ROWS: many\n"},          {"ROffsetNegative", "ROFFSET: -1 0\n"},
    {"SideNegative", "SIDE: 0 -4\n"},
    // Past 32 bits a number is held at the edge, not wrapped into range.
    {"SizePastInt", "SIZE: 4294967396 10\n"},  {"RowsPastInt", "ROWS: 4294967297\n"},
    {"ROffsetPastInt", "ROFFSET: -4294967295 0\n"},
};

INSTANTIATE_TEST_SUITE_P(BadLines, VConfigBadLineTest, ::testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VConfigTest, NoFileOrNoDisplay) {
  OutputCapture output;
  // SetUp writes only under DATA1, so set 2 has no file: the load returns 0 and prints nothing. A
  // null display or set number 0 does print the error.
  EXPECT_EQ(LoadCVMDisplayConfig(&display_, 2), 0);
  EXPECT_EQ(output.Take(), "");
  OutputCapture again;
  EXPECT_EQ(LoadCVMDisplayConfig(nullptr, 1), 0);
  EXPECT_EQ(LoadCVMDisplayConfig(&display_, 0), 0);
  EXPECT_EQ(again.Take(), "ERROR (LoadCVMDisplayConfig): Failed\nERROR (LoadCVMDisplayConfig): Failed\n");
}

}  // namespace
