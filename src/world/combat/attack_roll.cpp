// DoAttack: the one attack roll of the party and of the creatures, with its
// messages by VERBOSITY, the damage and the attack-result powers.
#include <algorithm>
#include <cstdint>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/rules/dice.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "world/combat/attack.h"
#include "world/combat/combat_support.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/party_map.h"

namespace {

constexpr uint8_t kSkillAC = 2;
constexpr uint8_t kSkillAB = 3;
constexpr int kCriticalHit = 100;
constexpr int kCriticalMiss = 1;

enum class Outcome { kCriticalHit, kHit, kCriticalMiss, kMiss };

// The state of one blow. DoAttack fills it step by step and the helpers below read it, so a
// printer must run only after the fields it shows are set.
struct Attack {
  CGame* game;
  CGCreature* attacker;
  CGCreature* defender;
  bool attackerIsPC;
  bool defenderIsPC;
  // When set, PrintMiss gives no name and PrintRoll leaves out the roll.
  bool defenderHidden;
  bool flanked;
  int roll;
  int total;  // 0 after a critical hit or miss
  int damage;
};

const char* DefName(const CGCreature* creature) {
  return creature->def->head.name ? creature->def->head.name : "";
}

bool Split(const CGame* game) { return game->splitSlot != 0; }

// 2 x (count x sides + bonus) of the attacker's dice, held within 32 bits.
int CriticalDamage(const CGCreatureDef* def) {
  // Widened before multiplying, since two large dice fields can pass 32 bits. Dice 2 x 6 + 3 give
  // 15, so the critical does 30.
  const int64_t most = int64_t{def->damageCount} * def->damageSides + def->damageBonus;
  return AddClamped<int32_t>(most, most);
}

// Level 1 ends its line here. From level 2 up the line stays open: at level 2 the damage printer
// ends it, above that PrintRoll does.
void PrintHit(const Attack& a, bool critical) {
  const int v = a.game->verbosity;
  if (v == 1) {
    TDPrintLine("HIT!!!");
  } else if (v == 4) {
    if (a.attackerIsPC) TDPrintLine("%s", DefName(a.defender));
    TDPrint(critical ? "CRITICAL HIT!" : "HIT!");
  } else if (v >= 2) {
    TDPrint(critical ? "CRITICAL HIT!!!" : "HIT!!!");
  }
}

void PrintMiss(const Attack& a, bool critical) {
  const int v = a.game->verbosity;
  const char* word = critical ? (v == 4 ? "CRITICAL MISS!" : "CRITICAL MISS!!!") : (v == 4 ? "MISS!" : "MISS");
  if (v == 1) {
    TDPrintLine("MISS");
  } else if (v == 4) {
    if (!a.attackerIsPC) TDPrintLine("%s", word);
    else if (a.defenderHidden) TDPrintLine("NOTHING!");
    else TDPrintLine("%s", DefName(a.defender)), TDPrintLine("%s", word);
  } else if (v >= 2) {
    if (a.defenderIsPC) {
      if (Split(a.game)) TDPrintLine("%s (%s)", word, a.defender->GetName());
      else TDPrintLine("%s", word);
    } else if (a.defenderHidden) {
      TDPrintLine("MISS");
    } else {
      TDPrintLine("%s (%s)", word, a.defender->GetName());
    }
  }
  // Outside the level branches, so a miss is heard even at level 0, where nothing is printed.
  PlaySoundID(a.game, FitCode<uint16_t>(a.game->attackMissSound), 0);
}

// The rest of the hit's line and the player's roll at the detailed levels.
void PrintRoll(const Attack& a, bool hit) {
  const int v = a.game->verbosity;
  if (v < 3) return;
  if (hit) {
    if (v == 3 && !a.defenderIsPC) TDPrintLine(" (%s)", a.defender->GetName());
    else TDNewLine();
  }
  // After a critical hit the total was never worked out, so this shows "Roll: 100  Modified: 0".
  if (a.attackerIsPC && !a.defenderHidden) TDPrintLine("Roll: %d  Modified: %d", a.roll, a.total);
}

// Every blow of a fight passes here: damage below none (a negative bonus)
// takes nothing and heals nothing.
int16_t LoseHP(int16_t hp, int damage) {
  // With 10 hit points, damage of 15 leaves -5 and damage of -3 leaves 10. The result may go below
  // zero; callers test for less than 1.
  const int32_t left = AddClamped<int32_t>(hp, -std::max<int64_t>(0, damage));
  return ClampShort(left);
}

// The vehicle takes the whole blow. With 3 hit points left and 10 damage it drops to -7, and
// nothing carries over to the character.
void DamageVehicle(const Attack& a, CGVehicle* vehicle) {
  vehicle->hp = LoseHP(vehicle->hp, a.damage);
  const int v = a.game->verbosity;
  if (v == 2) {
    if (vehicle->hp < 1) TDNewLine();
    else TDPrintLine(" (HP:%d)", vehicle->hp);
  } else if (v > 2) {
    TDPrintLine("Damage: %d  HP: %d/%d", a.damage, vehicle->hp, vehicle->def ? vehicle->def->hpMax : 0);
  }
}

void DamageCharacter(const Attack& a) {
  CGCreature* d = a.defender;
  d->hp = LoseHP(d->hp, a.damage);
  const int v = a.game->verbosity;
  if (v == 2) {
    if (d->hp < 1) TDNewLine();
    else if (Split(a.game)) TDPrintLine(" (D:%d %s)", a.damage, d->GetName());
    else TDPrintLine(" (D:%d)", a.damage);
  } else if (v > 2) {
    // At level 3 PrintRoll names only creatures, so a split party's character is named here.
    if (v == 3 && Split(a.game)) TDPrint("%s: ", d->GetName());
    TDPrint("Damage: %d", a.damage);
    if (d->hp < 1) TDNewLine();
    else TDPrintLine("  HP: %d/%d", d->hp, d->def->hpMax);
  }
}

void DamageCreature(const Attack& a) {
  CGCreature* d = a.defender;
  d->hp = LoseHP(d->hp, a.damage);
  // Worked out after the loss, so the player sees the creature's remaining health as a share, not
  // its points.
  const int percent = GetPercent(d->hp, d->def->hpMax);
  if (a.game->verbosity == 2) TDPrintLine(" (%d%% %s)", percent, d->GetName());
  else if (a.game->verbosity > 2) TDPrintLine("Damage: %d  HP: %d%%", a.damage, percent);
}

void ApplyDamage(const Attack& a) {
  CGVehicle* vehicle = a.game->activeChar ? a.game->activeChar->vehicle : nullptr;
  // The active character's vehicle shields whichever character is hit. At 0 hit points or below it
  // no longer does, and the blow reaches the character.
  if (a.defenderIsPC && vehicle && vehicle->hp > 0) DamageVehicle(a, vehicle);
  else if (a.defenderIsPC) DamageCharacter(a);
  else DamageCreature(a);
}

// One attack-result power on the defender; 0 when it failed.
int ApplyResultPower(const Attack& a, uint16_t effectID, bool onCreatureOnly) {
  CGCreaturePower* power = GetEffectPower(a.game, effectID);
  if (!power) {
    TDPrintLine("ERROR (DoAttack): Could not get power for effect %d", effectID);
    // Counts as success because the error is already printed; 0 would make the caller print a
    // second one.
    return 1;
  }
  // A flank-only power on an unflanked blow is skipped quietly and is no failure.
  if ((power->flags & kPowerFlank) && !a.flanked) return 1;
  if (a.defenderIsPC && !onCreatureOnly) {
    uint8_t quiet[4] = {1, 0, 0, 0};  // the target is not announced
    return DoPower(a.game, power, a.attacker, a.defender, quiet) == PowerResult::kError ? 0 : 1;
  }
  // The defender comes before the attacker here, the reverse of the DoPower call above.
  return DoPowerNPC(a.game, power, a.defender, a.attacker, nullptr);
}

// The attacker's AREFFECT, then the class's attack effect of the active
// character's own blows. A script a power runs may remove the defender: it is
// looked up again before the second.
void ApplyResultPowers(Attack& a) {
  // Both references must be taken before the first power runs; afterwards the raw pointers in the
  // blow may no longer be valid.
  const CLiveRef<CGCreature> defender(a.defender);
  const CLiveRef<CGCreature> attacker(a.attacker);
  if (const uint16_t effect = a.attacker->def->attackEffect) {
    if (!ApplyResultPower(a, effect, false)) TDPrintLine("ERROR (DoAttack): Effect %d failed", effect);
  }
  CGPC* pc = a.game->activeChar;
  // The attacker is checked for being gone before it is compared, so a lost attacker can't match a
  // missing body.
  if (a.defenderIsPC || !pc || !attacker.Get() || attacker.Get() != pc->body || !pc->classDef ||
      !pc->classDef->attackEffect)
    return;
  if (!defender.Get()) return;
  const uint16_t classEffect = pc->classDef->attackEffect;
  if (!ApplyResultPower(a, classEffect, true)) TDPrintLine("ERROR (DoAttack): Class effect %d failed", classEffect);
}

}  // namespace

