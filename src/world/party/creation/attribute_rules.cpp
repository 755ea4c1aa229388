/*
 * Keeps a character's combat values, saves, vehicle armour and carrying capacity in step with its
 * attributes. One route changes a single attribute: a rule table names the values that depend on
 * it, and each moves by the difference between its old and new result. The other route recomputes
 * everything from race, class, level and attributes. Combat values are written to the character
 * and, by the same difference, to its body's definition, so whatever else has been added to the
 * body's value survives. Results are clamped to the range of their field before they are stored.
 */
#include "world/party/creation/attribute_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"

// trunc(value x factor), kept inside int; a factor that is no number gives 0.
int TruncProduct(int value, float factor) {
  // Truncation goes toward zero: 7 x 0.5 gives 3 and -7 x 0.5 gives -3. An infinite product also
  // counts as no number.
  double product = static_cast<double>(value) * static_cast<double>(factor);
  if (!std::isfinite(product)) return 0;
  // The clamp has to come before the cast, since converting a double outside the range of int is
  // undefined.
  return static_cast<int>(std::clamp(std::trunc(product), double{INT32_MIN}, double{INT32_MAX}));
}

void RecalcCarryingCapacity(const CGame* game, CGPC* pc) {
  // The sum is widened before it is multiplied. With STR 10, CON 12 and a multiplier of 5 this is
  // 22 x 5 x 1000 = 110000; a negative product is stored as 0.
  int64_t capacity = int64_t{pc->attributes[kAttrStrength] + pc->attributes[kAttrStamina]} * game->ccWeightMult * 1000;
  pc->weightCapacity = static_cast<uint32_t>(std::clamp<int64_t>(capacity, 0, UINT32_MAX));
}

