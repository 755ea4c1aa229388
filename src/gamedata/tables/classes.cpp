#include "gamedata/tables/classes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/text/text_console.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"

CGClassDef::~CGClassDef() { free(name); }

int CGClassDef::AllowsItemType(uint16_t itemType) const {
  if (!itemTypes) return 1;
  for (int i = 0; i < itemTypeCount; ++i)
    if (itemTypes[i] == itemType) return 1;
  return 0;
}

int CGClassDef::HasSpell(uint16_t spellID) const {
  if (!spells) return 0;
  for (int i = 0; i < spellCount; ++i)
    if (spells[i] == spellID) return 1;
  return 0;
}

namespace {

// A gain with a level step counts on levels divisible by the step; step 0: every level.
int CountsOnLevel(int64_t level, uint8_t step) { return step == 0 || level % step == 0; }

// The experience a character of the level needs for the next one; out of
// reach when it does not fit.
int64_t NextThreshold(int32_t base, int32_t level, uint8_t levelType) {
  int64_t threshold = 0;
  int64_t next = int64_t{level} + 1;
  if (__builtin_mul_overflow(int64_t{base}, next, &threshold)) return INT64_MAX;
  if (levelType == 1 && __builtin_mul_overflow(threshold, next + 1, &threshold)) return INT64_MAX;
  return threshold;
}

// A level's gain is added wide and held to the field (a gain of 40000 HP
// must not wrap a 16-bit field negative).
template <class T>
void AddTo(T& field, int64_t gain) {
  AddToField(field, gain);
}

}  // namespace

int CGClassDef::SpellAttributeShare(const CGPC* pc, uint8_t percent) const {
  if (!pc || (spellAttribute != 1 && spellAttribute != 2)) return 0;
  int attribute = pc->attributes[spellAttribute == 1 ? kAttrIntelligence : kAttrWisdom];
  return (percent ? percent : 100) * attribute / 100;
}

int CGClassDef::CheckLevelUp(CGPC* pc, int named) const {
  if (experienceBase == 0 || !pc) return 0;
  if (pc->experience < NextThreshold(experienceBase, pc->level, levelType)) return 1;
  int64_t level = int64_t{pc->level} + 1;
  StoreClamped(pc->level, level);

  int64_t gains[5] = {};
  gains[kPCCombatAC] = CountsOnLevel(level, acStep) ? levelCombat.ac : 0;
  gains[kPCCombatAttackBonus] = CountsOnLevel(level, abStep) ? levelCombat.attackBonus : 0;
  gains[kPCCombatDamageCount] = levelCombat.damageCount;
  gains[kPCCombatDamageSides] = levelCombat.damageSides;
  gains[kPCCombatDamageBonus] = CountsOnLevel(level, dbStep) ? levelCombat.damageBonus : 0;
  for (int i = 0; i < 5; ++i) AddTo(pc->baseCombat[i], gains[i]);

  CGCreatureDef* body = pc->body ? pc->body->def : nullptr;
  if (pc->body) AddTo(pc->body->hp, levelCombat.hp);
  if (body) {
    AddTo(body->hpMax, levelCombat.hp);
    AddTo(body->ac, gains[kPCCombatAC]);
    AddTo(body->attackBonus, gains[kPCCombatAttackBonus]);
    AddTo(body->damageCount, gains[kPCCombatDamageCount]);
    AddTo(body->damageSides, gains[kPCCombatDamageSides]);
    AddTo(body->damageBonus, gains[kPCCombatDamageBonus]);
    // A save is a signed value in its 16 bits (the throws read it so): the
    // gain is added as such and the sum held to the signed range.
    for (int i = 0; i < 3; ++i)
      if (CountsOnLevel(level, saveSteps[i]))
        body->saves[i] = FitCode<uint16_t>(
            ClampShort(int64_t{FitCode<int16_t>(body->saves[i])} + FitCode<int16_t>(levelSaves[i])));
  }

  int spellGain = SpellAttributeShare(pc, spellPercent[1]);
  AddTo(pc->spellPoints, spellGain);
  AddTo(pc->maxSpellPoints, spellGain);

  if (named) {
    const char* who = body && body->head.name ? body->head.name : "";
    TDPrintLine("%s has reached level %d!", who, pc->level);
  } else {
    TDPrintLine("You have reached level %d!", pc->level);
    PressAnyKey();
  }
  return 1;
}

CVPIList* LoadClassesFile(int dataSet, const char* section) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\classes.dat";
  return LoadCreateClassList(path.c_str(), section);
}

void FreeClassList(CVPIList* list) {
  if (!list) return;
  for (int slot = 0; slot < list->GetSize(); ++slot) delete static_cast<CGClassDef*>(list->GetAt(slot));
  delete list;
}

const char* GetClassDefName(CVPIList* list, uint16_t id) {
  const CGClassDef* def = list ? static_cast<const CGClassDef*>(list->GetByID(FitCode<int16_t>(id))) : nullptr;
  return def && def->name ? def->name : "None";
}

uint16_t FindClassByName(const CVPIList* list, const char* text, int n) {
  if (!list || !text) return 0;
  for (int slot = 0; slot < list->GetSize(); ++slot) {
    const CGClassDef* def = static_cast<const CGClassDef*>(list->GetAt(slot));
    if (def && def->name && strncmp(def->name, text, n < 0 ? 0 : static_cast<size_t>(n)) == 0)
      return FitCode<uint16_t>(list->GetIDAt(slot));
  }
  return 0;
}
