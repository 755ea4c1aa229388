// Positions on the current map: edge regions, the return stack and the
// start strings of an entered map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "display/maps/map.h"
#include "framework/files/image_array.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "gamedata/rules/facing.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/maps/map_positions.h"

namespace {

// Checks where a position lies relative to the map's edges, which tile is seen there, where the
// party returns to, and what a start string does on arrival. No demo data is loaded: each test
// fills a bare CGame by hand with just the fields its functions read, such as the width and height
// here. The start string tests share a small map builder and look at its creatures, trigger and
// object map afterwards.
TEST(MapPositionsTest, EdgeRegionsOfATwentyByTenMap) {
  CGame game;
  game.mapWidth = 20;
  game.mapHeight = 10;
  struct Case {
    int column, row, region;
  };
  // Region 0 is the map itself; the others run clockwise from north, 1, to north-west, 8.
  // Positions count from 0, so 19,9 is the last cell inside, while column 20 and row 10 are
  // already beyond the edge.
  const Case cases[] = {
      {5, 5, 0},  {5, -1, 1},  {20, -1, 2}, {25, 5, 3}, {25, 12, 4},
      {5, 10, 5}, {-1, 12, 6}, {-1, 5, 7},  {-1, -1, 8}, {19, 9, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetEdgeRegion(&game, c.column, c.row), c.region) << c.column << "," << c.row;
}

// Lists the maps of the three slots from the bottom up; a map of 0 marks an empty slot.
std::vector<int> StackMaps(const CGame& game) {
  return {game.exitPoints[0].map, game.exitPoints[1].map, game.exitPoints[2].map};
}

TEST(MapPositionsTest, TheReturnStackKeepsTheFirstTwoAndTheLastPushed) {
  CGame game;
  // Maps 1, 2 and 3 fill the three slots; the push of 4 finds no room and overwrites the top one,
  // so 3 is lost and 1, 2, 4 remain. Column 40 below belongs to map 4.
  for (uint16_t map = 1; map <= 4; ++map) PushReturnPosition(&game, map, static_cast<int16_t>(map * 10), 7);
  EXPECT_EQ(StackMaps(game), (std::vector<int>{1, 2, 4}));
  uint16_t map = 0;
  int16_t column = 0, row = 0;
  GetReturnPosition(&game, &map, &column, &row);
  EXPECT_EQ(map, 4);
  EXPECT_EQ(column, 40);
  EXPECT_EQ(row, 7);

  // Reading the position does not remove it; only the pop uncovers the entry below, which is 2 and
  // not the overwritten 3.
  PopReturnPosition(&game);
  GetReturnPosition(&game, &map, &column, &row);
  EXPECT_EQ(map, 2);
  PopReturnPosition(&game);
  PopReturnPosition(&game);
  EXPECT_EQ(StackMaps(game), (std::vector<int>{0, 0, 0}));
  PopReturnPosition(&game);  // changes nothing
  EXPECT_EQ(StackMaps(game), (std::vector<int>{0, 0, 0}));
  // The variable still holds 2 from the read above, so the 0 shows that an empty stack writes its
  // answer and does not leave the old one.
  GetReturnPosition(&game, &map, &column, &row);
  EXPECT_EQ(map, 0);
}

// A 4 x 3 map of tiles 1..12, row by row: east of it a fill of tile 50, to
// the west it wraps, to the north its top row is echoed, south and the
// corners have no record.
TEST(MapPositionsTest, TilesBeyondTheEdgesAreWhatTheirBordersShow) {
  CGame game;
  auto* map = new CGMap();
  game.map = map;
  map->cells = std::make_unique<CBArray>();
  ASSERT_EQ(map->cells->Create(4, 3, 2), 1);
  // The cells are two bytes wide, and game.mapTiles points into the map's own buffer, so it is
  // valid only as long as that map is.
  auto* tiles = reinterpret_cast<uint16_t*>(map->cells->GetBuffer());
  // The tile at a column and row is column + 4 * row + 1. Numbering from 1 keeps 0 free to mean
  // that no tile is shown.
  for (int i = 0; i < 12; ++i) tiles[i] = static_cast<uint16_t>(i + 1);
  game.mapTiles = tiles;
  game.mapWidth = 4;
  game.mapHeight = 3;
  struct Edge {
    int slot;
    uint8_t look;
  };
  // Every border made here gets fill tile 50, so a wrap or echo that wrongly used it would show.
  // The slots not listed stay without a record.
  for (Edge edge : {Edge{kBorderE, kLookFill}, Edge{kBorderW, kLookWrap}, Edge{kBorderN, kLookEcho},
                    Edge{kBorderNE, kLookEcho}}) {
    map->borders[edge.slot] = new CGBorder();
    map->borders[edge.slot]->lookBeyond = edge.look;
    map->borders[edge.slot]->fillTile = 50;
  }
  struct Case {
    int column, row;
    uint16_t tile;
  };
  // West of the map, -1,1 wraps to column 3, tile 3 + 4 + 1 = 8, and -4,2 wraps to column 0, tile
  // 9. To the north the row is held at 0 at any distance, so 0,-5 gives tile 1. The north-east
  // corner has a record, yet an echo there shows nothing.
  const Case cases[] = {
      {0, 0, 1},  {3, 2, 12}, {4, 1, 50}, {9, 2, 50},  // inside; east fill
      {-1, 1, 8}, {-4, 2, 9},                           // west wraps round
      {2, -1, 3}, {0, -5, 1},                           // north echoes the top row
      {2, 3, 0},  {4, -1, 0}, {-1, -1, 0},              // no record; an echo corner; no record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    EXPECT_EQ(GetTerrainIDAt(&game, c.column, c.row), c.tile);
  }
  // A game with no map answers 0.
  CGame empty;
  EXPECT_EQ(GetTerrainIDAt(&empty, 0, 0), 0);
}

// A 10 x 10 map with three creatures on their cells and trigger 4.
struct StartStringMap {
  // A method and not a constructor, because ASSERT macros return from the function they stand in;
  // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
  void Build() {
    game.mapWidth = game.mapHeight = 10;
    game.objectMap = new CGQMap();
    ASSERT_EQ(game.objectMap->Create(10, 10, 16), 1);
    game.creatures = new CVPList();
    ASSERT_EQ(game.creatures->Init(4), 1);
    for (int slot = 1; slot <= 3; ++slot) {
      auto* creature = new CGCreature();
      creature->head.x = static_cast<int16_t>(slot);
      creature->head.y = 2;
      game.creatures->Set(slot, creature);
      // The entry's index is the creature's slot in the list, and its cell is the one in the
      // creature's head, so list and object map agree from the start.
      ASSERT_NE(game.objectMap->AddObject(slot, 2, kQMapCreature, static_cast<uint16_t>(slot)), nullptr);
    }
    game.triggers = new CVPIList();
    ASSERT_EQ(game.triggers->Init(2, 0), 1);
    trigger = new CGTrigger();
    ASSERT_EQ(game.triggers->AddNext(4, trigger), 1);
  }
  int CreaturesLeft() const { return game.creatures->CountUsed(); }

  CGame game;
  CGTrigger* trigger = nullptr;
};

TEST(StartStringTest, OnlyTheMatchingArrivalActs) {
  struct Case {
    const char* text;
    uint8_t arrival;
    int creaturesLeft;
    int fired;
  };
  // The leading letters name arrivals, and the words after them act only if one matches: in "U E S
  // CRA" the S is enough. CRA clears the creatures and TD 4 fires trigger 4. In "S TD 4 N" the
  // trigger fires before the N is reached. O matches an arrival over no border.
  const Case cases[] = {
      {"N CRA", kFacingSouth, 3, 0},
      {"S CRA", kFacingSouth, 0, 0},
      {"S TD 4 N", kFacingSouth, 3, 1},
      {"N TD 4", kFacingSouth, 3, 0},
      {"O CRA", kBorderNone, 0, 0},
      {"U E S CRA", kFacingSouth, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Built anew for each row, since cleared creatures and a fired flag would carry over to the
    // next.
    StartStringMap fresh;
    ASSERT_NO_FATAL_FAILURE(fresh.Build());
    // A string whose arrival does not match is still a success; 0 is kept for bad words.
    EXPECT_EQ(ProcessMapStartString(&fresh.game, c.text, c.arrival), 1);
    EXPECT_EQ(fresh.CreaturesLeft(), c.creaturesLeft);
    EXPECT_EQ((fresh.trigger->flags & kTriggerFired) != 0, c.fired != 0);
    if (c.creaturesLeft == 0) {
      // Clearing must empty the creature's cell as well as its list slot, or the map would still
      // point at a creature that is gone.
      EXPECT_TRUE(fresh.game.objectMap->IsEmpty(1, 2));
    }
  }
}

TEST(StartStringTest, BadWordsAreRefused) {
  StartStringMap map;
  ASSERT_NO_FATAL_FAILURE(map.Build());
  CGame& game = map.game;
  std::string printed = CaptureOutput([&] {
    // The arrival matches the S, so the words after it are really read.
    EXPECT_EQ(ProcessMapStartString(&game, "S BOGUS", kFacingSouth), 0);
    EXPECT_EQ(ProcessMapStartString(&game, "S TD", kFacingSouth), 0);
    EXPECT_EQ(ProcessMapStartString(&game, "S TD 9", kFacingSouth), 0);
    EXPECT_EQ(ProcessMapStartString(&game, "S TD 65537", kFacingSouth), 0);  // no other trigger
  });
  // Cut to 16 bits, 65537 would be 1; the full number in the message shows that the check is made
  // before any narrowing.
  EXPECT_NE(printed.find("ERROR (ProcessMapStartString TD): Invalid trigger 65537"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR (ProcessMapStartString): Invalid option: BOGUS"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR (ProcessMapStartString TD): Missing param"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR (ProcessMapStartString TD): Invalid trigger 9"), std::string::npos) << printed;
}

}  // namespace
