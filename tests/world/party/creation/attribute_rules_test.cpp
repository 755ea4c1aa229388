// The active character's attribute rules: what a roll's skill bonus spends,
// how one attribute change carries into the base and body values, and the
// full recalculation from race, class and level.
#include "world/party/creation/attribute_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"

namespace {

// A game whose active character has every attribute at 10 and base and body
// combat values that differ (as equipment makes them differ).
class AttributeRulesTest : public ::testing::Test {
 protected:
  // A fatal assertion inside a helper returns from that helper alone. The wrapper makes a failed
  // MakeCharacter stop SetUp as well.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeCharacter()); }

  // A new active character in place of the last (which the game would free).
  void MakeCharacter() {
    // On the first call this is null and the delete does nothing. On later calls it frees the last
    // character, so pc and def dangle until they are set again below.
    delete game.activeChar;
    pc = new CGPC;
    game.activeChar = pc;
    // Must succeed before the lines below, which write through the body and its definition.
    ASSERT_EQ(pc->InitNew(0), 1);
    for (int16_t& value : pc->attributes) value = 10;
    // The base values 5, 3 and 2 differ from the body's 7, 4 and 3. A rule that copied one side
    // over the other, instead of adding the same change to both, would give a wrong number.
    pc->baseCombat[kPCCombatAC] = 5;
    pc->baseCombat[kPCCombatAttackBonus] = 3;
    pc->baseCombat[kPCCombatDamageBonus] = 2;
    def = pc->body->def;
    def->ac = 7;
    def->attackBonus = 4;
    def->damageBonus = 3;
    def->saves[0] = 10;  // REF
    def->saves[1] = 20;  // FORT
    def->saves[2] = 30;  // WILL
    game.ccWeightMult = 2;
  }

  CGame game;
  // Borrowed: game holds the character, so a test that sets game.activeChar to null has to put pc
  // back before it ends.
  CGPC* pc = nullptr;  // the game's
  CGCreatureDef* def = nullptr;
};

// ---- GetSkillBonus ------------------------------------------------------------------

struct SkillCase {
  const char* name;
  uint8_t kind;
  int bonus;
  // The morale left of the 40 that the test gives before the roll.
  int moraleLeft;
  int abPointsLeft;   // the AB modifier's points after the roll
  int allPointsLeft;  // the ALL modifier's
};

TEST_F(AttributeRulesTest, SkillBonusSpendsMoraleAndModifiersOfTheKind) {
  // Morale 40 spends 4 a roll (10 percent, at most 5); the AB modifier gives
  // 2 of its 5, the ALL modifier 1 of its 3 on every kind but AC.
  const SkillCase cases[] = {
      {"AC spends no morale and takes no ALL points", kModTargetAC, 0, 40, 5, 3},
      {"AB", kModTargetAB, 4 + 2 + 1, 36, 3, 2},
      {"FORT", kModTargetFort, 4 + 1, 36, 5, 2},
      {"no kind (a trap roll) takes ALL points too", 0, 4 + 1, 36, 5, 2},
  };
  // A roll spends morale and modifier points, so the loop sets both afresh before the next case.
  for (const SkillCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc->moraleTotal = 40;
    delete pc->pointMods;
    pc->pointMods = new CPointCounterModList;
    // The last two arguments are the points held and the most that one roll takes: 5 and 2 here,
    // so one AB roll leaves 3.
    ASSERT_EQ(pc->pointMods->Set(kModTargetAB, 1, 5, 2), PointModSet::kAdded);
    ASSERT_EQ(pc->pointMods->Set(kModTargetAll, 2, 3, 1), PointModSet::kAdded);
    EXPECT_EQ(GetSkillBonus(&game, c.kind), c.bonus);
    EXPECT_EQ(pc->moraleTotal, c.moraleLeft);
    // The list is expected in the order of the Set calls: the AB modifier at the head, the ALL
    // modifier after it.
    const CPointCounterMod* ab = pc->pointMods->GetHead();
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->points, c.abPointsLeft);
    ASSERT_NE(ab->next, nullptr);
    EXPECT_EQ(ab->next->points, c.allPointsLeft);
  }
}

