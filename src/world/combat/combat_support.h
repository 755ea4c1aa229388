// Small rules the attack, kill and reward code share.
#pragma once

#include <cstdint>
#include <limits>

#include "framework/containers/vp_list.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"


// A character's body: its private definition has AI mode 9.
inline bool IsCharacterBody(const CGCreature* creature) {
  return creature && creature->def && creature->def->aiMode == ai_mode::kBody;
}

// a + b held within 32 bits: amounts and counts from data never wrap.
inline int32_t SaturatingAdd(int64_t a, int64_t b) {
  const int64_t sum = a + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}
