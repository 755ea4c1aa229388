// Powers on the party side: a character's body is the target, and the
// character's inventory, resistances and modifiers take part.
#include <algorithm>
#include <string>

#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "world/game/script_context.h"
#include "world/combat/pc_resistance.h"
#include "world/game/script_runs.h"
#include "world/combat/powers.h"
#include "world/combat/powers_support.h"
#include "world/combat/saving_throws.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/party/party_active.h"
#include "world/game/script_runs.h"
#include "world/party/party_place.h"
#include "world/turns/light.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"

using namespace powers;

namespace {

constexpr unsigned kSleepTurnPause = 250;

// One application of DoPower: the power, its user and target found again
// after anything that may run a script, the character, and the place.
struct CPartyPower {
  CGame* game;
  CGCreaturePower* power;
  CSubject user, target;
  // May be the active character even when the target is no member's body, because CharacterOfBody
  // falls back on it; null when there is none.
  CGPC* pc;
  // Fixed once by DoPower before the action runs, so graphics appear where the power struck even
  // if the target is gone by then.
  int column = 0, row = 0;
  int announce = 0;
  // Set only when a save was really rolled and lost. A power without a difficulty leaves it 0, and
  // Effect then reports kDone instead of kFailedSave.
  int failedSave = 0;

  CGCreature* User() const { return user.Get(); }
  CGCreature* Target() const { return target.Get(); }
  // A count of turns in a byte counter: held at 255, never wrapped short.
  uint8_t Duration() const { return FitAmount<uint8_t>(power->duration); }

