/*
 * Runs CheckLevelUp on a player character and checks thresholds, stat gains, spell points and
 * messages, then checks the item type and spell lookups on a bare class definition. The fixture
 * supplies a level 1 character named Ann and a class with an experience base of 100; a test sets
 * the gains and the experience, then calls Check. CheckLevelUp changes the character in place, so
 * results add up from call to call within a test, and table rows must reset the fields they rely
 * on.
 */
#include "gamedata/tables/classes.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/character/character.h"
#include "gamedata/records_support.h"

namespace {

class LevelUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // InitNew has to succeed before body and its def are used; a failed assertion here keeps the
    // test body from running.
    ASSERT_EQ(pc_.InitNew(), 1);
    pc_.body->def->head.SetName("Ann");
    pc_.level = 1;
    class_.experienceBase = 100;
  }
  // The result does not say that a level was gained: 199 experience gives 1 with the level
  // unchanged, while an experience base of 0 gives 0. A nonzero named puts the character's name in
  // the message instead of "You".
  int Check(int named, std::string* output = nullptr) {
    int result = 0;
    std::string printed = CaptureOutput([&] { result = class_.CheckLevelUp(&pc_, named); });
    if (output) *output = printed;
    return result;
  }

  CGPC pc_;
  CGClassDef class_;
};

TEST_F(LevelUpTest, OneLevelPerCallAtTheThreshold) {
  // With level type 0, level 2 needs 100 x 2 = 200 experience; with type 1 it needs 600. At 1000
  // the first call stops at level 2 although level 3 is already earned, and the second call grants
  // it.
  const struct {
    uint8_t levelType;
    int experience;
    int levels[2];  // after one call, after a second
  } cases[] = {
      {0, 199, {1, 1}}, {0, 200, {2, 2}}, {0, 1000, {2, 3}}, {1, 599, {1, 1}}, {1, 600, {2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.experience);
    pc_.level = 1;
    pc_.experience = c.experience;
    class_.levelType = c.levelType;
    EXPECT_EQ(Check(1), 1);
    EXPECT_EQ(pc_.level, c.levels[0]);
    EXPECT_EQ(Check(1), 1);
    EXPECT_EQ(pc_.level, c.levels[1]);
  }
  class_.experienceBase = 0;
  pc_.experience = 100000;
  EXPECT_EQ(Check(1), 0);
  class_.experienceBase = 2000000000;  // a threshold beyond 32 bits is never reached
  pc_.level = 2000000000;
  pc_.experience = 2147483647;
  EXPECT_EQ(Check(1), 1);
  EXPECT_EQ(pc_.level, 2000000000);
}

TEST_F(LevelUpTest, GainsFollowTheirLevelSteps) {
  // In order: hit points, AC, attack bonus, damage count, damage sides, damage bonus. Over five
  // levels that makes 5 x 5 = 25 HP and 5 x 2 = 10 attack bonus, since a step of 0 applies at each
  // level. AC gains 3 x 1, the damage bonus 2 x 3 and the third save 3 x 4.
  class_.levelCombat = {5, 1, 2, 1, 1, 3};
  class_.acStep = 2;
  class_.abStep = 0;
  class_.dbStep = 3;
  class_.levelSaves[0] = 1;
  class_.levelSaves[2] = 4;
  class_.saveSteps[2] = 2;
  CGCreatureDef* body = pc_.body->def;
  body->hpMax = 10;
  pc_.body->hp = 7;
  pc_.experience = 1000000;
  // Levels 2 to 6: AC at 2, 4, 6; damage bonus at 3 and 6; the third save at 2, 4, 6.
  for (int call = 0; call < 5; ++call) Check(1);
  EXPECT_EQ(pc_.level, 6);
  EXPECT_EQ(body->hpMax, 35);
  // Current hit points grow by the same 25 as the maximum, from 7 to 32; levelling does not heal
  // to full.
  EXPECT_EQ(pc_.body->hp, 32);
  EXPECT_EQ(pc_.baseCombat[kPCCombatAC], 3);
  EXPECT_EQ(body->ac, 3);
  EXPECT_EQ(pc_.baseCombat[kPCCombatAttackBonus], 10);
  EXPECT_EQ(body->attackBonus, 10);
  EXPECT_EQ(pc_.baseCombat[kPCCombatDamageCount], 5);
  EXPECT_EQ(body->damageSides, 5);
  EXPECT_EQ(pc_.baseCombat[kPCCombatDamageBonus], 6);
  EXPECT_EQ(body->damageBonus, 6);
  EXPECT_EQ(body->saves[0], 5);
  EXPECT_EQ(body->saves[1], 0);
  EXPECT_EQ(body->saves[2], 12);
}

// A level's gains are added wide and held to each field: 40000 HP a level
// is 40000 on the unsigned maximum and the edge of the signed hit points,
// never a wrap to -25506; a save gain written -1 still takes one away.
TEST_F(LevelUpTest, GainsAreAddedWideAndHeldToTheirFields) {
  // 32757 + 10 lands exactly on the signed edge 32767, and 32758 goes one past it. The same 65535
  // means 65535 as an HP gain but -1 as a save gain.
  const struct {
    uint16_t hpGain, saveGain;
    uint16_t hpMaxBefore, saveBefore;
    int hpAfter, hpMaxAfter, saveAfter;
  } rows[] = {
      {40000, 0, 10, 5, 32767, 40010, 5},
      {32757, 0, 10, 5, 32767, 32767, 5},
      {32758, 0, 10, 5, 32767, 32768, 5},
      {65535, 0, 10, 5, 32767, 65535, 5},
      {0, 65535, 10, 5, 10, 10, 4},                   // -1 a level
      {0, 1, 10, 32767, 10, 10, 32767},               // the signed edge holds
      {0, 32768, 10, 0x8000, 10, 10, 0x8000},         // -32768 twice is still -32768
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hpGain);
    SCOPED_TRACE(row.saveGain);
    // The previous row left the character at level 2, where 200 experience would earn nothing.
    pc_.level = 1;
    pc_.experience = 200;
    class_.levelCombat.hp = row.hpGain;
    class_.levelSaves[0] = row.saveGain;
    CGCreatureDef* body = pc_.body->def;
    body->hpMax = row.hpMaxBefore;
    pc_.body->hp = 10;
    body->saves[0] = row.saveBefore;
    EXPECT_EQ(Check(1), 1);
    EXPECT_EQ(pc_.level, 2);
    EXPECT_EQ(pc_.body->hp, row.hpAfter);
    EXPECT_EQ(body->hpMax, row.hpMaxAfter);
    EXPECT_EQ(body->saves[0], row.saveAfter);
  }
}

