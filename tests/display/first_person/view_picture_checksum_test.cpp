// The first-person pictures to the pixel: checksums of every pixel of the
// demo mine's views (each cell of both levels in each facing, with objects
// on the overlay map), of those views put into the window at the game's
// scales, and of a frame that uses every drawing entity at several depths.
// The values were taken from the renderer as it stood when the test was
// written; a change to them is a change of what players and scenario frames
// see, however fast the new drawing is.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/display_test_support.h"
#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vframe_renderer.h"
#include "display/first_person/vtile.h"
#include "display/maps/map.h"
#include "display/vector_test_support.h"
#include "framework/app_shell.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "platform/colours.h"
#include "platform/framebuffer.h"
#include "platform/startup.h"
#include "support/headless_fixture.h"

namespace {

using vector_test::FrameSetPtr;
using vector_test::TileSetPtr;

// FNV-1a, 64 bits, over bytes added one block after another.
class Checksum {
 public:
  void Add(const void* bytes, size_t size) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ at[i]) * 0x100000001b3ULL;
  }
  void Add(const CBArray& image) { Add(image.GetBuffer(), image.ByteSize()); }
  void AddInt(int value) { Add(&value, sizeof value); }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ULL;
};

constexpr uint16_t kObjectTiles[] = {105, 106, 107, 108, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130};

// The demo's data set in a game directory, with its frame and tile sets.
class DemoViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(game_.Open());
    CVPIList *tiles = nullptr, *frames = nullptr;
    ASSERT_EQ(LoadVFSetVTSet(&tiles, &frames, 1), 1);
    tiles_.reset(tiles);
    frames_.reset(frames);
  }

  // A display over the map, as the game configures it.
  void Bind(CMVDisplay* display, CGMap* map, int windowX, int windowY, int scale) {
    ASSERT_EQ(LoadCVMDisplayConfig(display, 1), 1);
    ASSERT_EQ(display->SetArea(windowX, windowY, scale), 1);
    ASSERT_EQ(display->SetTileSet(tiles_.get(), frames_.get()), 1);
    ASSERT_EQ(display->SetMap(map), 1);
  }

  static std::unique_ptr<CGMap> LoadDemoMap(uint16_t id) {
    CGMap* map = nullptr;
    EXPECT_EQ(LoadMap(&map, 1, id), 1);
    return std::unique_ptr<CGMap>(map);
  }

  demo_test::GameDir game_;
  TileSetPtr tiles_;
  FrameSetPtr frames_;
};

// Every cell of a mine level seen in one facing; every third cell carries
// one of the object tiles on the overlay map, in turn.
struct SweepCase {
  uint16_t map;
  int facing;
  uint64_t checksum;
};

class DemoViewSweep : public DemoViewTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(DemoViewSweep, EveryCellOfTheLevel) {
  const SweepCase& sweep = GetParam();
  std::unique_ptr<CGMap> map = LoadDemoMap(sweep.map);
  ASSERT_TRUE(map);
  CMVDisplay display;
  ASSERT_NO_FATAL_FAILURE(Bind(&display, map.get(), 0, 0, 1));
  ASSERT_TRUE(display.CreateOverlayMap());
  const int width = map->GetWidth(), height = map->GetHeight();
  int placed = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x + y * width) % 3 == 0)
        display.SetOverlayTile(x, y, kObjectTiles[placed++ % (sizeof kObjectTiles / sizeof kObjectTiles[0])]);
  Checksum sum;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(display.SetPos(x, y, sweep.facing), 1);
      display.SetAnimCounter((x + y) % kViewAnimationSteps);
      ASSERT_EQ(display.CreateSTMap(), 1);
      sum.AddInt(display.Render());
      sum.Add(*display.GetImage());
    }
  EXPECT_EQ(sum.Value(), sweep.checksum) << "map " << sweep.map << " facing " << sweep.facing;
}

