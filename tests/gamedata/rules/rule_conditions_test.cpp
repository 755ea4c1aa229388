/*
 * Checks rule helpers that answer a question about a creature, an effect, a character or a script
 * line. Most tests are tables of inputs and expected answers, built on plain records filled in by
 * hand, so a new rule is usually one more row. The effect lookups share a fixture that holds a
 * table of effects, because a multi effect names its members by their number in that table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/tables/classes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/tables/effects.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/objects/word_lists.h"

namespace {

// Runs the body once between start and stop of the capture. Google Test allows one stdout capture
// at a time, so a body must not start another.
template <class Body>
std::string Printed(Body&& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// One creature, optionally with its character, and the whole text expected for it.
struct ConditionCase {
  const char* name;
  int16_t hp;
  uint8_t delay, arms, legs;
  int16_t asleep, poisoned;
  int body;           // the definition is a character's body
  int withPC;         // a character is given
  int negativeMod;    // it has a penalty modifier
  int waiting;
  const char* printed;
};

// A word carries a blank on both sides, so two in a row stand two blanks apart, while DELAYED also
// ends its line. With 0 hit points DEAD is printed alone, whatever else is set, and GOOD appears
// when there is nothing to report. A character's body has its own words for paralysed arms and
// legs.
TEST(PrintCondition, WordsInOrder) {
  const ConditionCase cases[] = {
      {"healthy", 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, " GOOD\n"},
      {"dead", 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, " DEAD \n"},
      {"delayed and poisoned", 5, 2, 0, 0, 0, 3, 0, 0, 0, 0, " DELAYED \n POISONED \n"},
      {"creature held", 5, 0, 1, 1, 2, 0, 0, 0, 0, 0, " ATTACKS IMMOBILIZED  MOVEMENT IMMOBILIZED  ASLEEP \n"},
      {"body held", 5, 0, 1, 1, 0, 0, 1, 0, 0, 0, " ARMS PARALYZED  LEGS PARALYZED \n"},
      {"character with a penalty", 5, 0, 0, 0, 0, 0, 1, 1, 1, 0, " MOD- \n"},
      {"character without one", 5, 0, 0, 0, 0, 0, 1, 1, 0, 0, " GOOD\n"},
      {"waiting character", 5, 0, 0, 0, 0, 1, 1, 1, 1, 1, " POISONED  MOD-  WAITING \n"},
      {"only waiting", 5, 0, 0, 0, 0, 0, 1, 1, 0, 1, " WAITING \n"},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGCreatureDef def;
    def.aiMode = c.body ? ai_mode::kBody : 3;
    CGCreature creature;
    creature.def = &def;
    creature.hp = c.hp;
    creature.delay = c.delay;
    creature.armsParalysed = c.arms;
    creature.legsParalysed = c.legs;
    creature.asleep = c.asleep;
    creature.poisoned = c.poisoned;
    CGPC pc;
    pc.pointMods = new CPointCounterModList;
    // Every character has this bonus of 3, so the row without a penalty shows that a positive
    // modifier does not print MOD-.
    EXPECT_EQ(pc.pointMods->Set(kModTargetAB, 1, 3, 1), PointModSet::kAdded);
    if (c.negativeMod) {
      EXPECT_EQ(pc.pointMods->Set(kModTargetAC, 2, -2, 1), PointModSet::kAdded);
    }
    if (c.waiting) pc.pcFlags |= kPCWaiting;
    EXPECT_EQ(Printed([&] { PrintCondition(&creature, c.withPC ? &pc : nullptr); }), c.printed);
  }
}

TEST(IsRetreatState, RetreatFledAndCornered) {
  CGCreature creature;
  // The modes around 6, 10 and 11 are tried too, so a range test in place of the three separate
  // values would fail.
  for (int mode = 0; mode <= 13; ++mode) {
    creature.aiMode = static_cast<uint8_t>(mode);
    EXPECT_EQ(IsRetreatState(&creature), mode == 6 || mode == 10 || mode == 11) << mode;
  }
  EXPECT_EQ(IsRetreatState(nullptr), 0);
}

// Holds the effect table that the lookups search. The table stores untyped pointers, so the
// effects are cast back to their type before they are deleted.
class EffectByGIDTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(effects_.Init(10), 1); }
  void TearDown() override {
    for (int i = 1; i <= effects_.GetSize(); ++i) delete static_cast<CGEffect*>(effects_.GetAt(i - 1));
  }
  CGEffect* Add(int id, uint16_t type) {
    auto* effect = new CGEffect;
    effect->type = type;
    effects_.Set(id, effect);
    return effect;
  }
  // Members are effect numbers, not pointers, so they have to match the numbers given to Add. No
  // members gives a list without an array, which the lookup refuses.
  CGEffect* AddMulti(int id, std::vector<uint16_t> members) {
    CGEffect* effect = Add(id, kEffectMulti);
    auto* list = new CWORDList;
    list->Init(static_cast<int>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) list->GetValues()[i] = members[i];
    effect->reference = list;
    return effect;
  }
  CVPList effects_;
};

// An effect's own type is compared first, so a multi effect asked for kEffectMulti returns itself.
// After that the first fitting member wins: door, not door2. Finding nothing, or being given no
// effect, still returns 1, with a null result.
TEST_F(EffectByGIDTest, FindsTheEffectOrAMultiMember) {
  CGEffect* power = Add(1, kEffectPower);
  CGEffect* door = Add(2, kEffectLockedDoor);
  CGEffect* door2 = Add(3, kEffectLockedDoor);
  CGEffect* multi = AddMulti(4, {1, 2, 3});
  CGEffect* found = power;
  struct Case {
    CGEffect* effect;
    uint16_t type;
    CGEffect* expected;
  } cases[] = {
      {door, kEffectLockedDoor, door}, {multi, kEffectLockedDoor, door}, {multi, kEffectPower, power},
      {multi, kEffectGet, nullptr},    {multi, kEffectMulti, multi},     {door2, kEffectPower, nullptr},
      {nullptr, kEffectPower, nullptr},
  };
  for (const Case& c : cases) {
    // Starts from a real effect, so an expected null must have been written by the call.
    found = power;
    EXPECT_EQ(GetEffectByGID(&found, c.effect, c.type, &effects_), 1);
    EXPECT_EQ(found, c.expected) << "type " << c.type;
  }
}

// A broken multi effect returns 0, unlike a plain miss, and still clears the result.
TEST_F(EffectByGIDTest, BrokenMultiEffectsAndMissingOut) {
  CGEffect* noList = Add(5, kEffectMulti);
  CGEffect* emptyList = AddMulti(6, {});
  CGEffect* found = noList;
  EXPECT_EQ(Printed([&] { EXPECT_EQ(GetEffectByGID(&found, noList, kEffectPower, &effects_), 0); }),
            "ERROR (GetEffectByGID): MULTI effect missing list\n");
  EXPECT_EQ(found, nullptr);
  found = noList;
  EXPECT_EQ(Printed([&] { EXPECT_EQ(GetEffectByGID(&found, emptyList, kEffectPower, &effects_), 0); }),
            "ERROR (GetEffectByGID): MULTI effect missing list array\n");
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(Printed([&] { EXPECT_EQ(GetEffectByGID(nullptr, noList, kEffectPower, &effects_), 0); }),
            "ERROR (GetEffectByGID): Missing param(s)\n");
}

// Spell attribute 1 takes intelligence and 2 wisdom; others give 0. Half of 15 is cut to 7, and a
// percent of 0 means the whole value, not nothing.
TEST(GetPercentOfAttrib, BySpellAttribute) {
  CGClassDef classDef;
  CGPC pc;
  pc.classDef = &classDef;
  pc.attributes[kAttrIntelligence] = 15;
  pc.attributes[kAttrWisdom] = 9;
  struct Case {
    uint8_t attribute, percent;
    int value;
  } cases[] = {{1, 50, 7}, {1, 0, 15}, {2, 50, 4}, {2, 200, 18}, {0, 50, 0}, {3, 50, 0}};
  for (const Case& c : cases) {
    classDef.spellAttribute = c.attribute;
    EXPECT_EQ(GetPercentOfAttrib(&pc, c.percent), c.value) << int(c.attribute) << " " << int(c.percent);
  }
  pc.classDef = nullptr;
  EXPECT_EQ(GetPercentOfAttrib(&pc, 50), 0);
}

// The index ends on the last argument before the next option, so that a loop's own increment lands
// on the option: from -A at 1 it stops at 3, as -B is at 4. The end is exclusive, so 1 with end 3
// stops at 2.
TEST(SkipToNextOption, StopsBeforeTheNextOption) {
  CScriptLine line;
  const char* args[] = {"Cmd", "-A", "1", "2", "-B", "3"};
  ASSERT_EQ(line.InitArgs(6), 1);
  for (int i = 0; i < 6; ++i) line.SetArg(i, args[i]);
  struct Case {
    int start, end, index;
  } cases[] = {{1, 6, 3}, {4, 6, 5}, {0, 6, 0}, {2, 3, 2}, {5, 6, 5}, {1, 3, 2}};
  for (const Case& c : cases) {
    int index = c.start;
    SkipToNextOption(&line, c.end, &index);
    EXPECT_EQ(index, c.index) << c.start << " to " << c.end;
  }
  SkipToNextOption(&line, 6, nullptr);  // without an index nothing happens
}

}  // namespace
