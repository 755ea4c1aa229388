// Powers on a creature: its definition's resistance group and saves decide,
// and a modifier record may raise the difficulty and the duration.
#include <algorithm>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/resistance_groups.h"
#include "world/combat/powers.h"
#include "world/combat/powers_support.h"
#include "world/combat/saving_throws.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/game/script_runs.h"

using namespace powers;

namespace {

struct CNPCPower {
  CGame* game;
  CGCreaturePower* power;
  CSubject target, user;
  uint8_t threshold = 0;
  uint8_t duration = 0;

  CGCreature* Target() const { return target.Get(); }
  CGCreature* User() const { return user.Get(); }
  PowerResult Effect() const {
    if (const CGCreature* t = Target()) ShowPowerFX(game, power, t->head.x, t->head.y);
    return PowerResult::kDone;
  }
};

// A kind's row: the save rolled before its action (none for SCRIPT, CIRCLE
// and TEST), whether it is rolled even without a difficulty, and a check that
// ends the power at once before any roll.
struct CNPCKind {
  uint16_t kind;
  const char* save;  // the debug line's name, null: no save
  uint8_t type;
  uint8_t always;
  PowerResult (*before)(CNPCPower&);  // kGoOn to go on, else the result
  PowerResult (*action)(CNPCPower&);  // null: damage, which a save may only lessen
};


int MaxHP(const CGCreature* creature) { return creature && creature->def ? creature->def->hpMax : 0; }

PowerResult LegsParalyze(CNPCPower& p) {
  CGCreature* t = p.Target();
  t->legsParalysed = p.duration;
  TDPrintLine("%s movement immobilized!", NameOf(t));
  return p.Effect();
}

PowerResult ArmsParalyze(CNPCPower& p) {
  CGCreature* t = p.Target();
  t->armsParalysed = p.duration;
  TDPrintLine("%s attacks immobilized!", NameOf(t));
  return p.Effect();
}

PowerResult DamageBy(CNPCPower& p, int countFactor, int evaded) {
  int damage = RollPowerDamage(p.power, countFactor);
  CGCreature* t = p.Target();
  if (evaded) {
    if (p.power->param1 == 0) {
      TDPrintLine("%s evaded by %s!", NameOf(p.power), NameOf(t));
      PlayEvadeSound(p.game);
      return PowerResult::kDone;
    }
    TDPrintLine("%s partially evaded by %s! (%d%% damage)", NameOf(p.power), NameOf(t), p.power->param1);
    PlayEvadeSound(p.game);
    damage = PartOfDamage(damage, p.power->param1);
  }
  t->hp = SubtractClamped<int16_t>(t->hp, damage);
  TDPrintLine("%s causes %d damage to %s!", NameOf(p.power), damage, NameOf(t));
  return p.Effect();
}

PowerResult NotYetPoisoned(CNPCPower& p) { return p.Target()->poisoned ? PowerResult::kDone : PowerResult::kGoOn; }

PowerResult Poison(CNPCPower& p) {
  CGCreature* t = p.Target();
  t->poison = 0;
  t->poisoned = FitCode<int16_t>(p.power->ownerEffect);
  TDPrintLine("%s has been poisoned!", NameOf(t));
  return p.Effect();
}

PowerResult NotYetAsleep(CNPCPower& p) { return p.Target()->asleep ? PowerResult::kDone : PowerResult::kGoOn; }

PowerResult Sleep(CNPCPower& p) {
  CGCreature* t = p.Target();
  t->asleep = FitCode<int16_t>(p.power->ownerEffect);
  t->sleep[0] = 0;
  t->sleep[1] = p.threshold;
  return p.Effect();
}

PowerResult Stun(CNPCPower& p) {
  CGCreature* t = p.Target();
  if (t->delay < p.duration) t->delay = p.duration;
  TDPrintLine("%s has been stunned!", NameOf(t));
  return p.Effect();
}

// HP go to a user, so without one there is nowhere for them to go: the
// power fails as it does on the party side.
PowerResult UserBelowMaximum(CNPCPower& p) {
  const CGCreature* u = p.User();
  if (!u) {
    TDPrintLine("ERROR (DoPowerNPC/TRANSFERHP): No user defined");
    return PowerResult::kError;
  }
  return u->hp >= MaxHP(u) ? PowerResult::kDone : PowerResult::kGoOn;
}

PowerResult TransferHP(CNPCPower& p) {
  CGCreature* t = p.Target();
  CGCreature* u = p.User();
  if (!u) return PowerResult::kDone;
  // Never below 0: a negative roll would move hit points the other way.
  const int n = std::max(0, std::min(RollPowerDamage(p.power, 1), MaxHP(u) - u->hp));
  t->hp = SubtractClamped<int16_t>(t->hp, n);
  u->hp = AddClamped<int16_t>(u->hp, n);
  TDPrintLine("%s transfers %d HP from %s to %s!", NameOf(p.power), n, NameOf(t), NameOf(u));
  DoFXAtParty(p.game, p.power->fx[0], p.power->fx[1]);
  return PowerResult::kDone;
}

PowerResult Script(CNPCPower& p) {
  p.game->powerTarget = p.Target();
  p.game->powerUser = p.User();
  const int ran = RunScriptWithType(p.game, static_cast<CVPIList*>(p.power->reference), kScriptTypePower, 0);
  p.game->powerTarget = p.game->powerUser = nullptr;
  // A run that failed (too deeply nested, a command's error) ends the power.
  return ran ? PowerResult::kDone : PowerResult::kError;
}

PowerResult Circle(CNPCPower& p) {
  return DoAreaPowerCircle(p.game, kAreaCreatureSide, p.power, p.Target(), p.User(), nullptr) ? PowerResult::kDone
                                                                                              : PowerResult::kError;
}

// Only the active character's own attack carries a DAMAGEPC power.
PowerResult UsedByActiveBody(CNPCPower& p) {
  const CGCreature* u = p.User();
  return u && p.game->activeChar && u == p.game->activeChar->body ? PowerResult::kGoOn : PowerResult::kDone;
}

PowerResult Test(CNPCPower&) {
  TDPrintLine("POWER_TEST");
  return PowerResult::kDone;
}

const CNPCKind kNPCKinds[] = {
    {kPowerLParalyze, "Immobilize movement", kSaveWill, 0, nullptr, LegsParalyze},
    {kPowerAParalyze, "Immobilize attacks", kSaveWill, 0, nullptr, ArmsParalyze},
    {kPowerDamage, "Damage", kSaveFort, 0, nullptr, nullptr},
    {kPowerPoison, "Poison", kSaveFort, 0, NotYetPoisoned, Poison},
    {kPowerSleep, "Sleep", kSaveWill, 1, NotYetAsleep, Sleep},
    {kPowerStun, "Stun", kSaveWill, 0, nullptr, Stun},
    {kPowerTransferHP, "Transfer HP", kSaveWill, 0, UserBelowMaximum, TransferHP},
    {kPowerScript, nullptr, 0, 0, nullptr, Script},
    {kPowerCircle, nullptr, 0, 0, nullptr, Circle},
    {kPowerDamagePC, "Damage PCPL", kSaveFort, 0, UsedByActiveBody, nullptr},
    {kPowerTest, nullptr, 0, 0, nullptr, Test},
};

int Resisted(CGame* game, const CGCreaturePower* power, const CGCreature* target) {
  if (!target->def || !target->def->resistanceGroup || !power->resistanceID) return 0;
  return CheckResist(FindResistance(game->resistances, target->def->resistanceGroup, power->resistanceID));
}

}  // namespace

