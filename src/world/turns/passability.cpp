/*
 * Every question of passage comes down to IsTerrainBlocked, which weighs one terrain against one
 * movement class. The other tests fetch that terrain from a map tile, from the tile of the object
 * on top of a cell, or from a trigger. IsPositionBlocked joins the first two: an object on top
 * stands in for the ground, whose terrain counts only where no object lies. Nothing here changes
 * the game, and the terrain outs are written on some paths only, so a caller gives them a value
 * beforehand.
 */
#include "world/turns/passability.h"

#include "display/maps/map.h"
#include "framework/containers/counted_array.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_tiles.h"

namespace {

// Whether a terrain group of Terrain.dat lists the terrain. A group the
// file does not hold, or one without terrains, lists none.
int GroupListsTerrain(const CGame* game, uint16_t group, uint16_t terrain) {
  auto* values = static_cast<CCountedArray*>(game->terrainDefs->GetByID(FitCode<int16_t>(group)));
  if (!values || !values->GetData()) return 0;
  const auto* terrains = static_cast<const uint16_t*>(values->GetData());
  for (int i = 0; i < values->GetCount(); ++i)
    if (terrains[i] == terrain) return 1;
  return 0;
}

}  // namespace

// The order of the tests settles the clashes: class 0 or 1 is refused even on open terrain, and
// ALL passes even BLOCKED. With LAND (5) as the class, terrain 2 passes early, terrain 5 passes at
// the last line, and terrain 6 is blocked there.
int IsTerrainBlocked(const CGame* game, uint16_t terrain, uint16_t moveClass) {
  if (moveClass == 0 || moveClass == kTerrainBlocked) return 1;
  if (moveClass == kTerrainAll) return 0;
  if (terrain == 0 || terrain == kTerrainUnblocked) return 0;
  if (terrain == kTerrainBlocked) return 1;
  if (moveClass == kTerrainUnblocked) return 0;
  // Without loaded groups a group class falls through to the plain comparison, so class 1000 would
  // then pass only a terrain numbered 1000.
  if (moveClass >= kTerrainGroupBase && game && game->terrainDefs) return !GroupListsTerrain(game, moveClass, terrain);
  return terrain != moveClass;
}

int IsCellTerrainBlocked(const CGame* game, int column, int row, uint16_t moveClass, uint16_t* terrain) {
  // The range check comes before the class is looked at, so a cell off the map blocks even ALL.
  if (!game || !game->mapTiles || column < 0 || row < 0 || column >= game->mapWidth || row >= game->mapHeight)
    return 1;
  const uint16_t tile = GetMapTile(game, column, row);
  if (tile == 0) return !(game->displayType == kDisplayFirstPerson || moveClass == kTerrainAll);
  CTileInfo info;
  if (!GetTileInfo(game, tile, &info)) return 1;
  if (terrain) *terrain = info.terrain;
  return IsTerrainBlocked(game, info.terrain, moveClass);
}

int IsCellObjectBlocked(const CGame* game, int* empty, int column, int row, uint16_t moveClass, int creaturesBlock,
                        uint16_t* terrain) {
  if (empty) *empty = 0;
  const CGQMapEntry* top = GetQMapObject(game, column, row, 0, 0);
  if (!top) {
    if (empty) *empty = 1;
    return 0;
  }
  // EMPTY must be refused before the tile is read: IsTerrainBlocked would let it onto an object
  // whose terrain is 0, 2 or 4.
  if (moveClass == kTerrainEmpty || (creaturesBlock && top->kind == kQMapCreature)) return 1;
  uint16_t tile = 0;
  GetObjectTile(game, &tile, top->kind, top->index);
  // *empty stays 0 here, so IsPositionBlocked lets the mover in without testing the ground under
  // such an object.
  if (tile == 0) return 0;
  const uint16_t objectTerrain = GetTileTerrain(game, tile);
  if (terrain) *terrain = objectTerrain;
  return IsTerrainBlocked(game, objectTerrain, moveClass);
}

int IsPositionBlocked(const CGame* game, uint16_t moveClass, int column, int row) {
  int empty = 0;
  if (IsCellObjectBlocked(game, &empty, column, row, moveClass, 0, nullptr)) return 1;
  return empty && IsCellTerrainBlocked(game, column, row, moveClass, nullptr);
}

int IsTriggerTerrainBlocked(const CGame* game, int column, int row, uint16_t moveClass) {
  if (!game || !game->triggers || !game->objectMap) return 0;
  const int16_t id = game->objectMap->GetTrigger(column, row);
  if (id == 0) return 0;
  const auto* trigger = static_cast<const CGTrigger*>(game->triggers->GetByID(id));
  if (!trigger || trigger->npcTerrain == 0) return 0;
  return IsTerrainBlocked(game, trigger->npcTerrain, moveClass);
}

int FindPassableNeighbour(const CGame* game, int column, int row, uint16_t moveClass, uint16_t* tile,
                          uint16_t* terrain) {
  static const int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const auto& step : kSteps) {
    const uint16_t found = GetTerrainIDAt(game, column + step[0], row + step[1]);
    if (found == 0) continue;
    const uint16_t foundTerrain = GetTileTerrain(game, found);
    if (IsTerrainBlocked(game, foundTerrain, moveClass)) continue;
    if (tile) *tile = found;
    if (terrain) *terrain = foundTerrain;
    return 1;
  }
  return 0;
}

uint16_t ActiveMoveClass(const CGame* game) {
  if (!game || !game->activeChar || !game->activeChar->body || !game->activeChar->body->def) return 0;
  return game->activeChar->body->def->moveClass;
}
