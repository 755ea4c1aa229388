// A small map whose tiles carry terrains, with the demo scenario's terrain
// groups (Terrain.dat and TerrainInfo.dat read from their text), an object
// map and item and creature lists, for the passability and step tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/files/data_file.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/terrain_groups.h"
#include "world/turns/small_map_game.h"

// Tiles of the map and their terrains.
inline constexpr uint16_t kLandTile = 1;    // terrain 5
inline constexpr uint16_t kRockTile = 2;    // terrain 1, blocked
inline constexpr uint16_t kWaterTile = 3;   // terrain 6
inline constexpr uint16_t kForestTile = 4;  // terrain 101
inline constexpr uint16_t kLostTile = 9;    // no tile record
inline constexpr uint16_t kObjectTile = 20;  // terrain 0
inline constexpr uint16_t kFenceTile = 21;   // an object tile of terrain 1

inline constexpr uint16_t kOnFoot = 1000;      // land, forest and hills
inline constexpr uint16_t kOnHorseback = 1001;  // land and forest
inline constexpr uint16_t kNoSuchGroup = 1500;

inline const char kTerrainDefsText[] =
    "KESTRELVAN1987 DATA V1\nLIST: 3\nTG: 1000 5 101 102\nTG: 1001 5 101\nTG: 1002 5 101 102\n";
inline const char kTerrainInfoText[] =
    "KESTRELVAN1987 DATA V1\nLIST: 2\nT: 1000 2\nE: 101 1\nE: 102 1\nT: 1001 1\nE: 101 2\n";

struct TerrainWorld {
  // A width x height map of land with the cells listed set to other tiles.
  TerrainWorld(int width, int height, const std::vector<std::pair<std::pair<int, int>, uint16_t>>& cells = {})
      : world(width, height, {}) {
    CGame* game = world.game.get();
    for (const auto& [cell, tile] : cells) game->mapTiles[cell.first + cell.second * width] = tile;
    world.tiles = display_test::MakeTiles({{kLandTile, {1}}, {kRockTile, {2}, kBlockBlocked}, {kWaterTile, {1}},
                                           {kForestTile, {1}}, {kObjectTile, {1}}, {kFenceTile, {1}}});
    const std::pair<uint16_t, uint16_t> terrains[] = {{kLandTile, 5},   {kRockTile, 1},   {kWaterTile, 6},
                                                       {kForestTile, 101}, {kObjectTile, 0}, {kFenceTile, 1}};
    for (auto [tile, terrain] : terrains) world.tiles->Find(tile)->terrain = terrain;
    game->overheadTiles = world.tiles.get();
    game->displayType = 1;
    CDataFile defs, info;
    EXPECT_EQ(defs.OpenMemory(kTerrainDefsText, strlen(kTerrainDefsText)), 1);
    game->terrainDefs = LoadTerrainDefs(defs);
    EXPECT_EQ(info.OpenMemory(kTerrainInfoText, strlen(kTerrainInfoText)), 1);
    game->terrainGroups = LoadTerrainGroupInfo(info);
    game->objectMap = new CGQMap();
    EXPECT_EQ(game->objectMap->Create(width, height, 16), 1);
    game->items = new CVPList();
    EXPECT_EQ(game->items->Init(8), 1);
    game->creatures = new CVPList();
    EXPECT_EQ(game->creatures->Init(8), 1);
  }

  // An item showing the tile on the cell, on top of what is there.
  void PutItem(int x, int y, uint16_t tile) {
    auto def = std::make_unique<CGItemDef>();
    def->head.tile = tile;
    auto* item = new CGItem;
    item->def = def.get();
    int position = 0;
    ASSERT_EQ(world.game->items->Add(&position, item), 1);
    ASSERT_NE(world.game->objectMap->AddObject(x, y, kQMapItem, static_cast<uint16_t>(position)), nullptr);
    itemDefs.push_back(std::move(def));
  }
  void PutCreature(int x, int y, uint16_t tile) {
    auto def = std::make_unique<CGCreatureDef>();
    def->head.tile = tile;
    auto* creature = new CGCreature;
    creature->def = def.get();
    int position = 0;
    ASSERT_EQ(world.game->creatures->Add(&position, creature), 1);
    ASSERT_NE(world.game->objectMap->AddObject(x, y, kQMapCreature, static_cast<uint16_t>(position)), nullptr);
    creatureDefs.push_back(std::move(def));
  }
  // The active character (the game's to free), its body of the movement
  // class on the cell.
  void PutParty(int x, int y, uint16_t moveClass) {
    CGame* game = world.game.get();
    if (!game->activeChar) {
      game->activeChar = new CGPC;
      ASSERT_EQ(game->activeChar->InitNew(), 1);
    }
    CGCreature* body = game->activeChar->body;
    body->def->moveClass = moveClass;
    body->hp = 10;
    game->partyColumn = x;
    game->partyRow = y;
    body->head.x = static_cast<int16_t>(x);
    body->head.y = static_cast<int16_t>(y);
  }

  CGame* game() const { return world.game.get(); }

  // Before the world, whose game refers to them.
  std::vector<std::unique_ptr<CGItemDef>> itemDefs;
  std::vector<std::unique_ptr<CGCreatureDef>> creatureDefs;
  SmallMapGame world;
};
