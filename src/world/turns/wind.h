// How the current wind acts on a step of a creature or vehicle whose
// definition's WIND use says so: 0 not at all; 1 and 3 need wind (calm stops
// them) and are slowed one turn stepping the way the wind blows; 2 is
// stopped by calm and by that way. The current wind is 0 (none on the map),
// 1 to 4 (a direction plus one) or 5 (calm).
#pragma once

#include <cstdint>

#include "gamedata/rules/facing.h"
#include "world/game/game_codes.h"

class CGame;

// 1 when the game's current wind stops a step in the direction (0 north to
// 3 west).
int IsWindBlocked(const CGame* game, uint8_t windUse, uint8_t direction);
// 1 when the step is slowed by one turn.
int GetWindDelay(const CGame* game, uint8_t windUse, uint8_t direction);

// The winds a script or the cheat sets by name (the cheat by its first letter).
struct CWindWord {
  const char* word;
  uint8_t wind;
};
inline constexpr CWindWord kWindWords[] = {{"N", DirectionCode(kFacingNorth)},
                                           {"E", DirectionCode(kFacingEast)},
                                           {"S", DirectionCode(kFacingSouth)},
                                           {"W", DirectionCode(kFacingWest)},
                                           {"CALM", kWindCalm}};
// The wind stops; the one blowing is kept as the map's, for TakeMapWind.
void StopWind(CGame* game);
// The map's wind blows again (none without the map's data).
void TakeMapWind(CGame* game);
// The wind blowing now (none, a direction's code or calm) and the turns
// until it changes; written only here.
void SetCurrentWind(CGame* game, uint8_t wind);
// The game's wind switch (the scenario's WIND, the cheat's toggle): 0 the
// game has no wind; written only here.
void SetWindSwitch(CGame* game, uint8_t on);
void SetWindCountdown(CGame* game, uint8_t turns);