// The third argument names the character who rolls. The active character's morale of 40 must come
// through untouched.
TEST_F(AttributeRulesTest, SkillBonusOfAnotherCharacterSpendsOnlyItsOwn) {
  pc->moraleTotal = 40;
  CGPC other;
  ASSERT_EQ(other.InitNew(0), 1);
  other.moraleTotal = 20;  // 2 a roll
  EXPECT_EQ(GetSkillBonus(&game, kModTargetWill, &other), 2);
  EXPECT_EQ(other.moraleTotal, 18);
  EXPECT_EQ(pc->moraleTotal, 40);
  // Spent modifiers go: a modifier of 1 point gives it once.
  other.pointMods = new CPointCounterModList;
  // One point held with up to 5 a roll: the roll gives what is left, 1, and the emptied modifier
  // leaves the list.
  ASSERT_EQ(other.pointMods->Set(kModTargetRef, 1, 1, 5), PointModSet::kAdded);
  // With no morale the bonus comes from the modifier alone.
  other.moraleTotal = 0;
  EXPECT_EQ(GetSkillBonus(&game, kModTargetRef, &other), 1);
  EXPECT_EQ(other.pointMods->GetHead(), nullptr);
  EXPECT_EQ(GetSkillBonus(&game, kModTargetRef, &other), 0);
  game.activeChar = nullptr;
  EXPECT_EQ(GetSkillBonus(&game, kModTargetAB), 0);
  // Put back so that the game frees the character when the fixture goes.
  game.activeChar = pc;
}

// ---- AdjustAttrib -------------------------------------------------------------------

struct AdjustCase {
  const char* name;
  int attribute;
  int16_t start;
  int16_t change;
  float abMult, ddbMult;
  // The return value alone does not tell whether anything changed: in the two error cases it is 0,
  // yet the attribute keeps its new value.
  int result;
  int16_t attribute_after;
  // Differences from the starting values, since the base and the body start from different
  // numbers.
  int acDelta, abDelta, ddbDelta;  // in the character and in its body alike
  int refDelta, fortDelta, willDelta;
  const char* message;  // printed, "" for none
};

