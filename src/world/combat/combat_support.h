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

