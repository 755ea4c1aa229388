#include "world/maps/map_bits.h"

#include "world/game/game.h"
#include "world/maps/revert_list.h"

void SetMapBits(CGame* game, uint8_t bits) {
  if (game) game->mapBits = static_cast<uint8_t>(game->mapBits | bits);  // narrow: a mask of the record's own bits
}

void ClearMapBits(CGame* game, uint8_t bits) {
  if (game) game->mapBits = static_cast<uint8_t>(game->mapBits & ~bits);  // narrow: a mask of the record's own bits
}

int RevertTileChangesUnlessHeld(CGame* game) {
  if (!game) return 0;
  return CheckProcessTCRevList(&game->tcRevList, &game->mapBits, game->TCRevParams(), game->firstPerson != nullptr);
}
