// SaveGame: the files of the running game, in the order a load relies on.
#include "world/game/game_save.h"

#include "display/maps/map.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "world/game/game.h"
#include "world/maps/map_state_save.h"

// Each step returns 0 at the first failure, and nothing here undoes the files written before it.
int SaveGame(CGame* game) {
  if (!game || !game->map || !game->mapGameData) return 0;
  const uint16_t mapID = game->map->id;
  DebugMsg("Saving map %d", mapID);
  // A game started without its directory gets it at the first save.
  if (!VerifyDefaultSaveDir(game->dataSet)) return 0;
  // A saveVersion of 0 writes no version file and does not count as a failure.
  if (game->saveVersion && !SaveDefaultVersionFile(game->dataSet, game->saveVersion)) return 0;
  // The active character takes the map and the party's cell and facing before it is written, so
  // its file holds where the party stands now. With no active character the step is passed over
  // and the save goes on.
  if (CGPC* pc = game->activeChar) {
    pc->map = mapID;
    if (pc->body) {
      pc->body->head.x = static_cast<int16_t>(game->partyColumn);
      pc->body->head.y = static_cast<int16_t>(game->partyRow);
      pc->body->head.facing = game->partyFacing;
    }
    if (!SavePCDefault(pc, game->dataSet)) return 0;
  }
  if (game->mapChanged && !SaveMap(game->map, game->dataSet)) return 0;
  if (!SaveMapState(game)) return 0;
  CStackOrderLists lists;
  lists.creatures = game->creatures;
  lists.vehicles = game->vehicles;
  lists.locations = game->locations;
  lists.items = game->items;
  // The outcome of this last write is the outcome of the whole save.
  return SaveMapTriggersAndStackOrder(game->dataSet, mapID, game->mapGameData->triggerList, game->triggers,
                                      game->objectMap, lists);
}
