// Pictures of the demo data set for people to look at, written into the
// build tree (demo_pictures/): a sheet of every frame of both tile sets, each
// map as the overhead display draws it, the Vale on the view map, and a few
// first-person views of the old mine. Nothing is compared with a stored
// picture; each drawing must succeed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/maps/tile.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/app_shell.h"
#include "framework/containers/array_set.h"
#include "framework/containers/vpi_list.h"
#include "platform/framebuffer.h"
#include "platform/startup.h"

namespace {

using demo_test::PictureDir;

// Draws the demo's frames, maps and first-person views into headless windows and saves them as PNG
// files. The fixture keeps the opened game directory, the tiles and frames from LoadTiles, and
// whether the platform is running. An overhead picture loads its tiles first, because the window's
// size comes from FrameSize(), then opens the window, draws and saves; the first-person test loads
// its own lists and uses fixed sizes. OpenWindow, LoadTiles and DrawWhole assert fatally, so
// callers wrap them in ASSERT_NO_FATAL_FAILURE.
class DemoPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<demo_test::GameDir>();
    ASSERT_NO_FATAL_FAILURE(game_->Open());
  }
  // gtest calls this even after a fatal failure in SetUp or the test, so open_ decides whether
  // there is a platform to shut down.
  void TearDown() override {
    if (open_) plat::Shutdown();
    ResetShellState();
    game_.reset();
  }

  // A headless window exactly the picture's size.
  void OpenWindow(int width, int height) {
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = "wait 3600000\n";
    ASSERT_EQ(plat::Init(&options), 1);
    // Set before the window is made, so that TearDown shuts the platform down even if
    // CreateMainWindow fails.
    open_ = true;
    ResetShellState();
    ASSERT_EQ(CreateMainWindow(0, 0, width, height), 1);
  }
  // Saves whatever the open window holds, so it must follow the drawing and precede
  // plat::Shutdown.
  static void Save(const std::string& name) {
    std::string path = (PictureDir() / name).string();
    EXPECT_EQ(plat::SaveScreenshot(path.c_str()), 1) << path;
  }

  // A null prefix loads the tiles the overhead maps use, "VM" those of the view map. The
  // unique_ptrs take over the raw results, and a second call frees the first set.
  void LoadTiles(const char* prefix) {
    CTileSet* tiles = nullptr;
    CBArraySet* frames = nullptr;
    ASSERT_EQ(LoadScenarioFSTS(&tiles, &frames, 1, prefix), 1);
    tiles_.reset(tiles);
    frames_.reset(frames);
  }
  // Callers use this width as the height too, so frames are taken to be square. LoadTiles must
  // have run, since frames_ is null before it.
  int FrameSize() const {
    int width = 0;
    frames_->GetSize(&width, nullptr, nullptr);
    return width;
  }
  // The whole map in one grid, drawn at the window's top left.
  void DrawWhole(CGMap* map, int columns, int rows, int scale, int counter = 0) {
    if (map->startX < 0) map->startX = map->startY = 0;  // the encounter field gets its start in a fight
    CMDisplay display;
    ASSERT_EQ(display.SetArea(0, 0, columns, rows, scale), 1);
    ASSERT_EQ(display.SetTileSet(tiles_.get(), frames_.get()), 1);
    ASSERT_EQ(display.SetMap(map), 1);
    // The position is the map's middle. A grid of the map's own size then shows just the map, and
    // a larger one also what lies around it.
    ASSERT_EQ(display.SetPos(map->GetWidth() / 2, map->GetHeight() / 2), 1);
    display.SetAnimCounter(counter);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.FullRedraw(), 1);
  }

  std::unique_ptr<demo_test::GameDir> game_;
  // Freed with the fixture, after TearDown, unless LoadTiles replaces them earlier.
  std::unique_ptr<CTileSet> tiles_;
  std::unique_ptr<CBArraySet> frames_;
  bool open_ = false;
};

