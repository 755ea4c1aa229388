#include "gamedata/rules/dice.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/utilities/utilities.h"

namespace {

// The draws the rules must make, taken from the same seed.
std::vector<int> Draws(uint32_t seed, int count, int min, int max) {
  SeedRandomWith(seed);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(RandomInt(min, max));
  return draws;
}

TEST(DiceRollTest, AddsOneDrawPerDieToTheBonus) {
  std::vector<int> draws = Draws(77, 4, 1, 6);
  SeedRandomWith(77);
  EXPECT_EQ(DiceRoll(3, 6, 10), 10 + draws[0] + draws[1] + draws[2]);
  // Exactly three draws were taken: the next one is the fourth.
  EXPECT_EQ(RandomInt(1, 6), draws[3]);
}

TEST(DiceRollTest, NoDiceGiveTheBonusWithoutDrawing) {
  std::vector<int> draws = Draws(5, 1, 1, 100);
  SeedRandomWith(5);
  EXPECT_EQ(DiceRoll(0, 0, 4), 4);
  EXPECT_EQ(DiceRoll(-2, 6, -1), -1);
  EXPECT_EQ(RandomInt(1, 100), draws[0]);
}

TEST(DiceRollTest, RefusedRollsPrintAndGiveZero) {
  struct Case {
    int count, sides, bonus;
    const char* message;
  } cases[] = {
      {51, 6, 0, "ERROR (DiceRoll): Amount 51 > max of 50\n"},
      {2, 0, 1, "ERROR (DiceRoll): Type 0 > min of 1 when amount < 1\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(DiceRoll(c.count, c.sides, c.bonus), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message);
  }
  SeedRandomWith(9);
  int sum = 0;
  for (int i = 0; i < 50; ++i) sum += RandomInt(1, 2);
  SeedRandomWith(9);
  EXPECT_EQ(DiceRoll(50, 2, 0), sum);  // 50 dice are allowed
}

TEST(DiceRollTest, ATotalBeyondIntIsHeldAtItsLimit) {
  SeedRandomWith(5);
  EXPECT_EQ(DiceRoll(3, 6, INT_MAX - 1), INT_MAX);  // a treasure amount from data near the limit
  EXPECT_EQ(DiceRoll(0, 0, INT_MAX), INT_MAX);
}

TEST(PercentCheckTest, ChanceAgainstOneDrawOfOneToHundred) {
  std::vector<int> draws = Draws(1234, 40, 1, 100);
  SeedRandomWith(1234);
  for (int i = 0; i < 40; ++i) {
    int chance = (i * 37) % 101;
    EXPECT_EQ(PercentCheck(chance), chance >= draws[i] ? 1 : 0) << i;
  }
  SeedRandomWith(1);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(PercentCheck(100), 1);
    EXPECT_EQ(PercentCheck(0), 0);
  }
}

// The exact percentage truncated, never a point short of it (90% of 20 is
// 18, 100% of 5 is 5), at least 1, held to int.
TEST(PercentOfTest, IsTheExactPercentageTruncated) {
  struct Case {
    unsigned short percent;
    int value;
    int expected;
  } cases[] = {
      {100, 5, 5},   {90, 20, 18},  {50, 10, 5},   {20, 3, 1},     {1, 10, 1},
      {0, 50, 1},    {200, 1000, 2000}, {33, 300, 99}, {99, 199, 197}, {100, -5, 1},
      {65535, 100000, 65535000}, {65535, 2147483647, 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentOf(c.percent, c.value), c.expected) << c.percent << "% of " << c.value;
}

}  // namespace
