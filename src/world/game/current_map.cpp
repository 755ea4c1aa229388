/*
 * Reads the game's map fields; only the ID query accepts a null game.
 */
#include "world/game/current_map.h"

#include "display/maps/map.h"
#include "world/game/game.h"

uint16_t CurrentMapID(const CGame* game) { return game && game->map ? game->map->id : 0; }

// With mapWidth 64, column 63 is inside and 64 is outside.
int OnMap(const CGame* game, int column, int row) {
  return column >= 0 && row >= 0 && column < game->mapWidth && row < game->mapHeight;
}

int IsFirstPerson(const CGame* game) { return game->displayType == kDisplayFirstPerson; }
