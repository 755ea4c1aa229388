// The demo data set's display and sound files load through the engine's own
// readers without a single ERROR or WARNING line (debug output on, so that
// the readers' quiet warnings show too), and hold what the scenario's design
// promises: the maps and where their edges lead, every tile a map uses, a
// first-person view that draws from every cell, and short, quiet sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/containers/array_set.h"
#include "framework/files/image_array.h"
#include "framework/sound/sound_set.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "platform/audio.h"
#include "support/headless_fixture.h"
#include "ui/game_ui.h"

namespace {

using demo_test::FaultLines;

struct MapDesign {
  uint16_t id;
  int width, height;
  uint8_t displayType;  // 2 first person
  int hasStart;         // the encounter field gets its start from the game
};
constexpr MapDesign kMaps[] = {
    {1, 40, 30, 0, 1}, {2, 24, 18, 0, 1}, {3, 16, 16, 2, 1}, {4, 16, 16, 2, 1}, {5, 16, 12, 0, 0}};

// Every tile ID of the scenario's design, with its frame count.
struct TileDesign {
  uint16_t id;
  int frames;
};
constexpr TileDesign kTiles[] = {
    {1, 1},   {2, 1},   {3, 1},   {4, 1},   {5, 3},   {6, 3},   {7, 1},   {8, 1},   {9, 1},   {10, 1},
    {11, 1},  {12, 1},  {13, 1},  {14, 1},  {15, 1},  {16, 1},  {17, 1},  {18, 1},  {19, 1},  {20, 1},
    {21, 1},  {22, 1},  {23, 1},  {24, 1},  {25, 1},  {100, 2}, {101, 1}, {102, 1}, {103, 1}, {104, 1},
    {105, 1}, {106, 1}, {107, 1}, {108, 1}, {110, 3}, {111, 1}, {120, 1}, {121, 1}, {122, 1}, {123, 1},
    {124, 1}, {125, 1}, {126, 1}, {127, 1}, {128, 1}, {129, 1}, {130, 1}, {131, 1}, {132, 2}, {134, 1},
    {135, 1}, {136, 1},
    // The objects again on each ground they reach (tiles/300-grounds.txt).
    {112, 1}, {113, 3}, {302, 2}, {303, 2}, {305, 2}, {306, 2}, {307, 2}, {308, 2}, {311, 2}, {312, 2},
    {313, 2}, {314, 2}, {315, 2}, {316, 2}, {325, 2}, {501, 1}, {502, 1}, {507, 1}, {508, 1}, {510, 1},
    {511, 1}, {512, 1}, {513, 1}, {514, 1}, {515, 1}, {516, 1}, {525, 1}, {605, 3}, {606, 3}, {701, 1},
    {703, 1}, {151, 1}, {152, 1}, {801, 1}, {802, 1}, {803, 1}, {807, 1},
    {808, 1}, {814, 1}, {815, 1}, {825, 1}, {901, 1}, {907, 1}, {908, 1}, {914, 1}, {915, 1}, {925, 1},
    {1101, 1}, {1107, 1}, {1110, 1}, {1111, 1}, {1112, 1}, {1116, 1}, {1125, 1}};

// What the rules play, and the scenario's own.
constexpr uint16_t kSounds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

class DemoDataTest : public HeadlessTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessTest::SetUp());
    game_ = std::make_unique<demo_test::GameDir>();
    ASSERT_NO_FATAL_FAILURE(game_->Open());
    if (!ToggleDebug()) ToggleDebug();
    ::testing::internal::CaptureStdout();
    capturing_ = true;
  }
  void TearDown() override {
    if (capturing_) {
      std::string printed = ::testing::internal::GetCapturedStdout();
      if (ToggleDebug()) ToggleDebug();
      for (const std::string& line : FaultLines(printed)) ADD_FAILURE() << "printed: " << line;
    }
    game_.reset();
    HeadlessTest::TearDown();
  }

  static std::unique_ptr<CGMap> Map(uint16_t id) {
    CGMap* map = nullptr;
    EXPECT_EQ(LoadMap(&map, 1, id), 1) << "map " << id;
    return std::unique_ptr<CGMap>(map);
  }
  static uint16_t CellAt(const CGMap& map, int x, int y) {
    uint16_t tile = 0;
    map.GetArray()->GetCell(&tile, x, y);
    return tile;
  }

  std::unique_ptr<demo_test::GameDir> game_;
  bool capturing_ = false;  // standard output is captured once the set-up got that far
};

