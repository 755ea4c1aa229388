// Creating the current map's random-encounter table.
#include "world/turns/random_encounters.h"

#include "gamedata/maps/map_game_data.h"
#include "gamedata/tables/encounter_table.h"
#include "world/game/game.h"

int CreateRandomEncTable(CGame* game) {
  if (!game) return 0;
  delete game->encounters;
  game->encounters = nullptr;
  const CGMapGameData* data = game->mapGameData;
  if (!data || data->encTable == 0) return 1;
  CGEncTable* table = nullptr;
  if (!LoadEncTableFile(&table, game->dataSet, data->encTable)) return 0;
  if (data->encCount != 0) table->SetEncCount(data->encCount);
  game->encounters = table;
  // A FILL table's first encounters are placed with the encounters
  // themselves; until then a new map starts with none standing.
  return 1;
}
