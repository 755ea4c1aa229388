// The secondary stats of a new character and the bounds of its combat values.
#include <memory>
#include <new>

#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/creation/character_creation.h"
#include "world/party/pc_loading.h"

namespace {

// Looks a race or gender up by its ID. The range is checked before the ID is narrowed to 16 bits,
// and null stands for a missing table, an ID out of range or an unknown one alike.
const CGClassDef* FindDef(CVPIList* list, int id) {
  if (!list || id < 1 || id > INT16_MAX) return nullptr;
  return static_cast<const CGClassDef*>(list->GetByID(FitCode<int16_t>(id)));
}

// Works from the final attributes, so the race, gender and class modifiers must be added first.
// Stamina counts in full towards AC, while agility and strength are scaled by the game's
// multipliers: agility 14 at a multiplier of 0.5 gives 7, and with 1 from the race and 2 from the
// class the attack bonus is 10.
void SetBaseCombat(CGame* game, CGPC* pc, const CGClassDef* cls, const CGClassDef* race) {
  const int16_t* a = pc->attributes;
  int16_t* combat = pc->baseCombat;
  combat[kPCCombatAC] = ClampShort(race->baseCombat.ac + cls->baseCombat.ac + a[kAttrStamina]);
  combat[kPCCombatAttackBonus] = ClampShort(TruncProduct(a[kAttrAgility], game->ccABMult) +
                                            race->baseCombat.attackBonus + cls->baseCombat.attackBonus);
  // The dice are the race's: a class gives none.
  combat[kPCCombatDamageCount] = ClampShort(race->baseCombat.damageCount);
  combat[kPCCombatDamageSides] = ClampShort(race->baseCombat.damageSides);
  combat[kPCCombatDamageBonus] = ClampShort(TruncProduct(a[kAttrStrength], game->ccDDBMult) +
                                            race->baseCombat.damageBonus + cls->baseCombat.damageBonus);
  ClampPCCombatStats(game, pc);
}

// Runs after the clamping in SetBaseCombat, since AC and the two bonuses are copied as they stand.
void CopyCombatToBody(const CGPC* pc, CGCreatureDef* def) {
  const int16_t* combat = pc->baseCombat;
  def->ac = combat[kPCCombatAC];
  def->attackBonus = combat[kPCCombatAttackBonus];
  // Negative dice from a race are none, as at the start of a new game.
  def->damageCount = ClampTo<uint16_t>(combat[kPCCombatDamageCount]);
  def->damageSides = ClampTo<uint16_t>(combat[kPCCombatDamageSides]);
  def->damageBonus = combat[kPCCombatDamageBonus];
}

// Only caster type 1 starts with spells, and a list the character already has is kept. Failures
// here warn without stopping the creation.
void SetStartSpells(CGPC* pc, const CGClassDef* cls) {
  if (cls->casterType != 1 || pc->knownSpells) return;
  auto spells = std::unique_ptr<CWList>(new (std::nothrow) CWList);
  if (!spells) {
    TDPrintLine("WARNING (CreateCharSetSecStats): Could not create known spells list");
    return;
  }
  if (!spells->AddArray(cls->startSpells.get(), cls->startSpellCount))
    TDPrintLine("WARNING (CreateCharSetSecStats): Could not set start spells for known spells list");
  pc->knownSpells = spells.release();
}

}  // namespace

// AC and attack bonus are raised to at least 0. A negative damage bonus may stay as long as the
// lowest roll does not fall below 0.
void ClampPCCombatStats(CGame*, CGPC* pc) {
  if (!pc) return;
  int16_t* combat = pc->baseCombat;
  if (combat[kPCCombatAC] < 0) combat[kPCCombatAC] = 0;
  if (combat[kPCCombatAttackBonus] < 0) combat[kPCCombatAttackBonus] = 0;
  if (combat[kPCCombatDamageBonus] >= 0) return;
  // Without sides there is no roll to reduce, so the penalty goes. Otherwise it is limited to the
  // number of dice: 2d6-5 could roll 2-5 = -3, so the bonus becomes -2 and the lowest roll 0.
  if (combat[kPCCombatDamageSides] <= 0)
    combat[kPCCombatDamageBonus] = 0;
  else if (combat[kPCCombatDamageCount] + combat[kPCCombatDamageBonus] < 0)
    combat[kPCCombatDamageBonus] = ClampShort(-int64_t{combat[kPCCombatDamageCount]});
}

// Call it once for a character: the modifiers are added onto pc->attributes in place, so a second
// call would add them again. Race and gender are checked before the first write, so a failure
// leaves the character unchanged.
int CreateCharSetSecStats(CGame* game, CGPC* pc) {
  if (!game || !pc || !pc->body || !pc->body->def) return 0;
  const CGClassDef* race = FindDef(game->races, pc->raceID);
  if (!race) {
    TDPrintLine("ERROR (CreateCharSetSecStats): Races definition undefined (required)");
    return 0;
  }
  const CGClassDef* gender = FindDef(game->genders, pc->genderID);
  if (!gender) {
    TDPrintLine("ERROR (CreateCharSetSecStats): Gender definition undefined (required)");
    return 0;
  }
  const CGClassDef* cls = pc->classDef ? pc->classDef : GetNoClassDef();
  CGCreature* body = pc->body;
  CGCreatureDef* def = body->def;

  // The first source with a tile wins, in the order class, race, gender: class 0 and race 40 give
  // 40 whatever the gender has. If none has one, the tiles stay as they were.
  for (const CGClassDef* source : {cls, race, gender}) {
    if (source->baseTile == 0) continue;
    pc->baseTile = source->baseTile;
    def->head.tile = source->baseTile;
    break;
  }
  for (int i = 0; i < 6; ++i)
    pc->attributes[i] = ClampShort(pc->attributes[i] + gender->attributes[i] + race->attributes[i] + cls->attributes[i]);

  SetBaseCombat(game, pc, cls, race);
  CopyCombatToBody(pc, def);
  SetBodySaves(game, pc, cls, def, 0);  // no level gains at creation

  // Race 8 and class 4 give 12 hit points. The maximum is unsigned and the current value signed,
  // so a maximum of 40000 starts the body at 32767.
  def->hpMax = AddClamped<uint16_t>(race->baseCombat.hp, cls->baseCombat.hp);
  body->hp = ClampShort(def->hpMax);
  if (cls->spellAttribute != 0) {
    const int points = cls->SpellAttributeShare(pc, cls->spellPercent[0]);
    pc->spellPoints = pc->maxSpellPoints = ClampShort(points);
  }
  SetStartSpells(pc, cls);

  // The items need their definitions before they can be weighed. When this fails, capacity and
  // weight keep their old values and the creation still succeeds.
  if (pc->inventory && pc->inventory->InitList(game->itemDefs, game->vehicleDefs)) {
    RecalcCarryingCapacity(game, pc);
    pc->carriedWeight = static_cast<uint32_t>(GetInventoryWeight(pc->inventory));
  } else {
    TDPrintLine("WARNING (CreateCharSetSecStats): Failed to initialize inventory");
  }
  return 1;
}
