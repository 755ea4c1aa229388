// The light source and the darkness shown (world/turns/light.h).
#include "world/turns/light.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/maps/map_game_data.h"
#include "world/turns/turn_game_fixture.h"
#include "world/turns/turn_timers.h"

namespace {

class LightTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
  }
};

TEST_F(LightTest, TheLightBurnsByItsRateAndTheDarkComesWhenItIsOut) {
  game->mapGameData->dark = 1;
  game->lightTurns = 2;
  game->lightPerBurn = 1;
  game->foodPeriod = 1;  // the move time: one turn a move
  SetLightRatesForMap(game);
  ASSERT_EQ(game->lightTurnsOnMap, 2);
  StartLightSource(game, 1, 0);
  std::vector<std::string> turns;
  for (int turn = 0; turn < 4; ++turn) turns.push_back(Run([&] { UpdateLight(game); }));
  EXPECT_EQ(turns, (std::vector<std::string>{"", "", "IT'S DARK!\n", "IT'S DARK!\n"}));
  EXPECT_EQ(game->lightPoints, 0);
  EXPECT_EQ(game->dark, 1);
  EXPECT_EQ(game->redrawNeeded, 1);
}

// Each command that lights a light reads the darkness its own way: a spell
// and a lit item the view, the script the map's DARK value, the cheat
// nothing at all.
TEST_F(LightTest, ANewLightLiftsTheDarknessByItsCommandsReading) {
  struct Case {
    const char* name;
    CDarknessLift lift;
    uint8_t mapDark;
    uint8_t shownDark;
    int16_t points;
    int lifted;
  };
  const Case cases[] = {
      {"spell in the dark", CDarknessLift::kWhenShownDark, 1, 1, 0, 1},
      {"spell while a light burns", CDarknessLift::kWhenShownDark, 1, 1, 3, 0},
      {"spell on a lit map the cheat made dark", CDarknessLift::kWhenShownDark, 0, 1, 0, 1},
      {"spell on a dark map still shown lit", CDarknessLift::kWhenShownDark, 1, 0, 0, 0},
      {"script on a dark map still shown lit", CDarknessLift::kWhenMapDark, 1, 0, 0, 1},
      {"script on a lit map the cheat made dark", CDarknessLift::kWhenMapDark, 0, 1, 0, 0},
      {"script on a map of darkness 2", CDarknessLift::kWhenMapDark, 2, 1, 0, 0},
      {"script while a light burns", CDarknessLift::kWhenMapDark, 1, 1, 3, 0},
      {"cheat on a map of darkness 2 with a light", CDarknessLift::kAlways, 2, 1, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->mapGameData->dark = c.mapDark;
    SetDark(game, c.shownDark);
    SetLightPoints(game, c.points);
    game->redrawNeeded = 0;
    LiftDarknessForLight(game, c.lift);
    EXPECT_EQ(game->dark, c.lifted ? 0 : c.shownDark);
    EXPECT_EQ(game->redrawNeeded, c.lifted);
  }
}

}  // namespace