TEST_F(AttributeRulesTest, OneAttributeCarriesIntoWhatDerivesFromIt) {
  // AB follows DEX and DDB follows STR, by the difference of the two truncated products. DEX 13 to
  // 14 at 0.5 goes from 6 to 7, so AB gains 1; 14 to 15 stays at 7 and gains nothing. STR 3 to 1
  // at 1.5 goes from 4 to 1, so DDB loses 3. Saves move by the attribute's own change, with no
  // factor.
  const AdjustCase cases[] = {
      {"STR lowered below 1 stops at 1", 0, 3, -5, 1.0f, 1.5f, 1, 1, 0, 0, 1 - 4, 0, 0, 0, ""},
      {"DEX 13 to 14 at half AB", 1, 13, 1, 0.5f, 1.0f, 1, 14, 0, 1, 0, 1, 0, 0, ""},
      {"DEX 14 to 15 at half AB", 1, 14, 1, 0.5f, 1.0f, 1, 15, 0, 0, 0, 1, 0, 0, ""},
      {"CON raised", 2, 10, 2, 1.0f, 1.0f, 1, 12, 2, 0, 0, 0, 2, 0, ""},
      {"INT changes no combat value", 3, 10, 4, 1.0f, 1.0f, 1, 14, 0, 0, 0, 0, 0, 0, ""},
      {"WIS lowered", 4, 10, -3, 1.0f, 1.0f, 1, 7, 0, 0, 0, 0, 0, -3, ""},
      {"CHA changes nothing else", 5, 10, 1, 1.0f, 1.0f, 1, 11, 0, 0, 0, 0, 0, 0, ""},
      {"a raise that would lower DDB", 0, 10, 1, 1.0f, -1.0f, 0, 11, 0, 0, 0, 0, 0, 0,
       "ERROR (AdjustAttrib STR): Invalid DDB increase -1\n"},
      {"a lowering that would raise AB; REF still follows", 1, 10, -1, -1.0f, 1.0f, 0, 9, 0, 0, 0, -1, 0, 0,
       "ERROR (AdjustAttrib DEX): Invalid AB decrease 1\n"},
      {"STR raised at the top stays at the top", 0, 32767, 5, 1.0f, 1.0f, 1, 32767, 0, 0, 0, 0, 0, 0, ""},
      {"a WILL save lowered past 0 stops at 0", 4, 40, -39, 1.0f, 1.0f, 1, 1, 0, 0, 0, 0, 0, -30, ""},
  };
  for (const AdjustCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new character for the case, because changes add up and an error case leaves some of them
    // applied.
    ASSERT_NO_FATAL_FAILURE(MakeCharacter());
    // Written directly, so the combat values and saves do not follow the start value. What the
    // checks below measure is the effect of the change alone.
    pc->attributes[c.attribute] = c.start;
    game.ccABMult = c.abMult;
    game.ccDDBMult = c.ddbMult;
    // Neither 0 nor 1, so a result that was not assigned cannot pass for either.
    int result = -1;
    std::string printed = CaptureOutput([&] { result = AdjustAttrib(&game, c.attribute, c.change); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(printed, c.message);
    EXPECT_EQ(pc->attributes[c.attribute], c.attribute_after);
    EXPECT_EQ(pc->baseCombat[kPCCombatAC], 5 + c.acDelta);
    EXPECT_EQ(def->ac, 7 + c.acDelta);
    EXPECT_EQ(pc->baseCombat[kPCCombatAttackBonus], 3 + c.abDelta);
    EXPECT_EQ(def->attackBonus, 4 + c.abDelta);
    EXPECT_EQ(pc->baseCombat[kPCCombatDamageBonus], 2 + c.ddbDelta);
    EXPECT_EQ(def->damageBonus, 3 + c.ddbDelta);
    EXPECT_EQ(def->saves[0], 10 + c.refDelta);
    EXPECT_EQ(def->saves[1], 20 + c.fortDelta);
    EXPECT_EQ(def->saves[2], 30 + c.willDelta);
    EXPECT_EQ(pc->vehicleAC, -1);  // not in a vehicle: stays -1
    // The change must not spill into the other five attributes, which still hold their 10.
    for (int other = 0; other < 6; ++other) {
      if (other != c.attribute) {
        EXPECT_EQ(pc->attributes[other], 10);
      }
    }
  }
}

TEST_F(AttributeRulesTest, StrengthAndStaminaSetTheCarryingCapacity) {
  ASSERT_EQ(AdjustAttrib(&game, kAttrStrength, 5), 1);
  // Strength is 15 by now and stamina still 10: 25 x 2 x 1000 = 50000.
  EXPECT_EQ(pc->weightCapacity, (15u + 10u) * 2u * 1000u);
  ASSERT_EQ(AdjustAttrib(&game, kAttrStamina, -4), 1);
  // The strength of 15 from the first change still counts: 21 x 2 x 1000 = 42000.
  EXPECT_EQ(pc->weightCapacity, (15u + 6u) * 2u * 1000u);
  // A negative factor gives no capacity rather than a huge one.
  game.ccWeightMult = -3;
  ASSERT_EQ(AdjustAttrib(&game, kAttrStamina, 1), 1);
  EXPECT_EQ(pc->weightCapacity, 0u);
}

TEST_F(AttributeRulesTest, IntelligenceAndAgilitySetTheVehicleArmourClassInAVehicle) {
  // The vehicle refers to this local definition, so the vehicle has to be deleted before the test
  // returns.
  CGVehicleDef boat;
  boat.ac = 4;
  pc->vehicle = new CGVehicle;
  ASSERT_EQ(pc->vehicle->SetDef(1, &boat), 1);
  // Replaces the -1 that stands for being in no vehicle.
  pc->vehicleAC = 0;
  game.pcAttribMod = 2;
  ASSERT_EQ(AdjustAttrib(&game, kAttrIntelligence, 4), 1);
  // The mean of intelligence and agility, plus the vehicle's own 4 and the modifier 2: 12 + 4 + 2
  // = 18.
  EXPECT_EQ(pc->vehicleAC, (14 + 10) / 2 + 4 + 2);
  ASSERT_EQ(AdjustAttrib(&game, kAttrAgility, -3), 1);
  // The mean is a whole-number division: 21 / 2 gives 10, so the total is 16.
  EXPECT_EQ(pc->vehicleAC, (14 + 7) / 2 + 4 + 2);
  ASSERT_EQ(AdjustAttrib(&game, kAttrWisdom, 5), 1);  // not a VAC attribute
  EXPECT_EQ(pc->vehicleAC, (14 + 7) / 2 + 4 + 2);
  delete pc->vehicle;  // before the definition it refers to
  // Cleared so that the character is not left with a pointer to the deleted vehicle.
  pc->vehicle = nullptr;
}

TEST_F(AttributeRulesTest, AnUnknownAttributeIsRefused) {
  // The values just outside the valid range of 0 to 5.
  for (int attribute : {-1, 6}) {
    int result = -1;
    std::string printed = CaptureOutput([&] { result = AdjustAttrib(&game, attribute, 1); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(printed, "ERROR (AdjustAttrib): Invalid type " + std::to_string(attribute) + "\n");
  }
  game.activeChar = nullptr;
  EXPECT_EQ(AdjustAttrib(&game, kAttrStrength, 1), 0);
  game.activeChar = pc;
}

// ---- ResetAttribVals ----------------------------------------------------------------

class ResetAttribValsTest : public AttributeRulesTest {
 protected:
  void SetUp() override {
    AttributeRulesTest::SetUp();
    fighter = new CGClassDef;
    // The base values count once; the levelCombat values below count once per completed step of
    // levels.
    fighter->baseCombat.ac = 2;
    fighter->baseCombat.attackBonus = 1;
    fighter->baseCombat.damageBonus = 1;
    fighter->levelCombat.ac = 1;
    fighter->levelCombat.attackBonus = 2;
    fighter->levelCombat.damageBonus = 1;
    // Hit points have a level gain too, so the test can show that the recalculation leaves them
    // alone.
    fighter->levelCombat.hp = 8;
    // At level 7 a step of 3 gives 2 gains, a step of 2 gives 3, and a step of 0 means a gain at
    // every level, so 7.
    fighter->acStep = 3;
    fighter->abStep = 0;
    fighter->dbStep = 2;
    for (int i = 0; i < 3; ++i) {
      fighter->baseSaves[i] = static_cast<uint16_t>(i + 1);
      fighter->levelSaves[i] = 1;
    }
    // REF, FORT and WILL in that order: 7, 3 and 1 gains at level 7.
    fighter->saveSteps[0] = 0;
    fighter->saveSteps[1] = 2;
    fighter->saveSteps[2] = 5;
    // A race uses the same definition type as a class, but the expected sums take just its base
    // combat values.
    auto* dwarf = new CGClassDef;
    dwarf->baseCombat.ac = 1;
    dwarf->baseCombat.attackBonus = 1;
    dwarf->baseCombat.damageBonus = 2;
    game.races = new CVPIList;
    ASSERT_EQ(game.races->Init(4, 0), 1);
    // The id 3 matches the raceID set below; the missing-race case looks for id 2, which is not in
    // the list.
    ASSERT_EQ(game.races->Append(3, dwarf), 1);
    game.classes = new CVPIList;  // so that the game frees the class
    ASSERT_EQ(game.classes->Init(4, 0), 1);
    ASSERT_EQ(game.classes->Append(1, fighter), 1);

    pc->classDef = fighter;
    pc->raceID = 3;
    pc->level = 7;
    // In the order STR, DEX, CON, INT, WIS, CHA. The six values all differ, so a rule that reads
    // the wrong attribute gives a wrong total.
    const int16_t attributes[6] = {12, 14, 11, 9, 13, 8};
    for (int i = 0; i < 6; ++i) pc->attributes[i] = attributes[i];
    // An old base value that the recalculation replaces. The body's lead over it, 2 here and 1 for
    // AB, has to survive.
    pc->baseCombat[kPCCombatAC] = 10;
    def->ac = 12;  // two from equipment
    pc->baseCombat[kPCCombatAttackBonus] = 5;
    def->attackBonus = 6;
    pc->baseCombat[kPCCombatDamageBonus] = 4;
    def->damageBonus = 4;
    pc->baseCombat[kPCCombatDamageCount] = 1;
    def->damageCount = 1;
    def->hpMax = 30;
    pc->body->hp = 25;
    game.ccABMult = 0.5f;
    game.ccDDBMult = 1.0f;
    game.ccSaveMod = 1;
    game.ccWeightMult = 3;
  }
  CGClassDef* fighter = nullptr;  // the game's class list holds it
};

TEST_F(ResetAttribValsTest, RecomputesFromRaceClassLevelAndAttributes) {
  ASSERT_EQ(ResetAttribVals(&game), 1);
  // AC: race 1 + class 2 + CON 11, level 7 by steps of 3: + 2.
  EXPECT_EQ(pc->baseCombat[kPCCombatAC], 16);
  // The body moves by the change of the base value instead of being set to it, so the 2 points
  // from equipment stay: 12 + 6 = 18.
  EXPECT_EQ(def->ac, 12 + (16 - 10));
  // AB: DEX 14 x 0.5 + 1 + 1, every level 2: + 14.
  EXPECT_EQ(pc->baseCombat[kPCCombatAttackBonus], 23);
  EXPECT_EQ(def->attackBonus, 6 + (23 - 5));
  // DDB: STR 12 + 2 + 1, every second level 1: + 3.
  EXPECT_EQ(pc->baseCombat[kPCCombatDamageBonus], 18);
  EXPECT_EQ(def->damageBonus, 4 + (18 - 4));
  // Saves: class base + 1 + DEX, CON or WIS, plus 7, 3 and 1 level gains.
  EXPECT_EQ(def->saves[0], 1 + 1 + 14 + 7);
  // Saves are set outright: the 20 that the fixture put here does not enter the sum, which is 17.
  EXPECT_EQ(def->saves[1], 2 + 1 + 11 + 3);
  EXPECT_EQ(def->saves[2], 3 + 1 + 13 + 1);
  EXPECT_EQ(pc->weightCapacity, (12u + 11u) * 3u * 1000u);
  // Hit points and dice stay.
  EXPECT_EQ(def->hpMax, 30);
  EXPECT_EQ(pc->body->hp, 25);
  EXPECT_EQ(def->damageCount, 1);
  EXPECT_EQ(pc->vehicleAC, -1);
  // A second run changes nothing more.
  ASSERT_EQ(ResetAttribVals(&game), 1);
  // The base already holds 16, so the second difference is 0. Adding the whole base value on each
  // run would make the body's value grow.
  EXPECT_EQ(def->ac, 18);
  EXPECT_EQ(def->attackBonus, 24);
}

TEST_F(ResetAttribValsTest, EachMissingPieceIsNamed) {
  // Kept because one case clears pc->body, and the restore below needs the pointer.
  CGCreature* body = pc->body;
  struct MissingCase {
    const char* name;
    std::function<void()> remove;
    const char* message;
  };
  const MissingCase cases[] = {
      {"character", [&] { game.activeChar = nullptr; }, "ERROR (ResetAttribVals): Could not get PC object\n"},
      {"class", [&] { pc->classDef = nullptr; }, "ERROR (ResetAttribVals): Could not get PC class object\n"},
      {"race", [&] { pc->raceID = 2; }, "ERROR (ResetAttribVals): Could not get race object 2\n"},
      {"body", [&] { pc->body = nullptr; }, "ERROR (ResetAttribVals): Could not get PC creature object\n"},
      {"body definition", [&] { body->def = nullptr; },
       "ERROR (ResetAttribVals): Could not get PC creature definition object\n"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away one piece; the others are in place, so the message must name this one.
    c.remove();
    int result = -1;
    std::string printed = CaptureOutput([&] { result = ResetAttribVals(&game); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(printed, c.message);
    // Read through the fixture's own pointer, which stays good even when the body or its link to
    // the definition has been taken away.
    EXPECT_EQ(def->ac, 12);  // nothing changed
    EXPECT_EQ(def->saves[0], 10);
    // Puts back all the pieces, whichever was removed, so that the next case lacks just one.
    game.activeChar = pc;
    pc->classDef = fighter;
    pc->raceID = 3;
    pc->body = body;
    // Goes through the saved body pointer, since this case cut the link from the body to its
    // definition.
    body->def = def;
  }
}

// ---- AddLevelGain -------------------------------------------------------------------

TEST(AddLevelGainTest, GainsComeOncePerStepOfLevels) {
  struct GainCase {
    int value, level, step, gain, expected;
  };
  // The gain is added once per whole step reached: level 7 by steps of 3 gives 2 gains of 2, so 4.
  // A step of 0 counts every level and must not be divided by; a level of 0 or below adds nothing.
  // In the last case 65535 x 65535 = 4294836225 is past the largest int, so the result stops
  // there.
  const GainCase cases[] = {
      {0, 7, 3, 2, 4},    // levels 3 and 6
      {0, 7, 0, 2, 14},   // every level
      {5, 0, 3, 2, 5},    // no level yet
      {5, -4, 0, 2, 5},
      {1, 2, 3, 9, 1},    // the first step not reached
      {0, 65535, 1, 65535, 2147483647},  // held inside int
  };
  for (const GainCase& c : cases)
    EXPECT_EQ(AddLevelGain(c.value, c.level, c.step, c.gain), c.expected)
        << c.value << " " << c.level << " " << c.step << " " << c.gain;
}

}  // namespace
