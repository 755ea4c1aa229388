// Sounds by ID: nothing is played while sound is off, ID 0 is none, and the
// move sound on foot follows the display type.
#include <gtest/gtest.h>

#include "world/game/game.h"
#include "world/game/game_sound.h"

namespace {

TEST(PlaySoundID, SoundOffAndIDZeroPlayNothing) {
  CGame game;  // no sound set loaded
  EXPECT_EQ(PlaySoundID(&game, 0, 0), 1);
  EXPECT_EQ(PlaySoundID(&game, 2, 0), 0);  // sound on: the set has no sound 2
  game.soundOn = 0;
  EXPECT_EQ(PlaySoundID(&game, 2, 0), 1);
}

TEST(ResetMoveSound, NoneOnFirstPersonMaps) {
  CGame game;
  game.displayType = 2;
  EXPECT_EQ(ResetMoveSound(&game), 1);
  EXPECT_EQ(game.moveSound, 0);
  game.displayType = 1;
  ResetMoveSound(&game);
  EXPECT_EQ(game.moveSound, 2);
}

}  // namespace
