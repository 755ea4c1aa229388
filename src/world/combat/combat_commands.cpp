// The player's attack commands: A in the overhead view (a direction, or a
// chosen cell on maps of ranged attacks), A in the first-person view (the
// cell ahead) and F, the weapon of the vehicle the character is aboard.
#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/combat/attack.h"
#include "world/combat/targeting.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/objects/object_list_support.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"

namespace {

constexpr int kWeaponItemSlot = 2;  // the last of a vehicle's ITEMS:

enum WeaponValue { kWeaponAB = 0, kWeaponDiceCount, kWeaponDiceSides, kWeaponDamageBonus, kWeaponRange };

// After an attack command's attack: a failed one or one of no turn ends it,
// a made one costs the turn, lengthened by the attacker's delay.
int FinishAttack(CGame* game, PartyAttack result, uint8_t delay) {
  if (result == PartyAttack::kFailed) return 0;
  if (result == PartyAttack::kNoTurn) return 1;
  if (delay) SetAutoTurns(game, delay);
  EndPlayerTurn(game);
  return 1;
}

// The body's attack values while it fires the vehicle's weapon, and what
// they were before.
struct CombatValues {
  int16_t attackBonus = 0;
  uint16_t damageCount = 0;
  uint16_t damageSides = 0;
  int16_t damageBonus = 0;
  uint16_t range = 0;
  uint16_t rangeFX = 0;
  uint8_t attackDelay = 0;
  uint16_t attackEffect = 0;
};

struct FiringState {
  CombatValues saved;
  uint8_t ammoRequired = 0;
  uint8_t zoomAttack = 0;
  uint8_t vehicleFire = 0;
};

template <typename From, typename To>
void CopyCombatValues(const From& from, To& to) {
  to.attackBonus = from.attackBonus;
  to.damageCount = from.damageCount;
  to.damageSides = from.damageSides;
  to.damageBonus = from.damageBonus;
  to.range = from.range;
  to.rangeFX = from.rangeFX;
  to.attackDelay = from.attackDelay;
  to.attackEffect = from.attackEffect;
}

void ArmWithWeapon(CGame* game, CGPC* pc, const CGItemDef* weapon, const CGItemDef* ammo, FiringState* state) {
  CGCreatureDef* body = pc->body->def;
  CopyCombatValues(*body, state->saved);
  state->ammoRequired = pc->ammoRequired[0];
  state->zoomAttack = game->zoomAttack;
  state->vehicleFire = game->vehicleFire;

  // The bonuses are signed values in 16-bit fields (a -2 is written 65534):
  // summed wide as such and held to the body's fields.
  body->attackBonus = ClampShort(int64_t{pc->baseCombat[kPCCombatAttackBonus]} +
                                 FitCode<int16_t>(weapon->weapon[kWeaponAB]));
  body->damageCount = AddClamped<uint16_t>(pc->baseCombat[kPCCombatDamageCount], weapon->weapon[kWeaponDiceCount]);
  body->damageSides = AddClamped<uint16_t>(pc->baseCombat[kPCCombatDamageSides], weapon->weapon[kWeaponDiceSides]);
  body->damageBonus = ClampShort(int64_t{pc->baseCombat[kPCCombatDamageBonus]} * weapon->damageMultiplier / 100 +
                                 FitCode<int16_t>(weapon->weapon[kWeaponDamageBonus]));
  body->range = weapon->weapon[kWeaponRange];
  body->rangeFX = weapon->weaponRangeFX;
  body->attackDelay = weapon->weaponDelay;
  body->attackEffect = weapon->effect;
  if (ammo) {
    AddToField(body->attackBonus, FitCode<int16_t>(ammo->weapon[kWeaponAB]));
    AddToField(body->damageBonus, FitCode<int16_t>(ammo->weapon[kWeaponDamageBonus]));
    AddToField(body->range, ammo->weapon[kWeaponRange]);
    if (ammo->weaponRangeFX) body->rangeFX = ammo->weaponRangeFX;
    if (ammo->effect) body->attackEffect = ammo->effect;
  }
  // The vehicle's weapon is fired as it is: the character's own ammunition
  // rule does not apply, and the fight stays on this map. A shot fired while
  // the map turns attacks into encounters earns nothing.
  pc->ammoRequired[0] = 0;
  if (game->zoomAttack) game->vehicleFire = 1;
  game->zoomAttack = 0;
}

void Disarm(CGame* game, CGPC* pc, const FiringState& state) {
  CopyCombatValues(state.saved, *pc->body->def);
  pc->ammoRequired[0] = state.ammoRequired;
  game->zoomAttack = state.zoomAttack;
  game->vehicleFire = state.vehicleFire;
}

// One unit of the ammunition out of the cargo, looked up again: the attack
// may have changed the cargo.
void UseCargoAmmo(CGVehicle* vehicle, uint16_t ammoID) {
  int position = 0;
  CGItem* ammo = vehicle->cargo ? vehicle->cargo->FindID(&position, ammoID) : nullptr;
  if (!ammo) return;
  const bool last = ammo->quantity == 1;
  if (vehicle->cargo->DecDelItemNC(ammo, position, 1) && last) delete ammo;  // unlinked, ours to free
}

}  // namespace