TEST_F(DemoDataTest, MapsHaveTheirSizeViewAndStart) {
  for (const MapDesign& design : kMaps) {
    std::unique_ptr<CGMap> map = Map(design.id);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetWidth(), design.width) << "map " << design.id;
    EXPECT_EQ(map->GetHeight(), design.height) << "map " << design.id;
    EXPECT_EQ(map->displayType, design.displayType) << "map " << design.id;
    if (!design.hasStart) {
      EXPECT_EQ(map->startX, -1);
      continue;
    }
    EXPECT_TRUE(map->startX >= 0 && map->startX < design.width && map->startY >= 0 && map->startY < design.height)
        << "map " << design.id;
    EXPECT_LE(map->startFacing, 3) << "map " << design.id;
  }
}

TEST_F(DemoDataTest, MapEdgesLeadWhereTheDesignSays) {
  std::unique_ptr<CGMap> vale = Map(1), town = Map(2), upper = Map(3), lower = Map(4), field = Map(5);
  ASSERT_TRUE(vale && town && upper && lower && field);
  // The Vale wraps east to west and shows mountains beyond north and south.
  for (int slot : {kBorderE, kBorderW}) {
    ASSERT_TRUE(vale->borders[slot]);
    EXPECT_EQ(vale->borders[slot]->lookBeyond, kLookWrap);
    EXPECT_EQ(vale->borders[slot]->action, kCrossWrap);
  }
  for (int slot : {kBorderN, kBorderNE, kBorderSE, kBorderS, kBorderSW, kBorderNW}) {
    ASSERT_TRUE(vale->borders[slot]);
    EXPECT_EQ(vale->borders[slot]->lookBeyond, kLookFill);
    EXPECT_EQ(vale->borders[slot]->fillTile, 4);
    EXPECT_EQ(vale->borders[slot]->action, kCrossBlocked);
  }
  // Brookholm's gate edge returns to the Vale below the gate it was entered by.
  ASSERT_TRUE(town->borders[kBorderS]);
  EXPECT_EQ(town->borders[kBorderS]->action, kCrossExit);
  EXPECT_EQ(town->borders[kBorderS]->targetMap, 1);
  EXPECT_EQ(CellAt(*town, 12, 17), 12) << "the gate lies in the south wall";
  EXPECT_EQ(CellAt(*vale, 10, 14), 12) << "the town gate on the Vale";
  // Down from the Vale into the mine, between the mine's levels, and back.
  ASSERT_TRUE(vale->downBorder && upper->upBorder && upper->downBorder && lower->upBorder);
  EXPECT_EQ(vale->downBorder->targetMap, 3);
  EXPECT_EQ(upper->upBorder->targetMap, 1);
  EXPECT_EQ(upper->downBorder->targetMap, 4);
  EXPECT_EQ(lower->upBorder->targetMap, 3);
  EXPECT_EQ(CellAt(*vale, 36, 16), 13) << "the mine's mouth";
  EXPECT_EQ(CellAt(*upper, upper->downBorder->startX, upper->downBorder->startY), 21) << "stairs down";
  EXPECT_EQ(CellAt(*lower, lower->upBorder->startX, lower->upBorder->startY), 22) << "stairs up";
  EXPECT_EQ(CellAt(*upper, upper->upBorder->startX, upper->upBorder->startY), 22) << "the ladder out";
}

TEST_F(DemoDataTest, TileSetsHoldEveryTileAndEveryMapCell) {
  for (const char* prefix : {static_cast<const char*>(nullptr), "VM"}) {
    SCOPED_TRACE(prefix ? prefix : "overhead");
    CTileSet* loadedTiles = nullptr;
    CBArraySet* loadedFrames = nullptr;
    ASSERT_EQ(LoadScenarioFSTS(&loadedTiles, &loadedFrames, 1, prefix), 1);
    std::unique_ptr<CTileSet> tiles(loadedTiles);
    std::unique_ptr<CBArraySet> frames(loadedFrames);
    int width = 0, height = 0, depth = 0;
    frames->GetSize(&width, &height, &depth);
    EXPECT_EQ(width, prefix ? 6 : 32);
    EXPECT_EQ(width, height);
    EXPECT_EQ(depth, 4);
    for (const TileDesign& design : kTiles) {
      CTile* tile = tiles->Find(design.id);
      ASSERT_TRUE(tile) << "tile " << design.id;
      EXPECT_EQ(tile->GetFrameCount(), design.frames) << "tile " << design.id;
      EXPECT_TRUE(tile->GetName() && *tile->GetName()) << "tile " << design.id;
      for (int i = 0; i < tile->GetFrameCount(); ++i) {
        uint16_t frame = 0;
        tile->GetFrame(i, &frame);
        EXPECT_TRUE(frames->Get(static_cast<int16_t>(frame))) << "tile " << design.id << " frame " << frame;
      }
    }
    for (const MapDesign& design : kMaps) {
      std::unique_ptr<CGMap> map = Map(design.id);
      ASSERT_TRUE(map);
      for (int y = 0; y < design.height; ++y)
        for (int x = 0; x < design.width; ++x) {
          uint16_t id = CellAt(*map, x, y);
          ASSERT_TRUE(tiles->Find(id)) << "map " << design.id << " cell " << x << ", " << y;
        }
    }
  }
}

