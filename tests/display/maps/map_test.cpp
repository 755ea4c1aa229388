#include "display/maps/map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/display_test_support.h"
#include "gamedata/saves/save_area.h"

using display_test::Cell;
using display_test::MakeMap;
using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteCells;

namespace {

TEST(MapTest, CreateArrayOnlyOnce) {
  CGMap map;
  CBArray* array = map.CreateArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(map.GetArray(), array);
  EXPECT_EQ(map.CreateArray(), nullptr);
}

// Shared records are freed once (the sanitizer build reports a double free
// or a leak otherwise).
TEST(MapTest, SharedRecordsAreFreedOnce) {
  auto map = std::make_unique<CGMap>();
  auto* shared = new CGBorder;
  auto* own = new CGBorder;
  map->SetAllBorders(shared);
  for (CGBorder* slot : map->borders) EXPECT_EQ(slot, shared);
  map->borders[kBorderE] = own;
  map->upBorder = map->downBorder = new CGUDBorder;
  map->FreeBorders();
  for (CGBorder* slot : map->borders) EXPECT_EQ(slot, nullptr);
  map->SetAllBorders(new CGBorder);
  map.reset();
}

// A map that had borders from its map set gets one new record for every edge
// (zoom maps): the old records are freed, the new one is kept.
TEST(MapTest, SetAllBordersFreesTheRecordsHeldBefore) {
  CGMap map;
  auto* first = new CGBorder;
  map.SetAllBorders(first);
  map.borders[kBorderS] = new CGBorder;
  auto* exits = new CGBorder;
  exits->action = kCrossExit;
  map.SetAllBorders(exits);
  for (CGBorder* slot : map.borders) EXPECT_EQ(slot, exits);
  map.SetAllBorders(exits);  // the same record again stays
  EXPECT_EQ(map.borders[kBorderNW]->action, kCrossExit);
}

TEST(MapTest, SaveMapWritesTheCellsAndReportsFailures) {
  ScopedWorkDir dir;
  auto map = MakeMap(2, 2, {5, 6, 7, 8});
  map->id = 3;
  {
    OutputCapture capture;
    EXPECT_EQ(SaveMap(map.get(), 1), 0);  // no save directory yet
    EXPECT_EQ(capture.Take(), "ERROR (SaveMap): Could not save map save\\Default1\\3.map\n");
  }
  std::filesystem::create_directories("save/Default1");
  EXPECT_EQ(SaveMap(map.get(), 1), 1);
  CBArray back;
  ASSERT_EQ(back.Load("save/Default1/3.map"), 1);
  EXPECT_EQ(Cell(back, 1, 1), 8);

  CGMap empty;
  empty.id = 4;
  OutputCapture capture;
  EXPECT_EQ(SaveMap(&empty, 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveMap): Could not get map array for map 4\n");
}

TEST(MapTest, SavedMapPath) { EXPECT_EQ(FormatSaveCellsPath(2, 17), "save\\Default2\\17.map"); }

// A changed map saved by the game is what the next load shows.
TEST(MapTest, SavedMapIsLoadedBack) {
  ScopedWorkDir dir;
  WriteCells("DATA1/2.map", 2, 1, 2, {1, 1});
  display_test::WriteFile("DATA1/MAPSET.dat", "M: 2\n");
  std::filesystem::create_directories("save/Default1");
  CGMap* map = nullptr;
  ASSERT_EQ(LoadMap(&map, 1, 2), 1);
  std::unique_ptr<CGMap> owned(map);
  uint16_t changed = 77;
  map->GetArray()->SetCell(&changed, 1, 0);
  ASSERT_EQ(SaveMap(map, 1), 1);
  CGMap* again = nullptr;
  ASSERT_EQ(LoadMap(&again, 1, 2), 1);
  std::unique_ptr<CGMap> ownedAgain(again);
  EXPECT_EQ(Cell(*again->GetArray(), 1, 0), 77);
}

}  // namespace