// The order matters: roll, hit or miss text, effect, roll line, damage, then powers. Powers come
// last because their scripts may remove either creature, and neither is touched afterwards. A kill
// is not handled here; PCAttackAt calls CheckCreatureKilled for that.
int DoAttack(CGame* game, CGCreature* attacker, CGCreature* defender) {
  if (!game || !attacker || !defender || !attacker->def || !defender->def) return 0;
  Attack a{game, attacker, defender, IsCharacterBody(attacker), IsCharacterBody(defender),
           (defender->flags2 & kCreatureNoOverlayTile) != 0, false, 0, 0, 0};

  int armour = defender->def->ac;
  int modifier = 0;
  // The party's skill raises its roll when attacking and its armour class when a creature attacks
  // it. Between two creatures neither applies.
  if (a.attackerIsPC) {
    modifier = GetSkillBonus(game, kSkillAB);
  } else if (a.defenderIsPC) {
    const CGPC* active = game->activeChar;
    // A vehicle armour class of 0 or more replaces the character's own, skill bonus included; a
    // negative one leaves the character's in use.
    if (active && active->vehicleAC >= 0) armour = active->vehicleAC;
    else armour = ClampToInt32(int64_t{defender->def->ac} + GetSkillBonus(game, kSkillAC, defender->def->pc));
  }

  a.roll = RandomInt(1, 100);
  // A negative value turns flanking off. Zero adds nothing to the roll but still marks the blow as
  // flanked, which flank-only powers need.
  const int flanking = FitCode<int8_t>(game->flanking);
  a.flanked = flanking >= 0 &&
              CheckFlanking(game, attacker->head.x, attacker->head.y, defender->head.x, defender->head.y) != nullptr;

  bool hit = false;
  if (a.roll == kCriticalHit) {
    hit = true;
    a.damage = CriticalDamage(attacker->def);
    PrintHit(a, true);
  } else if (a.roll == kCriticalMiss) {
    PrintMiss(a, true);
  } else {
    // A tie hits: roll 40 + attack bonus 5 + skill 3 + flanking 10 = 58 hits armour 58 and misses
    // 59.
    a.total = ClampToInt32(int64_t{modifier} + attacker->def->attackBonus + a.roll + (a.flanked ? flanking : 0));
    hit = a.total >= armour;
    if (hit) {
      a.damage = DiceRoll(attacker->def->damageCount, attacker->def->damageSides, attacker->def->damageBonus);
      PrintHit(a, false);
    } else {
      PrintMiss(a, false);
    }
  }
  // A hit for no damage shows no effect, yet ApplyDamage still runs, as its text ends the open
  // line at level 2.
  if (hit && a.damage > 0) ShowHitFX(game, defender);
  PrintRoll(a, hit);
  if (hit) ApplyDamage(a);
  if (a.flanked && game->verbosity >= 2) TDPrintLine("Flanked!");
  // This reads the defender's own hit points, so a character whose vehicle took the damage still
  // suffers the powers.
  if (hit && defender->hp > 0) ApplyResultPowers(a);
  return 1;
}
