// Which terrains, cells and top objects a movement class may enter.
#include "world/turns/passability.h"

#include <gtest/gtest.h>

#include "gamedata/maps/trigger_list.h"
#include "gamedata/records_support.h"
#include "framework/containers/vpi_list.h"
#include "world/turns/terrain_world.h"
#include "world/turns/vehicle_collision.h"

namespace {

struct TerrainCase {
  const char* name;
  uint16_t terrain;
  uint16_t moveClass;
  int blocked;
};

TEST(PassabilityTest, TerrainAgainstMovementClass) {
  TerrainWorld world(4, 4);
  const TerrainCase cases[] = {
      {"class 0 is always blocked", 0, 0, 1},
      {"BLOCKED is always blocked, even on open terrain", 2, 1, 1},
      {"ALL passes a BLOCKED terrain", 1, 3, 0},
      {"terrain 0 is open to land", 0, 5, 0},
      {"terrain 0 is open to a group", 0, kOnFoot, 0},
      {"UNBLOCKED terrain is open to water", 2, 6, 0},
      {"BLOCKED terrain blocks a group", 1, kOnFoot, 1},
      {"UNBLOCKED passes any other terrain", 101, 2, 0},
      {"a group passes a terrain it lists", 101, kOnFoot, 0},
      {"a group does not pass one it leaves out", 102, kOnHorseback, 1},
      {"a group the file does not hold passes nothing", 5, kNoSuchGroup, 1},
      {"land passes land", 5, 5, 0},
      {"land does not pass water", 6, 5, 1},
      {"EMPTY is a plain terrain code for a terrain", 4, 4, 0},
  };
  for (const TerrainCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsTerrainBlocked(world.game(), c.terrain, c.moveClass), c.blocked);
  }
  // Without the groups of Terrain.dat a group is only its own number.
  EXPECT_EQ(IsTerrainBlocked(nullptr, 101, kOnFoot), 1);
  EXPECT_EQ(IsTerrainBlocked(nullptr, kOnFoot, kOnFoot), 0);
}

TEST(PassabilityTest, CellsByTheirTileAndTheObjectOnTop) {
  TerrainWorld world(5, 3, {{{1, 0}, kRockTile}, {{2, 0}, kWaterTile}, {{3, 0}, 0}, {{4, 0}, kLostTile}});
  CGame* game = world.game();
  uint16_t terrain = 77;
  EXPECT_EQ(IsCellTerrainBlocked(game, 0, 0, 5, &terrain), 0);
  EXPECT_EQ(terrain, 5);
  EXPECT_EQ(IsCellTerrainBlocked(game, 1, 0, kOnFoot, &terrain), 1);
  EXPECT_EQ(terrain, 1);
  EXPECT_EQ(IsCellTerrainBlocked(game, 2, 0, 6, &terrain), 0);
  // An empty tile blocks, except for ALL, and leaves the terrain unwritten.
  terrain = 77;
  EXPECT_EQ(IsCellTerrainBlocked(game, 3, 0, 5, &terrain), 1);
  EXPECT_EQ(terrain, 77);
  EXPECT_EQ(IsCellTerrainBlocked(game, 3, 0, kTerrainAll, nullptr), 0);
  // A tile without a record blocks everyone; so does a cell off the map.
  EXPECT_EQ(IsCellTerrainBlocked(game, 4, 0, kTerrainAll, nullptr), 1);
  EXPECT_EQ(IsCellTerrainBlocked(game, -1, 0, kTerrainAll, nullptr), 1);
  EXPECT_EQ(IsCellTerrainBlocked(game, 0, 3, kTerrainAll, nullptr), 1);

  // Objects: an item of an open tile on rock, a fence on land, a creature.
  ASSERT_NO_FATAL_FAILURE(world.PutItem(1, 0, kObjectTile));
  ASSERT_NO_FATAL_FAILURE(world.PutItem(0, 1, kFenceTile));
  ASSERT_NO_FATAL_FAILURE(world.PutCreature(1, 1, kObjectTile));
  int empty = 5;
  EXPECT_EQ(IsCellObjectBlocked(game, &empty, 0, 0, 5, 1, nullptr), 0);
  EXPECT_EQ(empty, 1);
  terrain = 77;
  EXPECT_EQ(IsCellObjectBlocked(game, &empty, 0, 1, 5, 0, &terrain), 1);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(terrain, 1);
  EXPECT_EQ(IsCellObjectBlocked(game, &empty, 1, 0, 5, 0, &terrain), 0);
  EXPECT_EQ(terrain, 0);
  EXPECT_EQ(IsCellObjectBlocked(game, &empty, 1, 1, 5, 0, nullptr), 0);
  EXPECT_EQ(IsCellObjectBlocked(game, &empty, 1, 1, 5, 1, nullptr), 1);
  EXPECT_EQ(IsCellObjectBlocked(game, &empty, 1, 0, kTerrainEmpty, 0, nullptr), 1);

  // A cell with an object is judged by the object alone: the item on rock
  // lets a walker through, the fence on land does not.
  EXPECT_EQ(IsPositionBlocked(game, 5, 1, 0), 0);
  EXPECT_EQ(IsPositionBlocked(game, 5, 0, 1), 1);
  EXPECT_EQ(IsPositionBlocked(game, 5, 2, 0), 1);
  EXPECT_EQ(IsPositionBlocked(game, 6, 2, 0), 0);
  // Creatures are not counted.
  EXPECT_EQ(IsPositionBlocked(game, 5, 1, 1), 0);
}