// The caller owns the map. A function that returns a value cannot use ASSERT_EQ, so a failed load
// is only recorded here and callers must test the pointer before using it.
std::unique_ptr<CGMap> LoadDemoMap(uint16_t id) {
  CGMap* map = nullptr;
  EXPECT_EQ(LoadMap(&map, 1, id), 1);
  return std::unique_ptr<CGMap>(map);
}

// Every frame of a tile set, ten to a row, each shown by a tile of its own.
void FrameSheet(const CBArraySet& frames, CTileSet* sheetTiles, CGMap* sheet) {
  std::vector<uint16_t> ids;
  // Id 0 marks a slot without a frame.
  for (int slot = 0; slot < frames.GetCapacity(); ++slot)
    if (frames.GetIdAt(slot)) ids.push_back(static_cast<uint16_t>(frames.GetIdAt(slot)));
  // Rounds up: 23 frames give (23 + 9) / 10 = 3 rows, 20 give 2.
  const int columns = 10, rows = static_cast<int>((ids.size() + columns - 1) / columns);
  ASSERT_EQ(sheetTiles->Init(static_cast<int>(ids.size()), 0, 0), 1);
  CBArray* cells = sheet->CreateArray();
  ASSERT_TRUE(cells);
  ASSERT_EQ(cells->Create(columns, rows, 2), 1);
  // Clears the cells that a last row of fewer than ten frames leaves over.
  cells->Fill(0);
  sheet->startX = sheet->startY = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    auto* tile = new CTile;
    tile->InitFrames(1);
    // The tile gets its frame's id, so the same number in a cell leads to a tile showing just that
    // frame.
    tile->SetFrame(0, ids[i]);
    ASSERT_EQ(sheetTiles->Add(ids[i], tile), 1);
    // Fills row by row: index 23 lands in column 3, row 2.
    cells->SetCell(&ids[i], static_cast<int>(i) % columns, static_cast<int>(i) / columns);
  }
}

TEST_F(DemoPicturesTest, FrameSheets) {
  // The cast gives both entries the type const char*; a bare nullptr beside "VM" would leave the
  // list without a common type.
  for (const char* prefix : {static_cast<const char*>(nullptr), "VM"}) {
    ASSERT_NO_FATAL_FAILURE(LoadTiles(prefix));
    CTileSet sheetTiles;
    CGMap sheet;
    ASSERT_NO_FATAL_FAILURE(FrameSheet(*frames_, &sheetTiles, &sheet));
    // Frames 32 pixels wide at scale 2 would make cells of 64 and a window 640 wide.
    int scale = prefix ? 4 : 2, size = FrameSize() * scale;
    ASSERT_NO_FATAL_FAILURE(OpenWindow(10 * size, sheet.GetHeight() * size));
    CMDisplay display;
    ASSERT_EQ(display.SetArea(0, 0, 10, sheet.GetHeight(), scale), 1);
    ASSERT_EQ(display.SetTileSet(&sheetTiles, frames_.get()), 1);
    ASSERT_EQ(display.SetMap(&sheet), 1);
    ASSERT_EQ(display.SetPos(5, sheet.GetHeight() / 2), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.FullRedraw(), 1);
    Save(prefix ? "frames-view-map.png" : "frames.png");
    // The next pass needs a window of another size, so the platform is closed here; clearing open_
    // keeps TearDown from closing it again.
    plat::Shutdown();
    open_ = false;
  }
}

struct MapPicture {
  uint16_t id;
  // Used in both the picture's file name, as in map-1-vale.png, and the test's name.
  const char* name;
};
// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base.
class DemoMapPictures : public DemoPicturesTest, public ::testing::WithParamInterface<MapPicture> {};

