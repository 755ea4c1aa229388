// Which terrains, cells and top objects a movement class may enter.
#include "world/turns/passability.h"

#include <gtest/gtest.h>

#include "world/turns/terrain_world.h"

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

}  // namespace