  void Announce() const {
    if (announce) TDPrintLine("%s:", NameOf(Target()));
  }
  // The save of the kind when the power has a difficulty (always: SLEEP).
  enum class Evasion { kError, kNotEvaded, kEvaded };
  // The target is looked up at the time of the roll. kError means that no save could be rolled,
  // and callers must end the power on it instead of treating it as a lost save.
  Evasion Evades(const char* what, uint8_t type, int always = 0) {
    if (!power->save && !always) return Evasion::kNotEvaded;
    int total = 0;
    if (!RollSave(game, power, type, Target(), pc, &total)) return Evasion::kError;
    NoteSave(what, power->save, total);
    if (SaveEvades(total, power->save)) return Evasion::kEvaded;
    failedSave = 1;
    return Evasion::kNotEvaded;
  }
  void EvadedLine() const {
    TDPrintLine("%s evaded!", NameOf(power));
    PlayEvadeSound(game);
  }
  // The announcement and the save of a kind that an evasion ends: kGoOn to
  // act, else the result to give.
  PowerResult AnnounceAndSave(const char* what, uint8_t type) {
    Announce();
    const Evasion evaded = Evades(what, type);
    if (evaded == Evasion::kError) return PowerResult::kError;
    if (evaded == Evasion::kEvaded) {
      EvadedLine();
      return PowerResult::kDone;
    }
    return PowerResult::kGoOn;
  }
  PowerResult Effect(int already = 0) const {
    ShowPowerFX(game, power, column, row);
    return failedSave ? PowerResult::kFailedSave : already ? PowerResult::kAlready : PowerResult::kDone;
  }
};

// The kinds' actions; each gives DoPower's result.
using Action = PowerResult (*)(CPartyPower&);

// The member pointer selects the counter, so legs and arms share one path. The count is replaced,
// not added to: with 10 turns left, a power of 3 leaves 3.
PowerResult Paralyze(CPartyPower& p, const char* what, uint8_t CGCreature::* limb, const char* line) {
  if (const PowerResult result = p.AnnounceAndSave(what, kSaveWill); result != PowerResult::kGoOn) return result;
  if (CGCreature* target = p.Target()) target->*limb = p.Duration();
  TDPrintLine("%s", line);
  return p.Effect();
}
PowerResult LegsParalyze(CPartyPower& p) {
  return Paralyze(p, "Immobilize movement", &CGCreature::legsParalysed, "Legs paralyzed!");
}
PowerResult ArmsParalyze(CPartyPower& p) {
  return Paralyze(p, "Immobilize attacks", &CGCreature::armsParalysed, "Arms paralyzed!");
}

// No save is rolled here; DoPowerTheft decides the outcome, and its zero becomes kError.
PowerResult Theft(CPartyPower& p) {
  p.Announce();
  return DoPowerTheft(p.game, p.power, p.User(), p.Target()) ? PowerResult::kDone : PowerResult::kError;
}

// The message and the graphic appear only when PutOutLightOnDarkMap reports a change, but the
// power counts as done either way.
PowerResult Darkness(CPartyPower& p) {
  CGame* game = p.game;
  if (PutOutLightOnDarkMap(game)) {
    TDPrintLine("It is dark!");
    ShowPowerFX(game, p.power, p.column, p.row);
  }
  return PowerResult::kDone;
}

// Unlike the kinds that use AnnounceAndSave, an evasion need not end this one: a nonzero param1 is
// the percentage that still gets through. A roll of 15 with param1 at 50 costs 7 hit points.
PowerResult Damage(CPartyPower& p) {
  p.Announce();
  const CPartyPower::Evasion evaded = p.Evades("Damage", kSaveFort);
  if (evaded == CPartyPower::Evasion::kError) return PowerResult::kError;
  int damage = RollPowerDamage(p.power, 1);
  if (evaded == CPartyPower::Evasion::kEvaded) {
    if (p.power->param1 == 0) return p.EvadedLine(), PowerResult::kDone;
    TDPrintLine("%s partially evaded! (%d%% damage)", NameOf(p.power), p.power->param1);
    PlayEvadeSound(p.game);
    damage = PartOfDamage(damage, p.power->param1);
  }
  // The party's craft (the active character's) takes the blow for any
  // member, as in a fight.
  CGVehicle* vehicle = p.game->activeChar ? p.game->activeChar->vehicle : nullptr;
  // The blow is never split. A craft with 5 hit points struck for 12 drops to 0 and the body loses
  // nothing; the next blow finds no hit points in the craft and reaches the body.
  if (vehicle && vehicle->hp > 0) vehicle->hp = ClampShort(std::max<int64_t>(0, SubtractWide(vehicle->hp, damage)));
  else if (CGCreature* target = p.Target()) target->hp = ClampShort(std::max<int64_t>(0, SubtractWide(target->hp, damage)));
  // The message is data from the power, so DamageMessage fills in the number and the finished text
  // is printed through "%s", never used as a format itself.
  if (p.power->message) TDPrintLine("%s", DamageMessage(p.power->message, damage).c_str());
  else TDPrintLine("%s causes %d damage!", NameOf(p.power), damage);
  return p.Effect();
}

PowerResult Poison(CPartyPower& p) {
  CGCreature* target = p.Target();
  const int already = target && target->poisoned != 0;
  // A body already poisoned is left alone unless the power has kPowerDoSave. With that flag the
  // save is still rolled, so the caller can learn that it failed, but the running poison is not
  // restarted.
  if (already && !(p.power->flags & kPowerDoSave)) return PowerResult::kAlready;
  p.Announce();
  const CPartyPower::Evasion evaded = p.Evades("Poison", kSaveFort);
  if (evaded == CPartyPower::Evasion::kError) return PowerResult::kError;
  if (evaded == CPartyPower::Evasion::kEvaded) return p.EvadedLine(), already ? PowerResult::kAlready : PowerResult::kDone;
  // Fetched again because the pointer taken before the save may no longer be valid.
  target = p.Target();
  if (!already && target) {
    target->poison = 0;
    target->poisoned = FitCode<int16_t>(p.power->ownerEffect);
  }
  TDPrintLine("%s", p.power->message ? p.power->message : "Poison!");
  // Poison takes its graphic from param1 and param2, not from the power's fx pair, which is why it
  // does not end through Effect and works out the same results itself.
  if (p.power->param1 || p.power->param2) DoFX(p.game, p.power->param1, p.power->param2, p.column, p.row);
  return p.failedSave ? PowerResult::kFailedSave : already ? PowerResult::kAlready : PowerResult::kDone;
}

// Sleep that lasts world turns while the character sleeps on, each turn a new
// save to wake up.
PowerResult Sleep(CPartyPower& p) {
  CGame* game = p.game;
  // A sleep power that strikes the same body during the world turns run below stops here, so it
  // does not start a second loop inside the first.
  if (p.Target() && p.Target()->asleep) return PowerResult::kDone;
  p.Announce();
  // The last argument forces the roll even when the power has no difficulty.
  const CPartyPower::Evasion evaded = p.Evades("Sleep", kSaveWill, 1);
  if (evaded == CPartyPower::Evasion::kError) return PowerResult::kError;
  if (evaded == CPartyPower::Evasion::kEvaded) return p.EvadedLine(), PowerResult::kDone;
  // The field holds the code of the owning effect, not a mere yes or no.
  if (CGCreature* target = p.Target()) target->asleep = FitCode<int16_t>(p.power->ownerEffect);
  ShowPowerFX(game, p.power, p.column, p.row);
  // The bound ends the sleep even if every save to wake is lost. Each pass runs a world turn,
  // pauses, rolls the save and, if the sleeper stays asleep, runs the turn script.
  for (int turn = 0; turn < kMaxSleepTurns; ++turn) {
    TDPrintLine("You are asleep!");
    DoWorldTurn(game);
    if (!game->playing) break;
    ASleep(kSleepTurnPause);
    // The world turn may have killed or removed the sleeper, so the body is looked up again before
    // its hit points are read or a save is rolled for it.
    CGCreature* target = p.Target();
    if (IsQuitPosted() || !target || target->hp <= 0) break;
    int total = 0;
    if (!RollSave(game, p.power, kSaveWill, target, p.pc, &total)) return PowerResult::kError;
    NoteSave("Sleep", p.power->save, total);
    if (SaveEvades(total, p.power->save)) {
      TDPrintLine("You wake up!");
      break;
    }
    if (!CheckRunTurnScript(game)) {
      // The script may have removed the body, hence another lookup before the sleep is lifted.
      if (CGCreature* sleeper = p.Target()) sleeper->asleep = 0;
      return PowerResult::kError;
    }
  }
  if (CGCreature* target = p.Target()) target->asleep = 0;
  // Reaching this point means the first save was lost, so the result is the same whether the
  // character woke, died or slept through the last turn.
  return PowerResult::kFailedSave;
}

PowerResult Stun(CPartyPower& p) {
  if (const PowerResult result = p.AnnounceAndSave("Stun", kSaveWill); result != PowerResult::kGoOn) return result;
  CGCreature* target = p.Target();
  const uint8_t turns = p.Duration();
  // The active character's stun goes through RaiseAutoTurns, while another body keeps it in its
  // own delay. That delay is only ever raised: at 5, a stun of 3 leaves 5 and a stun of 8 makes it
  // 8.
  if (target && p.game->activeChar && target == p.game->activeChar->body) {
    RaiseAutoTurns(p.game, turns);
  } else if (target && target->delay < turns) {
    target->delay = turns;
  }
  TDPrintLine("Stunned!");
  return p.Effect();
}

// The creature must not be null; both callers check the user first. A creature without a
// definition has a maximum of 0 and so counts as fully healed.
int MaxHP(const CGCreature* creature) { return creature->def ? creature->def->hpMax : 0; }

// Acts on the user and ignores the target, so there is no save and no announcement.
PowerResult HealSelf(CPartyPower& p) {
  CGCreature* user = p.User();
  if (!user) {
    TDPrintLine("ERROR (DoPower/HEALSELF): No user defined");
    return PowerResult::kError;
  }
  if (user->hp >= MaxHP(user)) return PowerResult::kDone;
  const int before = user->hp;
  // The sum is capped at the maximum, and the line below reports the real gain: at 25 of 30 hit
  // points, a roll of 8 gives 30 and prints 5.
  user->hp = ClampShort(std::min<int64_t>(MaxHP(user), AddWide(user->hp, RollPowerDamage(p.power, 1))));
  TDPrintLine("%s heals %d damage!", NameOf(user), user->hp - before);
  // Drawn at the user's own position, since the stored column and row belong to the target.
  if (p.power->fx[0]) DoFX(p.game, p.power->fx[0], p.power->fx[1], user->head.x, user->head.y);
  return PowerResult::kDone;
}

PowerResult TransferHP(CPartyPower& p) {
  CGCreature* user = p.User();
  if (!user) {
    TDPrintLine("ERROR (DoPower/TRANSFERHP): No user defined");
    return PowerResult::kError;
  }
  // A user at full health ends the power before the target is announced or has to save.
  if (user->hp >= MaxHP(user)) return PowerResult::kDone;
  if (const PowerResult result = p.AnnounceAndSave("Take HP", kSaveWill); result != PowerResult::kGoOn) return result;
  // Both bodies are fetched again after the save, and the missing points are measured on the fresh
  // user. If it is 5 short of its maximum, a roll of 12 moves only 5.
  user = p.User();
  CGCreature* target = p.Target();
  if (!user) return PowerResult::kDone;
  // Never below 0: a negative roll would move hit points the other way.
  const int n = std::max(0, std::min(RollPowerDamage(p.power, 1), MaxHP(user) - user->hp));
  if (target) target->hp = SubtractClamped<int16_t>(target->hp, n);
  user->hp = AddClamped<int16_t>(user->hp, n);
  TDPrintLine("%s transfers %d HP to %s!", NameOf(p.power), n, NameOf(user));
  return p.Effect();
}

// The sleep used while the party is split. It runs no world turns: it records the state on the
// body, marks the character and returns at once.
PowerResult SleepEx(CPartyPower& p) {
  if (p.Target() && p.Target()->asleep) return PowerResult::kDone;
  const CPartyPower::Evasion evaded = p.Evades("Sleep", kSaveWill, 1);
  if (evaded == CPartyPower::Evasion::kError) return PowerResult::kError;
  if (evaded == CPartyPower::Evasion::kEvaded) return p.EvadedLine(), PowerResult::kDone;
  if (CGCreature* target = p.Target()) {
    target->sleep[0] = 0;
    target->asleep = FitCode<int16_t>(p.power->ownerEffect);
    // Keeps the difficulty with the body, beside the counter cleared above, so that it outlives
    // this call.
    target->sleep[1] = p.power->save;
  }
  if (p.pc) p.pc->pcFlags |= kPCSleepEx;
  ShowPowerFX(p.game, p.power, p.column, p.row);
  return PowerResult::kFailedSave;
}

PowerResult Penalty(CPartyPower& p) {
  if (const PowerResult result = p.AnnounceAndSave("Apply penalty", kSaveWill); result != PowerResult::kGoOn) return result;
  // The list of modifiers is created on first need, and a power that reaches no character cannot
  // leave a penalty anywhere.
  if (!p.pc || !CheckCreatePointCMList(&p.pc->pointMods)) return PowerResult::kError;
  // The point-counter group is a byte; a number past it names no group.
  uint8_t target = 1;
  // A param2 of 0 keeps group 1. A value such as 300 does not fit the byte and is refused, where a
  // plain cast would have picked group 44.
  if (p.power->param2 && !FitName(p.power->param2, &target)) {
    TDPrintLine("ERROR (DoPower/PENALTY): Invalid group %d", p.power->param2);
    return PowerResult::kError;
  }
  // The penalty grows with the power's level: a duration of 3 at level 4 gives -12. The product is
  // taken wide and then clamped to a short, so a large one cannot wrap round to a bonus.
  const int64_t points = -MultiplyWide(p.power->duration, p.power->level);
  const PointModSet set = p.pc->pointMods->Set(target, p.power->param1, ClampShort(points),
                                               p.power->level);
  if (set == PointModSet::kFailed) {
    TDPrintLine("ERROR (DoPower/PENALTY): Could not add new point counter mod");
    return PowerResult::kError;
  }
  // The modifier already there stays as it is, so neither message nor graphic is shown.
  if (set == PointModSet::kKept) return p.failedSave ? PowerResult::kFailedSave : PowerResult::kAlready;
  if (p.power->message) TDPrintLine("%s", p.power->message);
  else TDPrintLine("%s!", NameOf(p.power));
  return p.Effect();
}

// Runs the power's script with the character as the active one and the
// power's target and user as the script's context; both are fetched anew
// afterwards, since the script may have removed them.
PowerResult Script(CPartyPower& p) {
  CGame* game = p.game;
  CGPC* before = game->activeChar;
  // The slot is noted because the script may replace or remove members, which would leave the old
  // pointer stale. Slot 0 means the character was not in the party, and then the pointer itself is
  // used to switch back.
  const int slotBefore = SlotOf(game, before);
  if (p.pc && p.pc != before) MakeActiveMember(game, p.pc);
  game->powerTarget = p.Target();
  game->powerUser = p.User();
  const int ran = RunScriptWithType(game, static_cast<CVPIList*>(p.power->reference), kScriptTypePower, 0);
  // Cleared right after the run so that later code does not find pointers to bodies the script may
  // have removed.
  game->powerTarget = game->powerUser = nullptr;
  if (p.pc && p.pc != before) {
    CGPC* back = slotBefore ? MemberAt(game, slotBefore) : before;
    // If the old slot is now empty, the character made active for the script, or whoever the
    // script chose, stays active.
    if (back) MakeActiveMember(game, back);
  }
  // A run that failed (too deeply nested, a command's error) ends the power,
  // and with it the statement or turn that used it.
  return ran ? PowerResult::kDone : PowerResult::kError;
}

PowerResult Circle(CPartyPower& p) {
  return DoAreaPowerCircle(p.game, kAreaPartySide, p.power, p.Target(), p.User(), nullptr) ? PowerResult::kDone
                                                                                           : PowerResult::kError;
}

PowerResult Test(CPartyPower&) {
  TDPrintLine("POWER_TEST");
  return PowerResult::kDone;
}

struct CPartyKind {
  uint16_t kind;
  Action action;
};
// DoPower searches this by kind, so the order of rows is free, but a kind without a row ends as an
// undefined power. kPowerDamagePC has none here.
const CPartyKind kPartyKinds[] = {
    {kPowerLParalyze, LegsParalyze}, {kPowerAParalyze, ArmsParalyze}, {kPowerTheft, Theft},
    {kPowerDarkness, Darkness},      {kPowerDamage, Damage},          {kPowerPoison, Poison},
    {kPowerSleep, Sleep},            {kPowerStun, Stun},              {kPowerHealSelf, HealSelf},
    {kPowerTransferHP, TransferHP},  {kPowerSleepEx, SleepEx},        {kPowerPenalty, Penalty},
    {kPowerScript, Script},          {kPowerCircle, Circle},          {kPowerTest, Test},
};

// The resisting item: its units are used up (and a replacement given).
int ResistedByItem(CPartyPower& p) {
  const CGCreaturePower* power = p.power;
  if (!power->resItem || !power->resQuantity || !p.pc || !p.pc->inventory) return 0;
  CGItem* item = p.pc->inventory->GetChecked(power->resItem, 1);
  // A stack that is too small does not resist at all and is not touched: with 3 units needed and 2
  // held, the power goes on.
  if (!item || item->quantity == 0 || item->quantity < power->resQuantity) return 0;
  p.game->DecInvItem(item, power->resQuantity);
  TDPrint("%s resisted by %s", NameOf(power), item->def && item->def->head.name ? item->def->head.name : "");
  if (p.game->party) TDPrintLine(" (%s)", NameOf(p.Target()));
  else TDNewLine();
  DoFX(p.game, power->resistedFX[0], power->resistedFX[1], p.column, p.row);
  // As many replacements are given as units were used: 3 spent bring 3 back.
  if (power->resReplaceItem) p.game->GiveInvItem(power->resReplaceItem, power->resQuantity);
  return 1;
}

}  // namespace

