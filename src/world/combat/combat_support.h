// Small rules the attack, kill and reward code share.
#pragma once

#include <cstdint>

#include "framework/containers/vp_list.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"


// A character's body: its private definition has AI mode 9.
inline bool IsCharacterBody(const CGCreature* creature) {
  return creature && creature->def && creature->def->aiMode == ai_mode::kBody;
}

// The creature when it still holds its slot of the map's list. Scripts run
// during an attack or a kill may remove it; the pointer is then not used.
inline CGCreature* StillOnList(const CGame* game, CGCreature* creature, uint16_t id) {
  if (!game || !game->creatures || id == 0 || id > game->creatures->GetSize()) return nullptr;
  return game->creatures->Get(id) == creature ? creature : nullptr;
}