TEST_F(LevelUpTest, SpellPointsFromTheSpellAttribute) {
  pc_.attributes[kAttrIntelligence] = 15;
  pc_.attributes[kAttrWisdom] = 9;
  pc_.spellPoints = 1;
  pc_.maxSpellPoints = 2;
  pc_.experience = 200;
  class_.spellAttribute = 1;
  Check(1);
  EXPECT_EQ(pc_.spellPoints, 16);  // percent 0 means 100
  EXPECT_EQ(pc_.maxSpellPoints, 17);
  // The attribute number also picks the percent: attribute 2 uses spellPercent[1]. The gain 9 x 50
  // / 100 is cut to 4, and 17 + 4 = 21.
  class_.spellAttribute = 2;
  class_.spellPercent[1] = 50;
  pc_.experience = 300;
  Check(1);
  EXPECT_EQ(pc_.maxSpellPoints, 21);  // 9 x 50 / 100
}

TEST_F(LevelUpTest, Messages) {
  pc_.experience = 200;
  std::string output;
  Check(1, &output);
  EXPECT_EQ(output, "Ann has reached level 2!\n");
  pc_.experience = 300;
  Check(0, &output);
  EXPECT_EQ(output, "You have reached level 3!\n");
  // The experience is still 300, so no level is gained and nothing is printed.
  Check(0, &output);
  EXPECT_EQ(output, "");
}

TEST(ClassDefTest, ItemTypesAndSpells) {
  CGClassDef def;
  // An empty item type list allows every type, while an empty spell list holds no spell.
  EXPECT_EQ(def.AllowsItemType(6), 1);
  EXPECT_EQ(def.HasSpell(3), 0);
  def.itemTypes.reset(new uint8_t[2]{6, 8});
  // The array does not carry its length, so the count must be set along with it.
  def.itemTypeCount = 2;
  def.spells.reset(new uint16_t[1]{3});
  def.spellCount = 1;
  EXPECT_EQ(def.AllowsItemType(8), 1);
  EXPECT_EQ(def.AllowsItemType(7), 0);
  EXPECT_EQ(def.HasSpell(3), 1);
  EXPECT_EQ(def.HasSpell(4), 0);
}

}  // namespace