TEST(PassabilityTest, ATriggersNPCTerrainBlocksItsCell) {
  TerrainWorld world(4, 4);
  CGame* game = world.game();
  EXPECT_EQ(IsTriggerTerrainBlocked(game, 1, 1, 5), 0);  // no triggers
  game->triggers = new CVPIList;  // the game frees it
  ASSERT_EQ(game->triggers->Init(4, 0), 1);
  auto* water = new CGTrigger;
  water->npcTerrain = 6;
  ASSERT_EQ(game->triggers->SetAt(0, 1, water), 1);
  ASSERT_EQ(game->triggers->SetAt(1, 2, new CGTrigger), 1);  // no NPCTERRAIN
  ASSERT_EQ(game->objectMap->SetTriggerRect(1, 1, 1, -1, -1), 1);
  ASSERT_EQ(game->objectMap->SetTriggerRect(2, 2, 2, -1, -1), 1);
  EXPECT_EQ(IsTriggerTerrainBlocked(game, 1, 1, 5), 1);
  EXPECT_EQ(IsTriggerTerrainBlocked(game, 1, 1, 6), 0);
  EXPECT_EQ(IsTriggerTerrainBlocked(game, 2, 2, 5), 0);
  EXPECT_EQ(IsTriggerTerrainBlocked(game, 0, 0, 5), 0);
}

TEST(PassabilityTest, ThePassableNeighbourInCompassOrder) {
  // Rock north of (1, 1), water east; south is land. Beyond the west edge no border shows anything.
  TerrainWorld world(3, 3, {{{1, 0}, kRockTile}, {{2, 1}, kWaterTile}});
  uint16_t tile = 0, terrain = 0;
  EXPECT_EQ(FindPassableNeighbour(world.game(), 1, 1, 5, &tile, &terrain), 1);
  EXPECT_EQ(tile, kLandTile);
  EXPECT_EQ(terrain, 5);
  EXPECT_EQ(FindPassableNeighbour(world.game(), 1, 1, 6, &tile, &terrain), 1);
  EXPECT_EQ(tile, kWaterTile);
  EXPECT_EQ(FindPassableNeighbour(world.game(), 0, 0, 6, &tile, &terrain), 0);
}

TEST(PassabilityTest, ACreatureRunsDownAVehicleButNotOtherObjects) {
  TerrainWorld world(4, 4);
  CGame* game = world.game();
  game->vehicles = new CVPList;  // the game frees it and what it holds
  ASSERT_EQ(game->vehicles->Init(4), 1);
  CGVehicleDef def;
  ASSERT_EQ(def.head.SetName("Cart"), 1);
  auto* cart = new CGVehicle;
  cart->def = &def;
  ASSERT_EQ(game->vehicles->Set(2, cart), 1);
  ASSERT_NE(game->objectMap->AddObject(2, 2, kQMapVehicle, 2), nullptr);
  ASSERT_NO_FATAL_FAILURE(world.PutItem(1, 1, kObjectTile));
  std::string printed = CaptureOutput([&] {
    EXPECT_EQ(QMapCollisionMoveEffect(game, 0, 0), 0);
    EXPECT_EQ(QMapCollisionMoveEffect(game, 1, 1), 1);
    EXPECT_EQ(QMapCollisionMoveEffect(game, 2, 2), 0);
  });
  EXPECT_EQ(printed, "Cart has been destroyed!\n");
  EXPECT_EQ(game->vehicles->Get(2), nullptr);
  EXPECT_EQ(game->objectMap->IsEmpty(2, 2), 1);
  EXPECT_EQ(game->attackHitSound, 7);
  // An entry whose vehicle is gone from the list.
  ASSERT_NE(game->objectMap->AddObject(3, 3, kQMapVehicle, 3), nullptr);
  printed = CaptureOutput([&] { EXPECT_EQ(QMapCollisionMoveEffect(game, 3, 3), 0); });
  EXPECT_EQ(printed, "ERROR (QMapCollisionMoveEffect): Could not get vehicle object at 3 3\n");
}

}  // namespace
