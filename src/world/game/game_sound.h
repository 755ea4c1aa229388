// The game's sounds: the scenario's sound set played by ID while sound is on.
#pragma once

#include <cstdint>

// The sound of a move or a command refused.
inline constexpr uint16_t kRefusalSound = 3;
// The party's miss and hit sounds (a weapon may have its own).
inline constexpr uint16_t kPartyMissSound = 4, kPartyHitSound = 5;
// The creatures' miss and hit sounds.
inline constexpr uint16_t kCreatureMissSound = 6, kCreatureHitSound = 7;
// A power or a trap evaded.
inline constexpr uint16_t kEvadeSound = 8;

class CGame;

// PlaySetSound of the scenario's sound set (mode 0 plays to the end, 4 stops)
// while sound is on; 1 with sound off or for ID 0.
int PlaySoundID(CGame* game, uint16_t soundID, int mode);
// The move sound of the map on foot: none on a first-person map, else 2. 1.
int ResetMoveSound(CGame* game);
