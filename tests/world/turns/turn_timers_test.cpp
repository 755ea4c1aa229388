// The turn timers' intervals from the map's move time and the boarded
// vehicle's speed, and the rescaling of their running counters.
#include "world/turns/turn_timers.h"

#include <gtest/gtest.h>

#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"

namespace {

class TurnTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.mapGameData = new CGMapGameData;  // the game's own
    game.activeChar = new CGPC;
    ASSERT_EQ(game.activeChar->InitNew(), 1);
    boat.speed = 0.5f;
  }
  void Board() {
    vehicle = new CGVehicle;  // the character's own
    vehicle->SetDef(1, &boat);
    game.activeChar->vehicle = vehicle;
  }
  CGCreature* Body() { return game.activeChar->body; }

  CGVehicleDef boat;  // outlives the game, which frees the vehicle
  CGame game;
  CGVehicle* vehicle = nullptr;
};

TEST_F(TurnTimersTest, TheMoveTimeIsTheMapsFoodElseTheScenarios) {
  game.foodPeriod = 25;
  EXPECT_EQ(GetMapMoveTime(&game), 25);
  game.mapGameData->food = 4;
  EXPECT_EQ(GetMapMoveTime(&game), 4);
  game.mapGameData->food = 0;
  EXPECT_EQ(GetMapMoveTime(&game), 0);
}

TEST_F(TurnTimersTest, CountersAreRescaledRoundingHalfUp) {
  struct Case {
    int counter, from, to, expected;
  };
  const Case cases[] = {{5, 6, 3, 3}, {7, 10, 5, 4}, {4, 5, 10, 8}, {1, 4, 1, 0}, {3, 0, 5, 3}, {3, 5, 0, 3}, {0, 7, 3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(RescaleTurnCounter(c.counter, c.from, c.to), c.expected) << c.counter << " x " << c.to << " / " << c.from;
}

// POISONRATE 3 2 on a map of move time 4: 12 and 2, reduced to 6 and 1;
// aboard a vehicle of speed 0.5 the party's interval is 3, and a poison
// timer of 5 becomes 3 (2.5 rounded up).
TEST_F(TurnTimersTest, ThePoisonIntervalFollowsTheMapAndTheVehicle) {
  game.poisonDurationRate = 3;
  game.poisonDamageRate = 2;
  game.mapGameData->food = 4;
  UpdatePoisonRate(&game);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonCreatureRate], 6);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonDamageFactor], 1);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonPartyRate], 6);
  Body()->poison = 5;
  Board();
  UpdatePoisonRate(&game);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonCreatureRate], 6);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonPartyRate], 3);
  EXPECT_EQ(Body()->poison, 3);
  // Without a POISONRATE nothing changes.
  game.poisonDurationRate = 0;
  game.mapGameData->food = 9;
  UpdatePoisonRate(&game);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonPartyRate], 3);
}

TEST_F(TurnTimersTest, FoodAndLightFollowTheMoveTimeInAByteAndTheVehicle) {
  game.foodPeriod = 10;
  game.foodCounter = 7;
  Board();
  SetFoodPeriodForMap(&game);
  EXPECT_EQ(game.foodPeriodOnMap, 5);
  EXPECT_EQ(game.foodCounter, 7) << "no period before: nothing to rescale from";
  game.foodCounter = 4;
  game.activeChar->vehicle = nullptr;
  delete vehicle;
  SetFoodPeriodForMap(&game);
  EXPECT_EQ(game.foodPeriodOnMap, 10);
  EXPECT_EQ(game.foodCounter, 8);

  // LIGHTRATE 100 turns on a move time of 3: 300 turns held in a byte are
  // 255, never the 44 that burns the light faster than a shorter rate.
  game.lightTurns = 100;
  game.lightPerBurn = 4;
  game.foodPeriod = 3;
  SetLightRatesForMap(&game);
  EXPECT_EQ(game.lightTimingOn, 255);  // 255 and 4 share no divisor
  EXPECT_EQ(game.lightPerBurnOnMap, 4);
  EXPECT_EQ(game.lightTurnsOnMap, 255);
}

// Each interval is a count of turns held to its byte: a longer rate never
// gives a shorter interval.
TEST_F(TurnTimersTest, LongRatesAreHeldAtTheByteNeverWrapped) {
  struct Row {
    int rate, moveTime, interval;
  };
  const Row rows[] = {{10, 25, 250}, {11, 25, 255}, {255, 2, 255}, {2, 128, 255}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.rate << " x " << row.moveTime);
    game.mapGameData->food = row.moveTime;
    game.lightTurns = static_cast<uint8_t>(row.rate);
    game.lightPerBurn = 1;
    game.poisonDurationRate = static_cast<uint8_t>(row.rate);
    game.poisonDamageRate = 1;
    SetLightRatesForMap(&game);
    UpdatePoisonRate(&game);
    EXPECT_EQ(game.lightTurnsOnMap, row.interval);
    EXPECT_EQ(game.poisonRatesOnMap[kPoisonPartyRate], row.interval);
  }
}

TEST_F(TurnTimersTest, TheTerrainFrequencyIsBankedRatedAndReset) {
  game.terrainEffectDelay = 3;
  game.terrainEffect.bankedDelay = 2;
  EXPECT_EQ(CarryTerrainDelay(&game), 3);
  EXPECT_EQ(game.terrainEffectDelay, 0);
  EXPECT_EQ(game.terrainEffect.bankedDelay, 5);
  EXPECT_EQ(CarryTerrainDelay(&game), 0);

  game.mapGameData->food = 4;
  game.terrainEffect.rate = 2;
  UpdateTerrainRate(&game);
  EXPECT_EQ(game.terrainInterval.onMap, 2);
  EXPECT_EQ(game.terrainInterval.inEffect, 2);
  EXPECT_EQ(game.terrainInterval.inEffectLessOne, 1);
  game.terrainEffect.frequency = 1;
  Board();
  UpdateTerrainRate(&game);
  EXPECT_EQ(game.terrainInterval.inEffect, 1);
  EXPECT_EQ(game.terrainInterval.inEffectLessOne, 0);
  EXPECT_EQ(game.terrainEffect.frequency, 1);  // 0.5 rounded up
  ResetTerrainRate(&game);
  EXPECT_EQ(game.terrainEffect.rate, 0);
  EXPECT_EQ(game.terrainInterval.onMap, 0);
  EXPECT_EQ(game.terrainInterval.inEffect, 0);
}

}  // namespace
