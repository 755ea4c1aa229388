/*
 * Keeps the active character's equipment IDs and the combat values in its body's definition in
 * step. DoReady passes the item to the routine of its slot and DoWear handles armour; both first
 * check that character, body and body definition exist, and the helpers rely on that. Weapon
 * values are rebuilt from baseCombat on each change, so they can be applied repeatedly. Armour and
 * shields are instead added to and subtracted from ac, so an old piece must come off before its
 * replacement goes on.
 */
#include "world/items/equipment.h"

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/equipment_names.h"
#include "world/objects/object_list_support.h"

namespace {

// Indices into a definition's weapon array, for weapons and ammunition alike; the order must match
// the array's layout.
enum WeaponValue { kAttackBonus = 0, kDiceCount, kDiceSides, kDamageBonus, kRange };

// The equipped definition of a slot, which must exist: "ERROR (<who>):
// Could not get definition object (%d)" otherwise.
const CGItemDef* EquippedDef(const CGame* game, uint16_t id, const char* who) {
  const CGItemDef* def = DefinitionByID<const CGItemDef>(game->itemDefs, id);
  if (!def) TDPrintLine("ERROR (%s): Could not get definition object (%d)", who, id);
  return def;
}

// The body's attack values of bare hands.
void Unarm(CGPC* pc) {
  // The ammunition slot is left alone, so ammunition readied earlier counts again once a weapon of
  // its type is readied.
  CGCreatureDef* body = pc->body->def;
  pc->equipment.weapon = 0;
  body->attackBonus = pc->baseCombat[kPCCombatAttackBonus];
  body->damageCount = FitAmount<uint16_t>(pc->baseCombat[kPCCombatDamageCount]);
  body->damageSides = FitAmount<uint16_t>(pc->baseCombat[kPCCombatDamageSides]);
  body->damageBonus = pc->baseCombat[kPCCombatDamageBonus];
  body->range = 0;
  body->rangeFX = 0;
  body->attackDelay = 0;
  body->attackEffect = 0;
  pc->ammoRequired[0] = 0;
}

// The weapon's values on the body, with the ammunition's when it fits.
void ApplyWeapon(CGPC* pc, const CGItemDef* weapon, const CGItemDef* ammo) {
  CGCreatureDef* body = pc->body->def;
  pc->equipment.weapon = weapon->head.id;
  // The bonuses and armour are signed values in 16-bit fields (a -2 is
  // written 65534): summed wide as such and held to the body's fields.
  body->attackBonus = ClampShort(int64_t{FitCode<int16_t>(weapon->weapon[kAttackBonus])} +
                                 pc->baseCombat[kPCCombatAttackBonus]);
  body->damageCount = weapon->weapon[kDiceCount];
  body->damageSides = weapon->weapon[kDiceSides];
  // The character's bonus is scaled by a percentage before the weapon's own is added, and the
  // division drops the fraction. With a base of 3, a multiplier of 150 and a weapon bonus of -2,
  // 450 / 100 gives 4 and the result is 2.
  body->damageBonus = ClampShort(int64_t{pc->baseCombat[kPCCombatDamageBonus]} * weapon->damageMultiplier / 100 +
                                 FitCode<int16_t>(weapon->weapon[kDamageBonus]));
  body->range = weapon->weapon[kRange];
  body->rangeFX = weapon->weaponRangeFX;
  body->attackDelay = weapon->weaponDelay;
  body->attackEffect = weapon->effect;
  pc->ammoRequired[0] = weapon->ammoType;
  if (!ammo || ammo->ammoType != weapon->ammoType) return;
  AddToField(body->attackBonus, FitCode<int16_t>(ammo->weapon[kAttackBonus]));
  AddToField(body->damageBonus, FitCode<int16_t>(ammo->weapon[kDamageBonus]));
  AddToField(body->range, ammo->weapon[kRange]);
  // Unlike the bonuses above, these replace the weapon's values, and only when nonzero, so plain
  // ammunition keeps the weapon's own effects.
  if (ammo->weaponRangeFX) body->rangeFX = ammo->weaponRangeFX;
  if (ammo->effect) body->attackEffect = ammo->effect;
}

int TakeOffShield(CGame* game, CGPC* pc) {
  // No shield counts as success, so callers need not test first. An equipped shield without a
  // definition fails before any change, as the amount to subtract is unknown.
  if (pc->equipment.shield == 0) return 1;
  const CGItemDef* shield = EquippedDef(game, pc->equipment.shield, "Ready");
  if (!shield) return 0;
  // Subtracts the same signed value that ReadyShield added: a shield of -2 raises ac by 2 when it
  // comes off.
  AddToField(pc->body->def->ac, -int64_t{FitCode<int16_t>(shield->armour)});
  pc->equipment.shield = 0;
  return 1;
}

int ReadyWeapon(CGame* game, CGPC* pc, const CGItemDef* weapon) {
  if (!weapon) return Unarm(pc), 1;
  // The shield comes off before the weapon is applied, so a failure here leaves the old weapon and
  // its values in place.
  if ((weapon->itemFlags & kItemFlag2H) && !TakeOffShield(game, pc)) return 0;
  ApplyWeapon(pc, weapon, DefinitionByID<const CGItemDef>(game->itemDefs, pc->equipment.ammo));
  return 1;
}

int ReadyShield(CGame* game, CGPC* pc, const CGItemDef* shield) {
  // The old shield leaves ac before the new one counts: with ac 12, swapping a shield of 2 for one
  // of 3 gives 12 - 2 + 3 = 13.
  if (!TakeOffShield(game, pc)) return 0;
  if (!shield) return 1;
  if (pc->equipment.weapon != 0) {
    const CGItemDef* weapon = EquippedDef(game, pc->equipment.weapon, "Ready");
    if (!weapon) return 0;
    // A two-handed weapon gives way to the shield, leaving bare hands.
    if (weapon->itemFlags & kItemFlag2H) Unarm(pc);
  }
  pc->equipment.shield = shield->head.id;
  AddToField(pc->body->def->ac, FitCode<int16_t>(shield->armour));
  return 1;
}

int ReadyAmmo(CGame* game, CGPC* pc, const CGItemDef* ammo) {
  // Looked up without an error message, because bare hands are an ordinary case here.
  const CGItemDef* weapon = DefinitionByID<const CGItemDef>(game->itemDefs, pc->equipment.weapon);
  if (ammo) {
    pc->equipment.ammo = ammo->head.id;
    pc->ammoRequired[1] = ammo->ammoType;
    // Applying the weapon afresh overwrites its earlier values, so bonuses of matching ammunition
    // do not pile up when it is readied again.
    if (weapon && ammo->ammoType == weapon->ammoType) ApplyWeapon(pc, weapon, ammo);
    return 1;
  }
  // Fetched before the slot is cleared, since its type decides whether the body's values included
  // it.
  const CGItemDef* removed = DefinitionByID<const CGItemDef>(game->itemDefs, pc->equipment.ammo);
  pc->equipment.ammo = 0;
  pc->ammoRequired[1] = 0;
  // Rebuilding without ammunition, rather than subtracting, also brings back the weapon's range
  // effect and attack effect where the ammunition had replaced them.
  if (weapon && removed && removed->ammoType == weapon->ammoType) ApplyWeapon(pc, weapon, nullptr);
  return 1;
}

}  // namespace

