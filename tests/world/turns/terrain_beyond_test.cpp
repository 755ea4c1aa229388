// The tile past a map's edge by its border's look, and whether the position
// counts as on the map: a wrapping look carries it over, every other look
// (and no look at all) leaves it off the map.
#include "world/turns/terrain_beyond.h"

#include <gtest/gtest.h>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "support/headless_fixture.h"
#include "world/party/party_split.h"
#include "world/turns/terrain_world.h"
#include "world/turns/small_map_game.h"

namespace {

struct BeyondCase {
  const char* name;
  int slot;  // the border slot given the look (-1: none)
  uint8_t look;
  int column, row;
  int result;
  int expectColumn, expectRow;
  uint16_t tile;
};

TEST(TerrainBeyondTest, EachLookOfTheBorder) {
  // A 6 x 4 map: tile 10 + column + 10 x row, so every cell is told apart.
  const BeyondCase cases[] = {
      {"on the map", -1, kLookNone, 2, 1, 0, 2, 1, 22},
      {"no border record", -1, kLookNone, -1, 1, 1, -1, 1, 0},
      {"FILL", kBorderW, kLookFill, -1, 1, 1, -1, 1, 99},
      {"WRAP west", kBorderW, kLookWrap, -1, 1, 0, 5, 1, 25},
      {"WRAP south", kBorderS, kLookWrap, 2, 4, 0, 2, 0, 12},
      {"WRAP corner", kBorderNE, kLookWrap, 6, -1, 0, 0, 3, 40},
      {"WRAP further than one map", kBorderE, kLookWrap, 13, 1, 1, 13, 1, 0},
      {"ECHO east", kBorderE, kLookEcho, 8, 2, 1, 8, 2, 35},
      {"ECHO north", kBorderN, kLookEcho, 3, -2, 1, 3, -2, 13},
      {"ECHO corner", kBorderSW, kLookEcho, -1, 4, 1, -1, 4, 0},
      {"no look: off the map", kBorderN, kLookNone, 3, -1, 1, 3, -1, 0},
  };
  for (const BeyondCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> cells;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) cells.push_back(static_cast<uint16_t>(10 + x + 10 * y));
    SmallMapGame world(6, 4, {});
    for (size_t i = 0; i < cells.size(); ++i) world.game->mapTiles[i] = cells[i];
    if (c.slot >= 0) world.game->map->borders[c.slot] = display_test::NewBorder(c.look, 99);
    int column = c.column, row = c.row;
    uint16_t tile = 1234;
    EXPECT_EQ(GetTerrainBeyond(world.game.get(), &column, &row, &tile), c.result);
    EXPECT_EQ(column, c.expectColumn);
    EXPECT_EQ(row, c.expectRow);
    EXPECT_EQ(tile, c.tile);
    int16_t shortColumn = static_cast<int16_t>(c.column), shortRow = static_cast<int16_t>(c.row);
    EXPECT_EQ(GetTerrainBeyondShort(world.game.get(), &shortColumn, &shortRow, nullptr), c.result);
    EXPECT_EQ(shortColumn, c.expectColumn);
    EXPECT_EQ(shortRow, c.expectRow);
  }
}

// The borders a static zoom map is given: an EXIT on every edge and no look.
// Nothing past them may be taken for a cell of the map (a split party would
// be set down there, an area effect would hit there).
TEST(TerrainBeyondTest, ExitBordersWithoutALookLeaveEveryCellOffTheMap) {
  SmallMapGame world(12, 10, {});
  auto* exit = display_test::NewBorder(kLookNone);
  exit->action = kCrossExit;
  world.game->map->SetAllBorders(exit);
  const int positions[][2] = {{-1, 5}, {12, 5}, {4, -1}, {4, 10}, {-1, -1}, {12, 10}, {-2, 3}, {3, 11}};
  for (const auto& p : positions) {
    int16_t column = static_cast<int16_t>(p[0]), row = static_cast<int16_t>(p[1]);
    uint16_t tile = 5;
    EXPECT_EQ(GetTerrainBeyondShort(world.game.get(), &column, &row, &tile), 1) << p[0] << "," << p[1];
    EXPECT_EQ(column, p[0]);
    EXPECT_EQ(row, p[1]);
    EXPECT_EQ(tile, 0);
  }
}

// Splitting at the west edge of such a map: the member sent west of the
// party stays on the party's cell, not one cell off the map.
class SplitAtZoomMapEdgeTest : public HeadlessTest {};

TEST_F(SplitAtZoomMapEdgeTest, NoMemberIsSetDownOffTheMap) {
  TerrainWorld world(12, 10);
  CGame* game = world.game();
  auto* exit = display_test::NewBorder(kLookNone);
  exit->action = kCrossExit;
  game->map->SetAllBorders(exit);
  ASSERT_NO_FATAL_FAILURE(world.PutParty(0, 5, 5));
  game->party = new CVPList;  // the game frees it with its members
  ASSERT_EQ(game->party->Init(3), 1);
  ASSERT_EQ(game->party->Set(1, game->activeChar), 1);
  for (int slot = 2; slot <= 3; ++slot) {
    auto* member = new CGPC;
    ASSERT_EQ(member->InitNew(), 1);
    member->body->def->moveClass = 5;
    member->body->hp = 10;
    ASSERT_EQ(game->party->Set(slot, member), 1);
  }
  game->partySize = 3;
  ASSERT_EQ(SplitParty(game, kSplitNorth), kSplitDone);
  for (int slot = 1; slot <= 3; ++slot) {
    const CGCreature* body = static_cast<CGPC*>(game->party->Get(slot))->body;
    SCOPED_TRACE(slot);
    EXPECT_GE(body->head.x, 0);
    EXPECT_LT(body->head.x, 12);
  }
  // West of the party (slot 2) stays with it; east (slot 3) takes its cell.
  EXPECT_EQ(static_cast<CGPC*>(game->party->Get(2))->body->head.x, 0);
  EXPECT_EQ(static_cast<CGPC*>(game->party->Get(3))->body->head.x, 1);
}

}  // namespace
