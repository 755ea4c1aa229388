/*
 * Copies the party's position into the active character's body; placing reuses the move and then
 * adds the facing.
 */
#include "world/game/active_body.h"

#include <cstdint>

#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"

void MoveActiveBodyToPartyCell(CGame* game) {
  if (!game || !game->activeChar || !game->activeChar->body) return;
  CGCreature* body = game->activeChar->body;
  // The cast keeps 16 bits, so the party's column must stay within 32767.
  body->head.x = static_cast<int16_t>(game->partyColumn);
  body->head.y = static_cast<int16_t>(game->partyRow);
}

void PlaceActiveBody(CGame* game) {
  if (!game || !game->activeChar || !game->activeChar->body) return;
  MoveActiveBodyToPartyCell(game);
  game->activeChar->body->head.facing = game->partyFacing;
}