INSTANTIATE_TEST_SUITE_P(Mine, DemoViewSweep,
                         ::testing::Values(SweepCase{3, 0, 6581383724227342098ULL},
                                           SweepCase{3, 1, 2004233446902842631ULL},
                                           SweepCase{3, 2, 15844000015583217996ULL},
                                           SweepCase{3, 3, 12028910407323022726ULL},
                                           SweepCase{4, 0, 1741276045224489808ULL},
                                           SweepCase{4, 1, 5742243980400086469ULL},
                                           SweepCase{4, 2, 14374312465053999287ULL},
                                           SweepCase{4, 3, 2495062301895543332ULL}),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                           return "Map" + std::to_string(info.param.map) + "Facing" +
                                  std::to_string(info.param.facing);
                         });

// The views of the mine put into the window at each scale, and the window
// checked whole: the picture and everything around it.
class DemoViewWindow : public DemoViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DemoViewTest::SetUp());
    ASSERT_EQ(InitQuietHeadless(), 1);
    open_ = true;
    ResetShellState();
    ASSERT_EQ(CreateMainWindow(0, 0, 700, 300), 1);
  }
  void TearDown() override {
    if (open_) plat::Shutdown();
    ResetShellState();
  }
  bool open_ = false;
};

// The window holds the image (bottom-up, each pixel a square of the scale)
// at its place and the background everywhere else.
void ExpectWindowShows(const CBArray& image, int x0, int y0, int scale) {
  constexpr uint32_t kBackground = 0x090807;
  int width = 0, height = 0, imageWidth = 0, imageHeight = 0;
  const uint32_t* screen = plat::Framebuffer(&width, &height);
  image.GetSize(&imageWidth, &imageHeight, nullptr);
  const auto* pixels = reinterpret_cast<const uint32_t*>(image.GetBuffer());
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int column = (x - x0) / scale, row = (y - y0) / scale;
      bool inside = x >= x0 && y >= y0 && column < imageWidth && row < imageHeight;
      uint32_t want = inside ? pixels[static_cast<size_t>(imageHeight - 1 - row) * imageWidth + column] : kBackground;
      wrong += screen[static_cast<size_t>(y) * width + x] != want;
    }
  EXPECT_EQ(wrong, 0) << "scale " << scale;
}

TEST_F(DemoViewWindow, ViewsAtEveryScale) {
  struct Placement {
    int x, y, scale;
    uint64_t checksum;
  };
  // Scale 3 runs past the window's right and bottom edges.
  const Placement kPlacements[] = {{0, 0, 1, 10394552451342945617ULL},
                                   {37, 21, 2, 7506026947193774149ULL},
                                   {5, 3, 3, 11743653819253914499ULL}};
  std::unique_ptr<CGMap> map = LoadDemoMap(3);
  ASSERT_TRUE(map);
  for (const Placement& placement : kPlacements) {
    int width = 0, height = 0;
    plat::Framebuffer(&width, &height);
    plat::FillRect(0, 0, width, height, RGB(9, 8, 7));
    CMVDisplay display;
    ASSERT_NO_FATAL_FAILURE(Bind(&display, map.get(), placement.x, placement.y, placement.scale));
    ASSERT_EQ(display.FullRedraw(), 1);
    const uint32_t* screen = plat::Framebuffer(&width, &height);
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShows(*display.GetImage(), placement.x, placement.y, placement.scale));
    Checksum sum;
    sum.Add(screen, static_cast<size_t>(width) * height * 4);
    EXPECT_EQ(sum.Value(), placement.checksum) << "scale " << placement.scale;
  }
}