// The overhead view draws an object's frame in place of its cell's: each
// object frame (party, people, creatures, vehicles, items, marks) shows its
// ground, never a black square around the figure. A frame may be black only
// where a ground it can stand on is black itself (the gate's and the mine
// entrance's openings).
namespace {
std::vector<bool> BlackPixels(const std::string& name) {
  CBArray image;
  EXPECT_EQ(image.Load((demo_test::DataSetDir() / name).string().c_str()), 1) << name;
  int width = 0, height = 0, depth = 0;
  image.GetSize(&width, &height, &depth);
  EXPECT_EQ(depth, 4) << name;
  std::vector<bool> black;
  const unsigned char* pixel = image.GetBuffer();
  for (int i = 0; pixel && depth == 4 && i < width * height; ++i, pixel += 4)
    black.push_back(pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0);
  return black;
}
}  // namespace

TEST_F(DemoDataTest, ObjectFramesStandOnTheirGround) {
  CTileSet* loadedTiles = nullptr;
  CBArraySet* loadedFrames = nullptr;
  ASSERT_EQ(LoadScenarioFSTS(&loadedTiles, &loadedFrames, 1, nullptr), 1);
  std::unique_ptr<CTileSet> tiles(loadedTiles);
  std::unique_ptr<CBArraySet> frames(loadedFrames);
  std::set<uint16_t> objectFrames, groundFrames;
  for (const TileDesign& design : kTiles) {
    CTile* tile = tiles->Find(design.id);
    ASSERT_TRUE(tile) << "tile " << design.id;
    for (int i = 0; i < tile->GetFrameCount(); ++i) {
      uint16_t frame = 0;
      tile->GetFrame(i, &frame);
      (design.id < 100 ? groundFrames : objectFrames).insert(frame);
    }
  }
  for (const char* prefix : {"", "VM"}) {
    std::vector<std::vector<bool>> grounds;
    for (uint16_t frame : groundFrames) grounds.push_back(BlackPixels(prefix + std::to_string(frame) + ".til"));
    for (uint16_t frame : objectFrames) {
      const std::string name = prefix + std::to_string(frame) + ".til";
      const std::vector<bool> black = BlackPixels(name);
      const bool onAGround = std::any_of(grounds.begin(), grounds.end(), [&black](const std::vector<bool>& ground) {
        if (ground.size() != black.size()) return false;
        for (size_t i = 0; i < black.size(); ++i)
          if (black[i] && !ground[i]) return false;
        return true;
      });
      EXPECT_TRUE(onAGround) << name << " is black where no ground is";
    }
  }
}

// The walls, water and counters the rules test against.
TEST_F(DemoDataTest, TilesBlockWhereTheDesignSays) {
  CTileSet* loadedTiles = nullptr;
  CBArraySet* loadedFrames = nullptr;
  ASSERT_EQ(LoadScenarioFSTS(&loadedTiles, &loadedFrames, 1, nullptr), 1);
  std::unique_ptr<CTileSet> tiles(loadedTiles);
  std::unique_ptr<CBArraySet> frames(loadedFrames);
  struct Expect {
    uint16_t id;
    uint8_t block;
    uint16_t terrain;
  };
  // Grass (103) and the town floor (104) have terrains of their own, which
  // keep the creatures drawn on them there.
  const Expect kExpect[] = {{1, kBlockUnblocked, 103}, {4, kBlockBlocked, 1},    {5, kBlockUnblocked, 6},
                            {6, kBlockUnblocked, 6},   {7, kBlockUnblocked, 5},  {8, kBlockUnblocked, 5},
                            {9, kBlockBlocked, 1},     {10, kBlockUnblocked, 104}, {12, kBlockUnblocked, 5},
                            {19, kBlockBlocked, 1},    {20, kBlockUnblocked, 5}};
  for (const Expect& e : kExpect) {
    CTile* tile = tiles->Find(e.id);
    ASSERT_TRUE(tile) << e.id;
    EXPECT_EQ(tile->blockState, e.block) << e.id;
    EXPECT_EQ(tile->terrain, e.terrain) << e.id;
  }
}