namespace {

// The power on the creature: kDone or kError.
PowerResult ApplyNPCPower(CGame* game, CGCreaturePower* power, CGCreature* target, CGCreature* user,
                          const uint8_t* modifier) {
  if (!power) {
    TDPrintLine("ERROR (DoPowerNPC): No power defined");
    return PowerResult::kError;
  }
  DebugMsg("Power: %s", NameOf(power));
  if (!game || !target) return PowerResult::kError;
  if (Resisted(game, power, target)) {
    TDPrintLine("%s resisted by %s", NameOf(power), NameOf(target));
    PlayEvadeSound(game);
    return PowerResult::kDone;
  }
  const CNPCKind* kind = nullptr;
  for (const CNPCKind& row : kNPCKinds)
    if (row.kind == power->kind) kind = &row;
  if (!kind) {
    TDPrintLine("ERROR (DoPowerNPC): Undefined power %d", power->kind);
    return PowerResult::kError;
  }
  CNPCPower p{game, power, CSubject(game, target), CSubject(game, user)};
  // Both sums are byte amounts, as the modifier record's own values are:
  // each is held at 255 (a 300-turn power lasts 255 turns, never 44).
  p.threshold = FitAmount<uint8_t>(int64_t{power->save} + (modifier ? modifier[0] : 0));
  p.duration = FitAmount<uint8_t>(int64_t{power->duration} + (modifier ? modifier[1] : 0));
  if (kind->before) {
    const PowerResult result = kind->before(p);
    if (result != PowerResult::kGoOn) return result;
  }
  int evaded = 0;
  if (kind->save && (power->save || kind->always)) {
    int total = 0;
    if (!RollSave(game, power, kind->type, target, nullptr, &total)) return PowerResult::kError;
    NoteSave(kind->save, p.threshold, total);
    evaded = SaveEvades(total, p.threshold);
  }
  // The damage kinds have no action of their own: a save may only lessen them.
  const int partial = !kind->action;
  if (evaded && !partial) {
    TDPrintLine("%s evaded by %s!", NameOf(power), NameOf(target));
    PlayEvadeSound(game);
    return PowerResult::kDone;
  }
  if (!p.Target()) return PowerResult::kDone;
  if (partial) {
    // DAMAGEPC: another set of dice for every param2 levels of the character.
    const int per = power->kind == kPowerDamagePC ? power->param2 : 0;
    const int level = game->activeChar ? game->activeChar->level : 0;
    return DamageBy(p, per ? ClampToInt32(int64_t{level} / per + 1) : 1, evaded);
  }
  return kind->action(p);
}

}  // namespace

int DoPowerNPC(CGame* game, CGCreaturePower* power, CGCreature* target, CGCreature* user, const uint8_t* modifier) {
  return ApplyNPCPower(game, power, target, user, modifier) == PowerResult::kError ? 0 : 1;
}