// One frame of every drawing entity: boxes, lines of each slope and
// rounding, the line fills of each direction, the column fill, offset lines,
// pixels, dot patterns, and the state entities that move, scale and mirror
// what follows.
constexpr const char* kEntityFrames =
    "FS: 2\n"
    "F: 1 46\n"
    "COLOR 200 10 10\n"
    "BOX 10 10 60 40\n"
    "COLOR 10 200 10\n"
    "LINE 0 0 255 127\n"
    "LINE 5 120 40 2\n"
    "TYPE 1\n"
    "LINE 100 10 250 60\n"
    "TYPE 0\n"
    "COLOR 10 10 200\n"
    "LINE 70 20 120 20\n"
    "LINE 70 20 70 90\n"
    "LINE 120 20 120 90\n"
    "LINE 70 90 120 90\n"
    "COLOR 50 60 70\n"
    "VFILL 75 25 115 50\n"
    "TYPE 1\n"
    "VFILL 75 85 115 60\n"
    "TYPE 2\n"
    "HFILL 130 30 160 100\n"
    "TYPE 3\n"
    "HFILL 250 30 200 100\n"
    "TYPE 0\n"
    "COLOR 90 91 92\n"
    "HFILLFVL 95 60 80 2\n"
    "HFILLFVL 72 30 40 1\n"
    "HFILLFVL 118 40 50 0\n"
    "OFFSET 3 4\n"
    "SCALE 1.5 0.75\n"
    "COLOR 1 2 3\n"
    "CLINE 0 100 60 120 -RT 1 -RAM 2\n"
    "CLINE 10 60 20 110 -RAM -1.5\n"
    "PIXELS 4 1 1 5 5 9 2 30 30\n"
    "PPATBOX 20 10 2 1 -FAST\n"
    "PPATBOX 12 8 1 2 -OFFSET 1 1\n"
    "REV 1 0 1 0\n"
    "COLOR 250 250 0\n"
    "LINE 0 5 40 30\n"
    "BOX 0 0 8 8\n"
    "REV 0 1 0 1\n"
    "LINE 0 5 40 30\n"
    "RA 1.5 2.5\n"
    "LINE 100 100 160 120\n"
    "RA2 -3 4\n"
    "LINE 100 100 160 120\n"
    "COLOR 7 8 9\n"
    "PIXELS 2 200 100 210 104\n"
    "F: 2 6\n"
    "COLOR 33 44 55\n"
    "BOX 0 0 255 127\n"
    "FRAME 1\n"
    "CSCALE 1 1\n"
    "LINE 0 127 255 0\n"
    "CEND\n";

TEST(EntityFramePictures, EveryEntityAtSeveralDepths) {
  display_test::ScopedWorkDir dir;
  display_test::WriteFile("DATA1/VFSET.dat", kEntityFrames);
  FrameSetPtr frames(LoadCreateVFrameSet("DATA1", "VFSET.dat"));
  ASSERT_NE(frames, nullptr);
  struct Placement {
    uint16_t frame;
    int x, y;
    float scale;
    uint64_t checksum;
  };
  const Placement kPlacements[] = {
      {1, 0, 0, 1.0f, 4362792094913885040ULL},    {1, 64, 32, 0.5f, 13964537896761467631ULL},
      {1, 96, 48, 0.25f, 16286761746607944059ULL}, {1, 112, 56, 0.125f, 9908550506497792563ULL},
      {1, 30, 20, 0.75f, 11933280043714251936ULL}, {1, 10, 5, 1.5f, 16281133460464186229ULL},  // runs off: stops
      {2, 0, 0, 1.0f, 10324382251417487854ULL},    {2, 64, 32, 0.5f, 9822741765443336847ULL},
  };
  std::unique_ptr<CBArray> image = vector_test::MakeImage(256, 128);
  CVFRenderer renderer;
  ASSERT_EQ(renderer.SetTarget(image.get()), 1);
  renderer.SetFrameSet(frames.get());
  for (const Placement& placement : kPlacements) {
    image->Fill(0);
    Checksum sum;
    sum.AddInt(renderer.DrawVFrameByID(placement.frame, placement.x, placement.y, placement.scale,
                                       placement.scale));
    sum.Add(*image);
    EXPECT_EQ(sum.Value(), placement.checksum)
        << "frame " << placement.frame << " at " << placement.x << ", " << placement.y << " scale "
        << placement.scale;
  }
}

}  // namespace