TEST_F(DemoDataTest, FirstPersonViewDrawsFromEveryCellAndFacing) {
  CVPIList* vtiles = nullptr;
  CVPIList* vframes = nullptr;
  ASSERT_EQ(LoadVFSetVTSet(&vtiles, &vframes, 1), 1);
  CMVDisplay display;
  ASSERT_EQ(LoadCVMDisplayConfig(&display, 1), 1);
  ASSERT_EQ(display.SetArea(0, 0, 1), 1);
  ASSERT_EQ(display.SetTileSet(vtiles, vframes), 1);
  int width = 0, height = 0;
  display.GetSize(&width, &height);
  EXPECT_EQ(width, 256);
  EXPECT_EQ(height, 128);
  // Every object that can stand in the mine, seen on every cell.
  const uint16_t kObjects[] = {0, 105, 106, 107, 108, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130};
  for (uint16_t mapId : {3, 4}) {
    std::unique_ptr<CGMap> map = Map(mapId);
    ASSERT_TRUE(map);
    ASSERT_EQ(display.SetMap(map.get()), 1);
    display.CreateOverlayMap();
    for (int y = 0; y < map->GetHeight(); ++y)
      for (int x = 0; x < map->GetWidth(); ++x) {
        uint16_t id = CellAt(*map, x, y);
        ASSERT_TRUE(vtiles->GetByID(static_cast<int16_t>(id))) << "map " << mapId << " tile " << id;
        if (id == 19) continue;
        for (uint16_t object : kObjects) display.SetOverlayTile(x, y, object);
        for (int facing = 0; facing < 4; ++facing)
          for (int step = 0; step < 2; ++step) {
            display.SetAnimCounter(step);
            ASSERT_EQ(display.SetPos(x, y, facing), 1);
            ASSERT_EQ(display.CreateSTMap(), 1);
            ASSERT_EQ(display.Render(), 1) << "map " << mapId << " at " << x << ", " << y << " facing " << facing;
          }
      }
  }
  for (uint16_t object : kObjects) {
    if (object) {
      EXPECT_TRUE(vtiles->GetByID(static_cast<int16_t>(object))) << "vector tile " << object;
    }
  }
  display.SetTileSet(nullptr, nullptr);
  FreeVTileSet(vtiles);
  FreeVFrameSet(vframes);
}

// Reads a 16-bit mono sample's peak straight from the wave file.
int PeakOf(const std::string& bytes) {
  int peak = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int16_t sample;
    std::memcpy(&sample, bytes.data() + i, 2);
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

TEST_F(DemoDataTest, SoundsAreShortAndQuiet) {
  CVPIList* sounds = LoadScenarioSoundSet(1);
  ASSERT_TRUE(sounds);
  for (uint16_t id : kSounds) {
    CWaveSound* sound = GetSetSound(sounds, id);
    ASSERT_TRUE(sound) << "sound " << id;
    const plat::WaveFormat& format = sound->GetFormat();
    ASSERT_GT(format.avgBytesPerSec, 0u);
    double seconds = static_cast<double>(sound->GetDataLength()) / format.avgBytesPerSec;
    EXPECT_GT(seconds, 0.02) << "sound " << id;
    EXPECT_LT(seconds, 0.4) << "sound " << id;
  }
  DeleteSoundSet(sounds);
  for (uint16_t id : {2, 8, 9, 10, 11, 12, 13, 14, 15}) {
    std::string bytes = demo_test::ReadBytes(demo_test::DataSetDir() / (std::to_string(id) + ".wav"));
    EXPECT_LT(PeakOf(bytes), 32768 / 3) << "sound " << id << " is loud";
  }
}

TEST_F(DemoDataTest, DisplayConfigurationReadsWhole) {
  CGameUI ui;
  ASSERT_EQ(ui.ReadConfig("DATA1\\main.cfg"), 1);
  const CUIConfig& config = ui.Config();
  ASSERT_TRUE(config.title.has_value());
  EXPECT_EQ(*config.title, "Demo Vale");
  // The first-person view and the view map fit the map area.
  int mapWidth = config.scale * config.screenSizeX * 32, mapHeight = config.scale * config.screenSizeY * 32;
  EXPECT_LE(config.fpScale * 256, mapWidth);
  EXPECT_LE(config.fpScale * 128, mapHeight);
  EXPECT_LE(config.vmScale * 64 * 6, mapHeight);
  EXPECT_LE(mapWidth, config.windowWidth);
  EXPECT_LT(mapHeight, config.windowHeight);
}

}  // namespace
