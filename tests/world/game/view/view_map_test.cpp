// The view map of the demo: the whole Vale drawn small with the party's tile
// and the creatures of the overlay map it borrows, closed again without
// taking the overlay map with it; when it may be shown.
#include <gtest/gtest.h>

#include <vector>

#include "world/game/demo_view_fixture.h"
#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "display/maps/tile.h"
#include "world/game/game.h"
#include "world/game/view/view_map.h"
#include "world/maps/map_positions.h"

namespace {

class ViewMapTest : public DemoViewTest {
 protected:
  // The Vale (40 x 30) centred on the 64 x 64 view: map (20, 15) in cell (32, 32).
  static constexpr int kShiftColumns = 32 - 20, kShiftRows = 32 - 15;
  int frameWidth = 0, frameHeight = 0;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DemoViewTest::SetUp());
    int bytes = 0;
    viewMap.GetFrameSize(&frameWidth, &frameHeight, &bytes);
    ASSERT_EQ(frameWidth, 6);
  }
  // The view cell of a map cell is on the window as its frame.
  int ShowsCell(int mapColumn, int mapRow) const {
    const int column = mapColumn + kShiftColumns, row = mapRow + kShiftRows;
    return WindowShowsFrame(column * frameWidth, row * frameHeight, viewMap.GetCellFrame(column, row), frameWidth,
                            frameHeight);
  }
  uint16_t ViewTile(int mapColumn, int mapRow) const {
    return viewMap.GetScreenTile(mapColumn + kShiftColumns, mapRow + kShiftRows);
  }
};

