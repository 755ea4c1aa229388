// How the wind stops or slows a step by the definition's WIND use.
#include "world/turns/wind.h"

#include <gtest/gtest.h>

#include "world/game/game.h"
#include "world/game/game_codes.h"

namespace {

struct WindCase {
  uint8_t use, wind, direction;
  int blocked, delayed;
};

TEST(WindTest, StopsAndDelaysByWindUse) {
  // Wind 1 to 4 blows towards direction 0 to 3; 5 is calm, 0 no wind.
  const WindCase cases[] = {
      {0, 5, 0, 0, 0}, {0, 1, 0, 0, 0},                                    // wind does not act
      {1, 5, 2, 1, 0}, {1, 3, 2, 0, 1}, {1, 3, 1, 0, 0}, {1, 0, 1, 0, 0},  // needs wind
      {3, 5, 0, 1, 0}, {3, 4, 3, 0, 1},                                    // as 1
      {2, 5, 0, 1, 0}, {2, 2, 1, 1, 0}, {2, 2, 3, 0, 0}, {2, 0, 0, 0, 0},  // stopped by calm and its way
      {4, 5, 0, 0, 0},
  };
  CGame game;
  for (const WindCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "use " << int(c.use) << " wind " << int(c.wind) << " dir " << int(c.direction));
    game.currentWind = c.wind;
    EXPECT_EQ(IsWindBlocked(&game, c.use, c.direction), c.blocked);
    EXPECT_EQ(GetWindDelay(&game, c.use, c.direction), c.delayed);
  }
}

}  // namespace

// The current wind is set through its home, which takes a direction's code
// or calm; a map's WIND past calm names no wind.
TEST(WindTest, AWindPastCalmBlowsNone) {
  CGame game;
  for (const uint8_t wind : {kWindNone, uint8_t{1}, uint8_t{4}, kWindCalm}) {
    SetCurrentWind(&game, wind);
    EXPECT_EQ(game.currentWind, wind);
  }
  for (const uint8_t wind : {uint8_t{6}, uint8_t{255}}) {
    SetCurrentWind(&game, wind);
    EXPECT_EQ(game.currentWind, kWindNone);
  }
}