TEST_P(DemoMapPictures, Overhead) {
  ASSERT_NO_FATAL_FAILURE(LoadTiles(nullptr));
  std::unique_ptr<CGMap> map = LoadDemoMap(GetParam().id);
  ASSERT_TRUE(map);
  ASSERT_NO_FATAL_FAILURE(OpenWindow(map->GetWidth() * FrameSize(), map->GetHeight() * FrameSize()));
  ASSERT_NO_FATAL_FAILURE(DrawWhole(map.get(), map->GetWidth(), map->GetHeight(), 1));
  Save(std::string("map-") + std::to_string(GetParam().id) + "-" + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Maps, DemoMapPictures,
                         ::testing::Values(MapPicture{1, "vale"}, MapPicture{2, "brookholm"},
                                           MapPicture{3, "mine1"}, MapPicture{4, "mine2"},
                                           MapPicture{5, "field"}),
                         [](const ::testing::TestParamInfo<MapPicture>& info) { return info.param.name; });

// The Vale on the view map: 64 x 64 cells, with what lies beyond its edges.
TEST_F(DemoPicturesTest, ViewMapOfTheVale) {
  ASSERT_NO_FATAL_FAILURE(LoadTiles("VM"));
  std::unique_ptr<CGMap> map = LoadDemoMap(1);
  ASSERT_TRUE(map);
  ASSERT_NO_FATAL_FAILURE(OpenWindow(64 * FrameSize(), 64 * FrameSize()));
  ASSERT_NO_FATAL_FAILURE(DrawWhole(map.get(), 64, 64, 1));
  Save("view-map-vale.png");
}

struct View {
  uint16_t map;
  // In the table below, facing 3 goes with objects at a smaller x than the viewer's and facing 2
  // with objects at a greater y.
  int x, y, facing;
  std::vector<std::pair<std::pair<int, int>, uint16_t>> objects;  // cell and tile
};

TEST_F(DemoPicturesTest, FirstPersonViews) {
  const View kViews[] = {
      {3, 1, 14, 0, {}},
      {3, 9, 3, 3, {{{8, 3}, 121}}},
      {3, 12, 12, 3, {{{10, 12}, 106}}},
      {4, 14, 1, 3, {{{11, 1}, 108}}},
      {4, 8, 12, 2, {{{8, 13}, 107}}},
      {4, 7, 13, 2, {{{7, 14}, 128}}},
  };
  CVPIList* vtiles = nullptr;
  CVPIList* vframes = nullptr;
  ASSERT_EQ(LoadVFSetVTSet(&vtiles, &vframes, 1), 1);
  // Room for six views of 256 by 128, two across and three down; a seventh would need a taller
  // window.
  ASSERT_NO_FATAL_FAILURE(OpenWindow(2 * 256, 3 * 128));
  int i = 0;
  for (const View& view : kViews) {
    std::unique_ptr<CGMap> map = LoadDemoMap(view.map);
    ASSERT_TRUE(map);
    CMVDisplay display;
    ASSERT_EQ(LoadCVMDisplayConfig(&display, 1), 1);
    // View 3 goes to column 3 % 2 = 1 and row 3 / 2 = 1, so its corner is at (256, 128).
    ASSERT_EQ(display.SetArea((i % 2) * 256, (i / 2) * 128, 1), 1);
    ASSERT_EQ(display.SetTileSet(vtiles, vframes), 1);
    ASSERT_EQ(display.SetMap(map.get()), 1);
    // The overlay is made before objects are set in it, and both come before the redraw that shows
    // them.
    display.CreateOverlayMap();
    for (const auto& object : view.objects)
      display.SetOverlayTile(object.first.first, object.first.second, object.second);
    ASSERT_EQ(display.SetPos(view.x, view.y, view.facing), 1);
    // Not fatal, so one failed view is reported and the others are still drawn in their places.
    EXPECT_EQ(display.FullRedraw(), 1) << "view " << i;
    ++i;
  }
  Save("mine-views.png");
  // Each view's display uses these same lists, so they are freed only after the loop.
  FreeVTileSet(vtiles);
  FreeVFrameSet(vframes);
}

}  // namespace