TEST_F(ViewMapTest, ShowsTheWholeMapWithThePartyAndTheCreatures) {
  game->viewMapCharTile = 5;
  printed = CaptureOutput([&] { ASSERT_EQ(ShowViewMap(game), 1); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(ui.uiMode, 4);
  // It shows the active display's own overlay map, not a copy.
  ASSERT_NE(overhead.GetOverlayMap(), nullptr);
  EXPECT_EQ(viewMap.GetOverlayMap(), overhead.GetOverlayMap());

  EXPECT_EQ(ViewTile(0, 0), GetMapTile(game, 0, 0));
  EXPECT_EQ(ViewTile(39, 29), GetMapTile(game, 39, 29));
  EXPECT_TRUE(ShowsCell(0, 0));
  EXPECT_TRUE(ShowsCell(39, 29));
  EXPECT_EQ(ViewTile(game->partyColumn, game->partyRow), 5);
  EXPECT_TRUE(ShowsCell(game->partyColumn, game->partyRow));
  const auto* creature = static_cast<const CGCreature*>(game->creatures->Get(1));
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(ViewTile(creature->head.x, creature->head.y), creature->def->head.tile);
  // The Vale wraps east to west: the cells beyond its east edge show its west.
  EXPECT_EQ(viewMap.GetScreenTile(40 + kShiftColumns, 10 + kShiftRows), ViewTile(0, 10));

  ASSERT_EQ(CloseViewMap(game), 1);
  EXPECT_EQ(ui.uiMode, 2);
  EXPECT_EQ(viewMap.GetOverlayMap(), nullptr);
  ASSERT_NE(overhead.GetOverlayMap(), nullptr);  // still the map display's
  EXPECT_EQ(WindowPixel(10 * frameWidth, 10 * frameHeight), (Rgb{0, 0, 0}));  // blanked
  // A second showing after the map display drew again finds the same overlay.
  printed = CaptureOutput([&] {
    ASSERT_EQ(game->RedrawAll(), 1);
    ASSERT_EQ(ShowViewMap(game), 1);
  });
  EXPECT_EQ(viewMap.GetOverlayMap(), overhead.GetOverlayMap());
  CloseViewMap(game);
}

TEST_F(ViewMapTest, WithoutThePartyDrawnItsTileIsLeftOut) {
  game->viewMapCharTile = 5;
  game->partyDrawn = 0;
  CaptureOutput([&] { ASSERT_EQ(ShowViewMap(game), 1); });
  EXPECT_EQ(ViewTile(game->partyColumn, game->partyRow), GetMapTile(game, game->partyColumn, game->partyRow));
  game->cheatMode = 1;  // cheat mode shows it whatever
  CaptureOutput([&] { ASSERT_EQ(RedrawViewMap(game), 1); });
  EXPECT_EQ(ViewTile(game->partyColumn, game->partyRow), 5);
  CloseViewMap(game);
}

TEST_F(ViewMapTest, AViewMapThatCannotDrawGivesTheMapDisplayBack) {
  CMDisplay bare;  // no tile set: nothing can be drawn
  ASSERT_EQ(bare.SetArea(0, 0, kViewMapCells, kViewMapCells, 1), 1);
  game->viewMap = &bare;
  game->redrawNeeded = 0;
  printed = CaptureOutput([&] { EXPECT_EQ(ShowViewMap(game), 0); });
  EXPECT_NE(printed.find("ERROR: Could not redraw"), std::string::npos) << printed;
  EXPECT_EQ(ui.uiMode, 2);
  EXPECT_EQ(game->redrawNeeded, 1);
  EXPECT_EQ(bare.GetOverlayMap(), nullptr);
  EXPECT_NE(overhead.GetOverlayMap(), nullptr);
  game->viewMap = &viewMap;
}

// V with the Traveller's Map (item 11, VIEW, 5 charges): the map's view
// level (NOVM) bars a weaker item, which then keeps its charge.
TEST_F(ViewMapTest, TheViewCommandNeedsAnItemAsStrongAsTheMapsViewLevel) {
  struct Case {
    uint8_t viewLevel;
    uint8_t strength;
    const char* printed;
    int shown;
  };
  const Case cases[] = {
      {0, 0, "VIEW WITH Traveller's Map\n", 1},
      {2, 1, "VIEW WITH Traveller's Map\nNOT HERE!\nCMD: ", 0},
      {2, 2, "VIEW WITH Traveller's Map\n", 1},
  };
  CGItem* item = game->GetInvItemObj(11);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->def, nullptr);
  ASSERT_NE(game->mapGameData, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    item->quantity = 1;
    item->charges = 5;
    item->def->strength = c.strength;
    game->mapGameData->noVM = c.viewLevel;
    int result = -1;
    printed = CaptureOutput([&] { result = game->View(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(ui.uiMode == 4, c.shown != 0);
    EXPECT_EQ(item->charges, c.shown ? 4 : 5);
    if (ui.uiMode == 4) CloseViewMap(game);
  }
}

// The first-person view map's sets (VMATILESET.dat) stood in for by a
// second load of the view map's own.
class ViewMapDisplayTypeTest : public ViewMapTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ViewMapTest::SetUp());
    ASSERT_EQ(LoadScenarioFSTS(&vmaTiles, &vmaFrames, 1, "VM"), 1);
  }
  void TearDown() override {
    ViewMapTest::TearDown();
    delete vmaTiles;
    delete vmaFrames;
  }
  void ExpectArea(int columns, int rows, int x, int y) {
    int c = 0, r = 0, wx = -1, wy = -1;
    viewMap.GetSize(&c, &r);
    viewMap.GetScreenPos(&wx, &wy);
    EXPECT_EQ(c, columns);
    EXPECT_EQ(r, rows);
    EXPECT_EQ(wx, x);
    EXPECT_EQ(wy, y);
  }
  CTileSet* vmaTiles = nullptr;
  CBArraySet* vmaFrames = nullptr;
};

TEST_F(ViewMapDisplayTypeTest, EachDisplayTypeHasItsTilesAndItsArea) {
  game->SetViewMapDisplay(&viewMap, vmaTiles);
  game->SetViewMapAnimation(vmaFrames, 10, 20, 32, 16);
  game->displayType = 2;
  ASSERT_EQ(SetViewMapForDisplayType(game), 1);
  EXPECT_EQ(viewMap.GetTileSet(), vmaTiles);
  EXPECT_EQ(viewMap.GetFrameSet(), vmaFrames);
  ExpectArea(32, 16, 10, 20);
  EXPECT_EQ(game->keptAreaDisplayType, 1);
  EXPECT_EQ(game->keptViewMapArea[0], kViewMapCells);
  EXPECT_EQ(game->keptViewMapArea[2], 0);

  game->displayType = 1;
  ASSERT_EQ(SetViewMapForDisplayType(game), 1);
  EXPECT_EQ(viewMap.GetTileSet(), vmTiles);
  EXPECT_EQ(viewMap.GetFrameSet(), vmFrames);
  ExpectArea(kViewMapCells, kViewMapCells, 0, 0);
  EXPECT_EQ(game->keptAreaDisplayType, 2);
  EXPECT_EQ(game->keptViewMapArea[0], 32);
  EXPECT_EQ(game->keptViewMapArea[3], 20);
  // Shown again on the overhead map, at its own size.
  CaptureOutput([&] { ASSERT_EQ(ShowViewMap(game), 1); });
  CloseViewMap(game);
}

TEST_F(ViewMapDisplayTypeTest, WithoutFramesOfTheirOwnTheTilesUseTheViewMapsFrames) {
  game->SetViewMapDisplay(&viewMap, vmaTiles);
  game->displayType = 2;
  ASSERT_EQ(SetViewMapForDisplayType(game), 1);
  EXPECT_EQ(viewMap.GetTileSet(), vmaTiles);
  EXPECT_EQ(viewMap.GetFrameSet(), vmFrames);
  ExpectArea(kViewMapCells, kViewMapCells, 0, 0);
}

TEST_F(ViewMapDisplayTypeTest, ViewMapTypesOneAndTwoKeepTheOverheadTiles) {
  game->SetViewMapDisplay(&viewMap, vmaTiles);
  game->SetViewMapAnimation(vmaFrames, 10, 20, 32, 16);
  game->displayType = 2;
  for (uint8_t type : {1, 2}) {
    game->viewMapType = type;
    ASSERT_EQ(SetViewMapForDisplayType(game), 1);
    EXPECT_EQ(viewMap.GetTileSet(), vmTiles);
    ExpectArea(kViewMapCells, kViewMapCells, 0, 0);
  }
}

TEST(CanShowViewMap, ByDisplayTypeAndViewMapType) {
  struct Case {
    uint8_t displayType, viewMapType;
    bool fpTiles;
    int expected;
  };
  const std::vector<Case> cases = {
      {1, 0, false, 1}, {1, 1, false, 1}, {1, 2, false, 0}, {1, 3, true, 1},
      {2, 0, false, 0}, {2, 0, true, 1},  {2, 1, false, 1}, {2, 2, false, 1}, {2, 3, false, 0},
  };
  CMDisplay display;
  CTileSet* fpTiles = new CTileSet;
  for (const Case& c : cases) {
    CGame game;
    game.displayType = c.displayType;
    game.viewMapType = c.viewMapType;
    game.viewMap = &display;
    game.viewMapFPTiles = c.fpTiles ? fpTiles : nullptr;
    EXPECT_EQ(CanShowViewMap(&game), c.expected)
        << "display type " << int{c.displayType} << ", VMTYPE " << int{c.viewMapType} << ", tiles " << c.fpTiles;
    game.viewMap = nullptr;
    EXPECT_EQ(CanShowViewMap(&game), 0);
  }
  delete fpTiles;
}

}  // namespace
