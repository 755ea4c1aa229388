// Loading the current map's triggers.
#include "world/turns/map_triggers.h"

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "world/game/game.h"

int LoadMapTriggers(CGame* game) {
  if (!game) return 0;
  FreeTriggerList(game->triggers);
  game->triggers = nullptr;
  FreeZoneTriggerList(game->zoneTriggers);
  game->zoneTriggers = nullptr;
  const CGMapGameData* data = game->mapGameData;
  if (!data || data->triggerList == 0) return 1;
  CVPList* zones = nullptr;
  CVPIList* triggers = LoadTriggerListFile(game->dataSet, data->triggerList, game->objectMap, &zones);
  if (!triggers) return 0;
  game->triggers = triggers;
  game->zoneTriggers = zones;
  return LoadSavedTriggerList(game->dataSet, data->triggerList, game->triggers, game->objectMap);
}
