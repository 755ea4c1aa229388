/*
 * Answers small read-only queries on the game object, giving 0 when the game or a link on the way
 * to the value is null.
 */
#include "world/game/plugin_accessors.h"

#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "world/game/game.h"

uint16_t GetDataID(const CGame* game) { return game ? game->dataSet : 0; }

int GetGameFlag(const CGame* game, int position, uint8_t* value) {
  // On this path *value is left untouched, so it means nothing unless the result is nonzero.
  if (!game || !value || !game->activeChar || !game->activeChar->flags) return 0;
  return game->activeChar->flags->Get(position, value);
}

uint8_t GetDarkness(const CGame* game) { return game && game->mapGameData ? game->mapGameData->dark : 0; }

int GetInvItemCount(const CGame* game, uint16_t defID) {
  if (!game || !game->activeChar || !game->activeChar->inventory || defID == 0) return 0;
  const CGItem* item = game->activeChar->inventory->GetChecked(defID, 1);
  // A stack with zero or negative quantity counts as none.
  return item && item->quantity > 0 ? item->quantity : 0;
}
