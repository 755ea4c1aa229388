// Food, light, wind, poison and sleep of a world turn on a new demo game:
// the meal rules and starvation, the light that burns out, the wind's draws
// from the program's own generator, and the poison interval.
#include "world/turns/world_upkeep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/combat/powers.h"
#include "world/turns/turn_game_fixture.h"
#include "world/turns/turn_timers.h"

namespace {

constexpr int kRations = 2;      // the demo's Food Ration (FOOD)
constexpr int kPotion = 4;       // the demo's Healing Potion
constexpr uint16_t kVenom = 4;   // the demo's POISON effect: 1d2

class WorldUpkeepTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
  }
  CGItem* Stack(int position) const { return game->activeChar->inventory->Get(position); }
  CGCreature* Wolf() const { return static_cast<CGCreature*>(game->creatures->GetAt(0)); }
};

TEST_F(WorldUpkeepTest, MealsFollowTheFoodPeriodAndStarvationTheScenariosDamage) {
  struct Case {
    const char* name;
    int16_t period;  // FOOD
    int rations;
    uint8_t starvation;  // NOFOODDAMAGE
    uint16_t maxHP;
    int turns;
    int expectedRations;
    int expectedHP;
    const char* message;  // printed once, or null for nothing printed
  };
  const Case cases[] = {
      {"FOOD 0 never eats", 0, 10, 5, 30, 40, 10, 30, nullptr},
      {"a meal every third turn", 3, 10, 5, 30, 9, 7, 30, nullptr},
      {"the last ration, then hunger", 2, 1, 5, 30, 4, 0, 29, "Starvation damage: 1"},
      {"NOFOODDAMAGE 0 kills at once", 1, 0, 0, 30, 1, 0, 0, nullptr},
      {"NOFOODDAMAGE 1 of 30 deals at least 1", 1, 0, 1, 30, 1, 0, 29, "Starvation damage: 1"},
      {"NOFOODDAMAGE 50 of 30 deals 15", 1, 0, 50, 30, 1, 0, 15, "Starvation damage: 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->foodPeriod = c.period;
    game->foodCounter = 0;
    SetFoodPeriodForMap(game);
    game->noFoodDamage = c.starvation;
    Stack(kRations)->quantity = c.rations;
    Body()->def->hpMax = c.maxHP;
    Body()->hp = static_cast<int16_t>(c.maxHP);
    const std::string printed = Run([&] {
      for (int turn = 0; turn < c.turns; ++turn) UpdateFood(game);
    });
    EXPECT_EQ(Stack(kRations)->quantity, c.expectedRations);
    EXPECT_EQ(Body()->hp, c.expectedHP);
    EXPECT_EQ(printed, c.message ? std::string(c.message) + "\n" : "");
  }
}

TEST_F(WorldUpkeepTest, AnEmptyFirstFoodStackDoesNotStarveACharacterWhoCarriesOther) {
  Stack(kRations)->quantity = 0;
  auto* potion = static_cast<CGItemDef*>(game->itemDefs->Get(kPotion));
  ASSERT_NE(potion, nullptr);
  potion->head.type = kItemTypeFood;  // a second food, held
  ASSERT_EQ(Stack(kPotion)->quantity, 1);
  const int hp = Body()->hp;
  const std::string printed = Run([&] { EXPECT_EQ(EatFood(game, game->activeChar), 1); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(Stack(kPotion)->quantity, 0);
  EXPECT_EQ(Body()->hp, hp);
}

// The wind changes at most every second turn: one chance draw of 25 in 100,
// then the calm draw against WINDCALM and, when not calm, the direction.
TEST_F(WorldUpkeepTest, TheWindDrawsInItsOrderFromTheProgramsGenerator) {
  for (uint8_t calm : {0, 20, 100}) {
    for (uint32_t seed = 1; seed <= 120; ++seed) {
      SCOPED_TRACE(testing::Message() << "calm " << int(calm) << ", seed " << seed);
      SeedRandomWith(seed);
      uint8_t expected = 3;
      if (RandomInt(1, 100) <= 25) expected = RandomInt(1, 100) <= calm ? 5 : static_cast<uint8_t>(RandomInt(1, 4));
      const int nextDraw = NextRandom();

      game->windCalm = calm;
      game->currentWind = 3;
      game->windCountdown = 0;
      SeedRandomWith(seed);
      UpdateWind(game);
      EXPECT_EQ(game->currentWind, expected);
      EXPECT_EQ(game->windCountdown, 1);
      UpdateWind(game);  // the turn after a change draws nothing
      EXPECT_EQ(game->windCountdown, 0);
      EXPECT_EQ(NextRandom(), nextDraw);
    }
  }
}

TEST_F(WorldUpkeepTest, PoisonBitesAtItsIntervalAndNamesTheVictim) {
  CGCreature* wolf = Wolf();
  ASSERT_NE(wolf, nullptr);
  // The demo's POISONRATE 2 1 with its move time of 25: every 50 turns.
  ASSERT_EQ(game->poisonRatesOnMap[kPoisonCreatureRate], 50);
  wolf->poisoned = kVenom;
  wolf->poison = 48;
  wolf->hp = 20;
  std::string printed = Run([&] { UpdatePoisonSleep(game, wolf); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(wolf->poison, 49);
  printed = Run([&] { UpdatePoisonSleep(game, wolf); });
  EXPECT_EQ(wolf->poison, 0);
  const int damage = 20 - wolf->hp;
  EXPECT_GE(damage, 1);
  EXPECT_LE(damage, 2);
  EXPECT_EQ(printed, "Wolf takes poison damage: " + std::to_string(damage) + "\n");

  // The character without a party, with poison every turn.
  game->poisonDurationRate = 0;
  Body()->poisoned = kVenom;
  const int hp = Body()->hp;
  printed = Run([&] { DoPCConditionTurn(game); });
  EXPECT_EQ(printed, "Poison damage: " + std::to_string(hp - Body()->hp) + "\n");
}

// A poison whose dice fall below 0 (a negative bonus in the data) does no
// damage: taken off, it would heal past the maximum.
TEST_F(WorldUpkeepTest, PoisonOfDiceBelowZeroHealsNothing) {
  CGCreature* wolf = Wolf();
  ASSERT_NE(wolf, nullptr);
  CGCreaturePower* venom = GetEffectPower(game, kVenom);
  ASSERT_NE(venom, nullptr);
  venom->damage[2] = -100;
  wolf->poisoned = kVenom;
  wolf->poison = 49;
  wolf->hp = 5;
  const std::string printed = Run([&] { UpdatePoisonSleep(game, wolf); });
  EXPECT_EQ(wolf->hp, 5);
  EXPECT_EQ(printed, "Wolf takes poison damage: 0\n");
}

TEST_F(WorldUpkeepTest, ParalysisCountsDownAndASleepingCreatureIsNamed) {
  CGCreature* wolf = Wolf();
  ASSERT_NE(wolf, nullptr);
  wolf->armsParalysed = 2;
  wolf->legsParalysed = 1;
  wolf->asleep = kVenom;
  wolf->sleep[0] = 64;  // at the limit: it wakes without a save
  const std::string printed = Run([&] { UpdatePoisonSleep(game, wolf); });
  EXPECT_EQ(printed, "Wolf is asleep!\nWolf wakes up!\n");
  EXPECT_EQ(wolf->armsParalysed, 1);
  EXPECT_EQ(wolf->legsParalysed, 0);
  EXPECT_EQ(wolf->asleep, 0);
  // The body sleeps only while the character's sleep counts.
  Body()->asleep = kVenom;
  Body()->sleep[0] = 64;
  EXPECT_EQ(Run([&] { DoPCConditionTurn(game); }), "");
  EXPECT_EQ(Body()->asleep, kVenom);
}

}  // namespace
