// Boarding and leaving a vehicle: the body's class, icon and armour class,
// and the turn timers scaled by the vehicle's speed with their counters
// rescaled, and back again.
#include "world/travel/vehicle_boarding.h"

#include <gtest/gtest.h>

#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/travel/flight.h"
#include "world/turns/turn_game_fixture.h"
#include "world/turns/turn_timers.h"

namespace {

class VehicleBoardingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.mapGameData = new CGMapGameData;  // the game's own
    game.mapGameData->food = 10;
    game.activeChar = new CGPC;
    ASSERT_EQ(game.activeChar->InitNew(), 1);
    game.activeChar->baseTile = 100;
    game.activeChar->baseMoveClass = 5;
    game.activeChar->body->def->moveClass = 5;
    game.foodPeriodOnMap = 10;
    boat.speed = 0.5f;
    boat.head.tile = 110;
    boat.moveClass = 6;
    vehicle = new CGVehicle;  // the character's once boarded
    vehicle->SetDef(1, &boat);
  }
  void TearDown() override {
    if (game.activeChar->vehicle != vehicle) delete vehicle;
  }

  CGVehicleDef boat;  // outlives the game, which frees a boarded vehicle
  CGame game;
  CGVehicle* vehicle = nullptr;
};

TEST_F(VehicleBoardingTest, HalfSpeedHalvesTheFoodPeriodAndLeavingScalesTheCounterBack) {
  game.foodCounter = 7;
  ASSERT_EQ(BoardVehicle(&game, vehicle), 1);
  EXPECT_EQ(game.foodPeriodOnMap, 5);
  EXPECT_EQ(game.foodCounter, 4);  // 3.5 rounded up
  ASSERT_EQ(LeaveVehicle(&game), 1);
  EXPECT_EQ(game.foodPeriodOnMap, 10);
  EXPECT_EQ(game.foodCounter, 8);  // 4 x 10 / 5
}

TEST_F(VehicleBoardingTest, EveryTimerFollowsTheSpeedFactor) {
  game.lightTimingOn = 12;
  game.lightTurnsOnMap = 12;
  game.lightTimer = 9;
  game.poisonRatesOnMap[kPoisonCreatureRate] = 8;
  game.poisonRatesOnMap[kPoisonPartyRate] = 8;
  game.activeChar->body->poison = 3;
  game.terrainInterval.onMap = 4;
  game.terrainInterval.inEffect = 4;
  game.terrainInterval.inEffectLessOne = 3;
  game.terrainEffect.frequency = 3;
  ASSERT_EQ(BoardVehicle(&game, vehicle), 1);
  EXPECT_EQ(game.lightTurnsOnMap, 6);
  EXPECT_EQ(game.lightTimer, 5);  // 4.5 rounded up
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonPartyRate], 4);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonCreatureRate], 8);  // the creatures' own interval stays
  EXPECT_EQ(game.activeChar->body->poison, 2);               // 1.5 rounded up
  EXPECT_EQ(game.terrainInterval.inEffect, 2);
  EXPECT_EQ(game.terrainInterval.inEffectLessOne, 1);
  EXPECT_EQ(game.terrainEffect.frequency, 2);
  ASSERT_EQ(LeaveVehicle(&game), 1);
  EXPECT_EQ(game.lightTurnsOnMap, 12);
  EXPECT_EQ(game.lightTimer, 10);
  EXPECT_EQ(game.poisonRatesOnMap[kPoisonPartyRate], 8);
  EXPECT_EQ(game.activeChar->body->poison, 4);
  EXPECT_EQ(game.terrainInterval.inEffect, 4);
  EXPECT_EQ(game.terrainInterval.inEffectLessOne, 3);
  EXPECT_EQ(game.terrainEffect.frequency, 4);
}

TEST_F(VehicleBoardingTest, TheBodyTakesTheVehiclesClassIconAndArmourAndGivesThemBack) {
  struct Case {
    int16_t ac;
    int16_t expected;
  };
  // AC + PCATTRIBMOD + (INT + DEX) / 2; -1 is no armour.
  const Case cases[] = {{2, 2 + 1 + (11 + 14) / 2}, {0, 1 + 12}, {-1, -1}};
  game.pcAttribMod = 1;
  game.activeChar->attributes[kAttrIntelligence] = 11;
  game.activeChar->attributes[kAttrAgility] = 14;
  for (const Case& c : cases) {
    boat.ac = c.ac;
    ASSERT_EQ(BoardVehicle(&game, vehicle), 1);
    EXPECT_EQ(game.activeChar->vehicleAC, c.expected) << c.ac;
    EXPECT_EQ(game.activeChar->body->def->moveClass, 6);
    EXPECT_EQ(game.activeChar->body->def->head.tile, 110);
    EXPECT_EQ(game.partyIcon, 110);
    ASSERT_EQ(LeaveVehicle(&game), 1);
    EXPECT_EQ(game.activeChar->vehicle, nullptr);
    EXPECT_EQ(game.activeChar->vehicleAC, -1);
    EXPECT_EQ(game.activeChar->body->def->moveClass, 5);
    EXPECT_EQ(game.partyIcon, 100);
  }
}

TEST_F(VehicleBoardingTest, LeavingWithoutAVehicleFails) { EXPECT_EQ(LeaveVehicle(&game), 0); }

TEST(LandingClassTest, AFlyerWithoutFlightTerrainLandsByItsMovementClass) {
  struct Case {
    uint16_t flightClass, moveClass;
    unsigned landing;
  };
  const Case cases[] = {{5, 3, 5}, {0, 3, 3}, {0, 0, 0}};
  for (const Case& c : cases) {
    CGVehicleDef def;
    def.flightClass = c.flightClass;
    def.moveClass = c.moveClass;
    CGVehicle vehicle;
    vehicle.SetDef(1, &def);
    EXPECT_EQ(LandingClass(&vehicle), c.landing) << c.flightClass << " " << c.moveClass;
  }
  EXPECT_EQ(LandingClass(nullptr), 0u);
}

}  // namespace

// Boarding straight from one vehicle into another: the counters go back to
// the intervals on foot with the first and on to the second's from there,
// so a meal counter stays below its period.
class VehicleChangeTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    QuietWorld();
    boat.speed = 0.5f;
    cart.speed = 2.0f;
  }
  CGVehicleDef boat, cart;  // outlive the game, which frees its vehicles
};

TEST_F(VehicleChangeTest, BoardingFromAVehicleRescalesTheCountersFromTheIntervalsOnFoot) {
  ASSERT_EQ(game->activeChar->vehicle, nullptr);
  game->mapGameData->food = 10;
  SetFoodPeriodForMap(game);
  ASSERT_EQ(game->foodPeriodOnMap, 10);
  game->foodCounter = 8;
  auto* first = new CGVehicle;
  first->SetDef(1, &boat);
  ASSERT_EQ(BoardVehicle(game, first), 1);
  EXPECT_EQ(game->foodPeriodOnMap, 5);
  EXPECT_EQ(game->foodCounter, 4);
  auto* second = new CGVehicle;
  second->SetDef(2, &cart);
  ASSERT_EQ(BoardVehicle(game, second), 1);
  EXPECT_EQ(game->activeChar->vehicle, second);
  EXPECT_EQ(game->foodPeriodOnMap, 20);
  EXPECT_EQ(game->foodCounter, 16);
}
