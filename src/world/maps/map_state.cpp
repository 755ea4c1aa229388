// The current map's state (map_state.h).
#include "world/maps/map_state.h"

#include <cstdint>
#include <utility>

#include "display/maps/map.h"
#include "framework/files/image_array.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/tables/encounter_table.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/zoom/zm_group.h"

namespace {

// The cell and tile pointers borrow from the map and own nothing. This must run after every change
// of the game's map, or they would point into the map held before.
void BindMapCells(CGame* game) {
  if (!game->map) {
    game->mapCells = nullptr;
    game->mapTiles = nullptr;
    game->mapWidth = game->mapHeight = 0;
    return;
  }
  game->mapCells = game->map->GetArray();
  game->mapTiles = reinterpret_cast<uint16_t*>(game->mapCells->GetBuffer());
  game->mapWidth = game->map->GetWidth();
  game->mapHeight = game->map->GetHeight();
}

// The owner and the game's plain pointer trade what they hold.
template <class Owner, class Record>
void Exchange(Owner& owner, Record*& field) {
  // Released before the reset, so the owner is empty when it takes the field's object and nothing
  // is freed.
  Record* held = owner.release();
  owner.reset(field);
  field = held;
}

}  // namespace

// Passing the map already held frees nothing but still takes its cells and size anew.
void ReplaceCurrentMap(CGame* game, CGMap* map) {
  if (!game) return;
  if (game->map != map) delete game->map;
  game->map = map;
  BindMapCells(game);
}

// One trade serves both ways: an empty record takes the state out of the game, a filled one puts
// it into a game without a map. A second call with the same record undoes the first.
void ExchangeMapState(CGame* game, CMapBuffer* record) {
  if (!game || !record) return;
  Exchange(record->map, game->map);
  Exchange(record->gameData, game->mapGameData);
  Exchange(record->objectMap, game->objectMap);
  Exchange(record->creatures, game->creatures);
  Exchange(record->vehicles, game->vehicles);
  Exchange(record->locations, game->locations);
  Exchange(record->items, game->items);
  Exchange(record->encounters, game->encounters);
  Exchange(record->triggers, game->triggers);
  Exchange(record->zones, game->zoneTriggers);
  // The record's list is released as the argument, before the reset stores the one handed back, so
  // neither is freed.
  record->zmEncounters.reset(SwapZMEncList(game, record->zmEncounters.release()));
  std::swap(record->state, game->mapChanged);
  // Runs after the trade, as the cells must follow the map the game now holds.
  BindMapCells(game);
}

void ReplaceMapGameData(CGame* game, CGMapGameData* data) {
  if (!game) return;
  if (game->mapGameData != data) delete game->mapGameData;
  game->mapGameData = data;
}

void ReplaceObjectMap(CGame* game, CGQMap* objectMap) {
  if (!game) return;
  if (game->objectMap != objectMap) delete game->objectMap;
  game->objectMap = objectMap;
}

void ReplaceEncounterTable(CGame* game, CGEncTable* table) {
  if (!game) return;
  if (game->encounters != table) delete game->encounters;
  game->encounters = table;
}

// The two lists are compared separately, so passing the one already held keeps it while the other
// is replaced.
void ReplaceMapTriggers(CGame* game, CVPIList* triggers, CVPList* zones) {
  if (!game) return;
  if (game->triggers != triggers) FreeTriggerList(game->triggers);
  game->triggers = triggers;
  if (game->zoneTriggers != zones) FreeZoneTriggerList(game->zoneTriggers);
  game->zoneTriggers = zones;
}

// The member pointer picks which list is set. The old list is only overwritten here, so one not
// freed beforehand would leak.
void SetObjectList(CGame* game, CVPList* CGame::* list, CVPList* objects) {
  if (game) game->*list = objects;
}

CVPList* TakeMapItems(CGame* game) {
  if (!game) return nullptr;
  CVPList* items = game->items;
  // Cleared so that the caller is the sole owner; a second call gives null.
  game->items = nullptr;
  return items;
}