namespace {

// Saves are unsigned: a lowered save stops at 0 instead of turning huge.
uint16_t ClampSave(int64_t value) { return FitAmount<uint16_t>(std::clamp<int64_t>(value, 0, UINT16_MAX)); }

// Null when the character, its body or the body's definition is missing, so callers need one test
// for all three.
CGCreatureDef* BodyDef(const CGPC* pc) { return pc && pc->body ? pc->body->def : nullptr; }

// Only while the character is in a vehicle (VAC not negative); it stays in one.
void RecalcVehicleAC(const CGame* game, CGPC* pc) {
  if (pc->vehicleAC < 0 || !pc->vehicle || !pc->vehicle->def) return;
  // Integer division drops the half: INT 9 and DEX 6 give 15 / 2 = 7.
  int64_t ac = (pc->attributes[kAttrIntelligence] + pc->attributes[kAttrAgility]) / 2;
  ac += pc->vehicle->def->ac + game->pcAttribMod;
  // The floor of 0 matters because a negative value means "not in a vehicle" and would stop later
  // recalculations at the test above.
  pc->vehicleAC = FitAmount<int16_t>(std::clamp<int64_t>(ac, 0, INT16_MAX));
}

// ---- One attribute changed ------------------------------------------------------------

struct CAttributeChange {
  // Both values are those actually stored, after clamping, so the differences match what the
  // attribute really did.
  const CGame* game;
  int oldValue;
  int newValue;
};

// One value derived from an attribute: how far it moves, how it is applied,
// and what is printed when it would move against the request.
struct CDerivedValue {
  int (*delta)(const CAttributeChange&);
  // Takes the character and the body's definition, because combat values are kept in both and
  // saves only in the definition.
  void (*apply)(CGPC*, CGCreatureDef*, int delta);
  const char* increaseError;
  const char* decreaseError;
};

int Difference(const CAttributeChange& c) { return c.newValue - c.oldValue; }
// Each side is truncated before subtracting, so the steps add up to the full value. With a factor
// of 0.5, going from 3 to 4 gives 2 - 1 = 1, and from 4 to 5 gives 2 - 2 = 0.
int DamageBonusDelta(const CAttributeChange& c) {
  return TruncProduct(c.newValue, c.game->ccDDBMult) - TruncProduct(c.oldValue, c.game->ccDDBMult);
}
int AttackBonusDelta(const CAttributeChange& c) {
  return TruncProduct(c.newValue, c.game->ccABMult) - TruncProduct(c.oldValue, c.game->ccABMult);
}

// The index into baseCombat and the field of the definition must name the same combat value, or
// the two copies drift apart.
template <int Combat, int16_t CGCreatureDef::*Field>
void ApplyCombat(CGPC* pc, CGCreatureDef* def, int delta) {
  pc->baseCombat[Combat] = ClampShort(pc->baseCombat[Combat] + delta);
  def->*Field = ClampShort(def->*Field + delta);
}

template <int Save>
void ApplySave(CGPC*, CGCreatureDef* def, int delta) {
  // A save of 2 lowered by 5 would be -3 and is stored as 0.
  def->saves[Save] = ClampSave(def->saves[Save] + delta);
}

const CDerivedValue kStrengthValues[] = {
    {DamageBonusDelta, ApplyCombat<kPCCombatDamageBonus, &CGCreatureDef::damageBonus>,
     "ERROR (AdjustAttrib STR): Invalid DDB increase %d", "ERROR (AdjustAttrib STR): Invalid DDB decrease %d"},
};
// Rows are judged one by one in AdjustAttrib, so the attack bonus can be refused while the save
// still moves.
const CDerivedValue kAgilityValues[] = {
    {AttackBonusDelta, ApplyCombat<kPCCombatAttackBonus, &CGCreatureDef::attackBonus>,
     "ERROR (AdjustAttrib DEX): Invalid AB increase %d", "ERROR (AdjustAttrib DEX): Invalid AB decrease %d"},
    {Difference, ApplySave<kSaveSlotRef>, "ERROR (AdjustAttrib DEX): Invalid REF save increase %d",
     "ERROR (AdjustAttrib DEX): Invalid REF save decrease %d"},
};
const CDerivedValue kStaminaValues[] = {
    {Difference, ApplyCombat<kPCCombatAC, &CGCreatureDef::ac>, "ERROR (AdjustAttrib CON): Invalid AC increase %d",
     "ERROR (AdjustAttrib CON): Invalid AC decrease %d"},
    {Difference, ApplySave<kSaveSlotFort>, "ERROR (AdjustAttrib CON): Invalid FORT save increase %d",
     "ERROR (AdjustAttrib CON): Invalid FORT save decrease %d"},
};
const CDerivedValue kWisdomValues[] = {
    {Difference, ApplySave<kSaveSlotWill>, "ERROR (AdjustAttrib WIS): Invalid WILL save increase %d",
     "ERROR (AdjustAttrib WIS): Invalid WILL save decrease %d"},
};

// An attribute with no rows has an empty span; only its two flags then have an effect.
struct CAttributeRule {
  std::span<const CDerivedValue> values;
  uint8_t carryingCapacity;  // follows STR + CON
  uint8_t vehicleAC;         // follows INT + DEX
};

// In attribute order: STR, DEX, CON, INT, WIS, CHA.
const CAttributeRule kAttributeRules[6] = {
    {kStrengthValues, 1, 0}, {kAgilityValues, 0, 1}, {kStaminaValues, 1, 0},
    {{}, 0, 1},              {kWisdomValues, 0, 0},  {{}, 0, 0},
};

// ---- The full recalculation ------------------------------------------------------------

// Sets the character's base value and moves the body's value by as much.
void ResetCombat(CGPC* pc, int16_t* bodyValue, int combat, int64_t value) {
  // The body's value keeps its distance from the base: with base 4, body 6 and a new value of 5,
  // the body goes to 7.
  int16_t newValue = ClampShort(value);
  *bodyValue = ClampShort(int64_t{*bodyValue} + newValue - pc->baseCombat[combat]);
  // Must come last, since the line above still needs the old base value.
  pc->baseCombat[combat] = newValue;
}

}  // namespace

int GetSkillBonus(CGame* game, uint8_t skillKind, CGPC* pc) {
  if (!pc && game) pc = game->activeChar;
  if (!pc) return 0;
  int64_t bonus = 0;
  // Morale needs the game object; without one, a character passed in still gets its point
  // modifiers.
  if (game && skillKind != kModTargetAC) bonus += game->morale.Use(pc);
  if (pc->pointMods) bonus += pc->pointMods->Apply(skillKind);
  return ClampToInt32(bonus);
}

int AdjustAttrib(CGame* game, int attribute, int16_t change) {
  if (attribute < 0 || attribute > 5) {
    TDPrintLine("ERROR (AdjustAttrib): Invalid type %d", attribute);
    return 0;
  }
  CGPC* pc = game ? game->activeChar : nullptr;
  CGCreatureDef* def = BodyDef(pc);
  // Leaves without a message and before anything is changed.
  if (!def) return 0;
  const int oldValue = pc->attributes[attribute];
  // The sum is formed in int, so it cannot overflow a short. An attribute of 3 changed by -5 stops
  // at 1, and the derived values then follow a move of -2, not -5.
  const int newValue = std::clamp(oldValue + change, 1, int{INT16_MAX});
  pc->attributes[attribute] = FitAmount<int16_t>(newValue);

  const CAttributeRule& rule = kAttributeRules[attribute];
  const CAttributeChange values{game, oldValue, newValue};
  int result = 1;
  for (const CDerivedValue& derived : rule.values) {
    const int delta = derived.delta(values);
    // A negative multiplier turns a bonus around: with -0.5, raising DEX from 3 to 4 gives -2 -
    // (-1) = -1, which is reported and not applied. The remaining rows are still tried.
    if (change > 0 && delta < 0) {
      TDPrintLine(derived.increaseError, delta);
      result = 0;
    } else if (change < 0 && delta > 0) {
      TDPrintLine(derived.decreaseError, delta);
      result = 0;
    } else {
      derived.apply(pc, def, delta);
    }
  }
  // These two are computed afresh from the stored attributes, not moved by a difference, so they
  // have to run after the new attribute is written.
  if (rule.carryingCapacity) RecalcCarryingCapacity(game, pc);
  if (rule.vehicleAC) RecalcVehicleAC(game, pc);
  return result;
}