// Target, character and place are settled first, then the item and the character's resistances may
// stop the power, and only then does the table's action run. The order matters, because the
// resisting item is paid for before the character's own resistance is tried.
PowerResult DoPower(CGame* game, CGCreaturePower* power, CGCreature* user, CGCreature* target, uint8_t* result) {
  if (!game) return PowerResult::kError;
  if (!power) return PowerResult::kDone;
  // Must come before the subject, character and place are worked out, since all three depend on
  // the target.
  if (!target && game->activeChar) target = game->activeChar->body;
  CPartyPower p{game, power, CSubject(game, user), CSubject(game, target), CharacterOfBody(game, target)};
  PlaceOf(game, target, &p.column, &p.row);
  DebugMsg("Power: %s", NameOf(power));
  // A pending redraw is finished before any graphic is drawn, and a failed one ends the power with
  // nothing spent or changed by it.
  if (game->redrawNeeded && !game->RedrawAll()) return PowerResult::kError;
  if (ResistedByItem(p)) return PowerResult::kResisted;
  if (p.pc && p.pc->resistances && power->resistanceID &&
      CheckPCResistance(game, power->resistanceID, power->name, p.pc)) {
    DoFX(game, power->resistedFX[0], power->resistedFX[1], p.column, p.row);
    return PowerResult::kResisted;
  }
  uint16_t kind = power->kind;
  // With the party split, ordinary sleep would run whole world turns inside this call, so the form
  // that returns at once takes its place.
  if (kind == kPowerSleep && game->splitSlot) kind = kPowerSleepEx;
  // The target's name is announced only when there is a party, and a caller can silence it with a
  // nonzero first byte in result.
  p.announce = game->party && (!result || result[0] == 0);
  for (const CPartyKind& row : kPartyKinds)
    if (row.kind == kind) return row.action(p);
  TDPrintLine("ERROR (DoPower): Undefined power %d", kind);
  return PowerResult::kError;
}