int CGame::Attack() {
  if (!playing) return 1;
  TDPrint(verbosity == 4 ? "ATTACK -- " : "ATTACK--");
  attackMissSound = kPartyMissSound;
  attackHitSound = kPartyHitSound;
  const CGCreature* body = activeChar ? activeChar->body : nullptr;
  if (!body || !body->def) return 0;
  const bool ranged = mapGameData && mapGameData->rangedAttack && body->def->range > 1;
  const PartyAttack result = ranged ? SelectAndAttackTarget(this, nullptr) : AttackDirection(this);
  return FinishAttack(this, result, body->def->attackDelay);
}

int CGame::AttackAhead() {
  if (!playing) return 1;
  int dx = 0, dy = 0;
  GetFacingOffset(this, &dx, &dy, 1);
  TDPrint("ATTACK");
  attackMissSound = kPartyMissSound;
  attackHitSound = kPartyHitSound;
  const PartyAttack result = PCAttackAt(this, partyColumn + dx, partyRow + dy, 0);
  if (result == PartyAttack::kFailed) return 0;
  if (result == PartyAttack::kNoTurn) return 1;
  EndPlayerTurn(this);
  return 1;
}

int CGame::Fire() {
  if (!playing) return 1;
  TDPrint("FIRE ");
  CGPC* pc = activeChar;
  CGVehicle* vehicle = pc ? pc->vehicle : nullptr;
  if (!vehicle || !vehicle->def || vehicle->def->items[kWeaponItemSlot] == 0) {
    TDPrintLine("WHAT?");
    return PromptCommand(this);
  }
  const CGItemDef* weapon = DefinitionByID<const CGItemDef>(itemDefs, vehicle->def->items[kWeaponItemSlot]);
  if (!weapon || !pc->body || !pc->body->def) return 0;

  const CGItemDef* ammo = nullptr;
  if (weapon->ammoType != 0) {
    ammo = DefinitionByID<const CGItemDef>(itemDefs, vehicle->ammo);
    if (!ammo || ammo->ammoType != weapon->ammoType) {
      TDNewLine();
      TDPrintLine("Ammo not readied!");
      return PromptCommand(this);
    }
    int position = 0;
    if (vehicle->def->cargoCapacity <= 0 || !vehicle->cargo || !vehicle->cargo->FindID(&position, vehicle->ammo)) {
      TDNewLine();
      TDPrintLine("Out of ammo!");
      return PromptCommand(this);
    }
  }
  const bool direct = weapon->weapon[kWeaponRange] < 2;
  TDPrint(direct ? "DIRECT-" : "TARGET-");
  attackMissSound = weapon->sound[0] ? FitCode<int16_t>(weapon->sound[0]) : kPartyMissSound;
  attackHitSound = weapon->sound[1] ? FitCode<int16_t>(weapon->sound[1]) : kPartyHitSound;

  FiringState state;
  ArmWithWeapon(this, pc, weapon, ammo, &state);
  const PartyAttack result = direct ? AttackDirection(this) : SelectAndAttackTarget(this, "FIRE");
  Disarm(this, pc, state);

  if (result == PartyAttack::kFailed) return 0;
  if (result == PartyAttack::kNoTurn) return 1;
  // The vehicle may be gone by now (a script of the attack): it is looked up anew.
  if (ammo && pc->vehicle == vehicle) UseCargoAmmo(vehicle, vehicle->ammo);
  if (weapon->weaponDelay) SetAutoTurns(this, weapon->weaponDelay);
  EndPlayerTurn(this);
  return 1;
}
