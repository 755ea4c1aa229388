// The combat balance's numbers: the hit chance's clamp, the average damage,
// and the fight of averages, which ends even when neither side can hurt.
#include "tools/cheat/cheat_objects.h"

#include <gtest/gtest.h>

#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"

namespace {

struct Fighter {
  CGCreatureDef def;
  CGCreature body;
  Fighter(int ac, int attackBonus, int count = 0, int sides = 0, int bonus = 0) {
    def.ac = static_cast<int16_t>(ac);
    def.attackBonus = static_cast<int16_t>(attackBonus);
    def.damageCount = static_cast<uint16_t>(count);
    def.damageSides = static_cast<uint16_t>(sides);
    def.damageBonus = static_cast<int16_t>(bonus);
    body.def = &def;
  }
  ~Fighter() { body.def = nullptr; }
};

TEST(CombatBalanceTest, HitChanceIsClampedToOneToNinetyNine) {
  struct Row {
    int defenderAC, attackBonus, chance;
  };
  // The defender's AC less the attacker's bonus, held within 2 to 100.
  const Row rows[] = {{10, 3, 94}, {1, 5, 99}, {50, 0, 51}, {60, 60, 99}, {150, 0, 1}, {102, 2, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.defenderAC << " " << row.attackBonus);
    Fighter attacker(0, row.attackBonus), defender(row.defenderAC, 0);
    EXPECT_EQ(CalcHitChance(&attacker.body, &defender.body), row.chance);
  }
}

TEST(CombatBalanceTest, AverageDamageIsHitChanceTimesTheDiceAverage) {
  // 2d6+1: 1 + 2 x 3 = 7 at 99 percent; 1d1: halving gives 0, counted as 1.
  Fighter strong(0, 0, 2, 6, 1), weak(0, 0, 1, 1, 0), target(0, 0);
  EXPECT_DOUBLE_EQ(CalcAverageDamage(&strong.body, &target.body), 7 * 0.99);
  EXPECT_DOUBLE_EQ(CalcAverageDamage(&weak.body, &target.body), 0.99);
  Fighter negative(0, 0, 1, 4, -10);
  EXPECT_DOUBLE_EQ(CalcAverageDamage(&negative.body, &target.body), 0.0);
}

TEST(CombatBalanceTest, TheFightOfAveragesAlwaysEnds) {
  struct Row {
    int firstHP, secondHP;
    double firstDamage, secondDamage;
    int rounds, firstAfter, secondAfter;
  };
  const Row rows[] = {
      {10, 10, 3.0, 2.0, 4, 2, -1},   // the second side falls in round 4 (-2 + 0.5 cut)
      {5, 30, 1.0, 5.0, 1, 0, 30},     // the first side falls before it strikes
      {10, 10, 0.0, 0.0, 0, 10, 10},   // neither can hurt: no round is fought
      {10, 10, 0.0, 1.0, 10, 0, 10},   // only the second hurts
      {10, 10, 2.5, 0.0, 4, 10, 0},    // only the first hurts
      {30000, 30000, 1e-9, 1e-9, kMaxAverageCombatRounds, 30000, 30000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.firstHP << " " << row.firstDamage << " " << row.secondDamage);
    const CAverageCombat fight = SimulateAverageCombat(row.firstHP, row.secondHP, row.firstDamage, row.secondDamage);
    EXPECT_EQ(fight.rounds, row.rounds);
    EXPECT_EQ(fight.firstHP, row.firstAfter);
    EXPECT_EQ(fight.secondHP, row.secondAfter);
  }
}

}  // namespace