int DoReady(CGame* game, const CGItemDef* def, int slot) {
  CGPC* pc = game ? game->activeChar : nullptr;
  if (!pc || !pc->body || !pc->body->def) return 0;
  switch (slot) {
    case kSlotWeapon: return ReadyWeapon(game, pc, def);
    case kSlotShield: return ReadyShield(game, pc, def);
    case kSlotAmmo: return ReadyAmmo(game, pc, def);
    default: TDPrintLine("ERROR (DoReady): Invalid type (%d)", slot); return 0;
  }
}

int DoWear(CGame* game, const CGItemDef* def) {
  CGPC* pc = game ? game->activeChar : nullptr;
  if (!pc || !pc->body || !pc->body->def) return 0;
  CGCreatureDef* body = pc->body->def;
  if (pc->equipment.armour != 0) {
    const CGItemDef* worn = EquippedDef(game, pc->equipment.armour, "DoWear");
    if (!worn) return 0;
    // The worn armour's share must leave ac before the slot is overwritten, because its amount is
    // found only through the old ID.
    AddToField(body->ac, -int64_t{FitCode<int16_t>(worn->armour)});
  }
  pc->equipment.armour = def ? def->head.id : 0;
  if (def) AddToField(body->ac, FitCode<int16_t>(def->armour));
  return 1;
}
