/*
 * Plays scenario sounds by ID only while sound is on, and picks the move sound from the display
 * type.
 */
#include "world/game/game_sound.h"

#include "display/maps/map.h"
#include "framework/sound/sound_set.h"
#include "world/game/game.h"

namespace {
constexpr int16_t kOverheadMoveSound = 2;
}

int PlaySoundID(CGame* game, uint16_t soundID, int mode) {
  if (!game || !game->soundOn) return 1;
  return PlaySetSound(game->soundSet, soundID, mode);
}

int ResetMoveSound(CGame* game) {
  if (game) game->moveSound = game->displayType == kDisplayFirstPerson ? 0 : kOverheadMoveSound;
  return 1;
}