int ResetAttribVals(CGame* game) {
  CGPC* pc = game ? game->activeChar : nullptr;
  if (!pc) {
    TDPrintLine("ERROR (ResetAttribVals): Could not get PC object");
    return 0;
  }
  const CGClassDef* cls = pc->classDef;
  if (!cls) {
    TDPrintLine("ERROR (ResetAttribVals): Could not get PC class object");
    return 0;
  }
  // Races are held in the same record type as classes, which is why the entry is cast to
  // CGClassDef.
  void* raceEntry = game->races ? game->races->GetByID(FitCode<int16_t>(pc->raceID)) : nullptr;
  const auto* race = static_cast<const CGClassDef*>(raceEntry);
  if (!race) {
    TDPrintLine("ERROR (ResetAttribVals): Could not get race object %d", pc->raceID);
    return 0;
  }
  if (!pc->body) {
    TDPrintLine("ERROR (ResetAttribVals): Could not get PC creature object");
    return 0;
  }
  CGCreatureDef* def = pc->body->def;
  if (!def) {
    TDPrintLine("ERROR (ResetAttribVals): Could not get PC creature definition object");
    return 0;
  }

  const int level = pc->level;
  const int16_t* attr = pc->attributes;
  // Stamina counts in full. Race 1, class 2 and stamina 3 make 6; at level 5 with a step of 2 and
  // a gain of 1, two steps are added for an AC of 8.
  int64_t ac = int64_t{race->baseCombat.ac} + cls->baseCombat.ac + attr[kAttrStamina];
  ResetCombat(pc, &def->ac, kPCCombatAC, AddLevelGain(static_cast<int>(ac), level, cls->acStep, cls->levelCombat.ac));
  // The attribute's share is truncated on its own before the whole-number bases of race and class
  // are added.
  int64_t ab = int64_t{TruncProduct(attr[kAttrAgility], game->ccABMult)} + race->baseCombat.attackBonus +
               cls->baseCombat.attackBonus;
  ResetCombat(pc, &def->attackBonus, kPCCombatAttackBonus,
              AddLevelGain(static_cast<int>(ab), level, cls->abStep, cls->levelCombat.attackBonus));
  int64_t ddb = int64_t{TruncProduct(attr[kAttrStrength], game->ccDDBMult)} + race->baseCombat.damageBonus +
                cls->baseCombat.damageBonus;
  ResetCombat(pc, &def->damageBonus, kPCCombatDamageBonus,
              AddLevelGain(static_cast<int>(ddb), level, cls->dbStep, cls->levelCombat.damageBonus));

  // Unlike the combat values, the saves are overwritten outright: nothing added to them earlier
  // remains, and the race has no part in them.
  SetBodySaves(game, pc, cls, def, level);
  RecalcCarryingCapacity(game, pc);
  RecalcVehicleAC(game, pc);
  return 1;
}

void SetBodySaves(const CGame* game, const CGPC* pc, const CGClassDef* cls, CGCreatureDef* def, int level) {
  // REF, FORT and WILL from agility, stamina and wisdom.
  static const int kSaveAttributes[3] = {kAttrAgility, kAttrStamina, kAttrWisdom};
  // One index runs through the class's base saves, steps and gains and the body's saves, so all of
  // them must share the order of kSaveAttributes.
  for (int save = 0; save < 3; ++save) {
    int64_t base = int64_t{cls->baseSaves[save]} + game->ccSaveMod + pc->attributes[kSaveAttributes[save]];
    def->saves[save] =
        ClampSave(AddLevelGain(static_cast<int>(base), level, cls->saveSteps[save], cls->levelSaves[save]));
  }
}

int AddLevelGain(int value, int level, int step, int gain) {
  if (level < 1) return value;
  // Only completed steps count: value 10, level 7, step 3 and gain 2 give 7 / 3 = 2 steps and a
  // result of 14. With step 0 all 7 levels count, giving 24.
  int64_t steps = step != 0 ? level / step : level;
  return static_cast<int>(std::clamp<int64_t>(value + steps * gain, INT32_MIN, INT32_MAX));
}
