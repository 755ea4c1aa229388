// CheckCondition, Heal, HealVehicle, Cure and GiveSP.
#include <algorithm>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/commands/combat/amount_words.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/party/stats/status_panel.h"

namespace {

// Script commands that give hit points, vehicle hit points or spell points, end one condition, or
// branch on a condition of the active character. The three that give points work out a gain from
// an amount word or MAX, hold it to a maximum unless -EXTRA is given, store it and print it. Heal
// and Cure act on the active character's body or, with -TARGET, on the script creature. Having no
// effect is not a failure: Heal, Cure and GiveSP then set the state kScriptInc and return 1, and
// HealVehicle can jump to a tag.
CGCreature* ActiveBody(const CGame* game) {
  return game && game->activeChar ? game->activeChar->body : nullptr;
}

// A call without an engine is allowed; the state is then dropped.
void SetState(CScriptCall& call, uint8_t state) {
  if (call.engine) call.engine->SetState(state);
}

// The gain an amount word gives toward the maximum; MAX is the caller's.
// Without extra, what passes the maximum is cut (to 0 when already there).
int CutToMaximum(int amount, int current, int maximum, int extra) {
  // The sum is made in 64 bits, so a huge amount cannot overflow and slip under the maximum.
  if (extra || int64_t{current} + amount <= maximum) return amount;
  // At 18 of 20 a gain of 5 becomes 2. At 25 of 20, which an earlier -EXTRA can leave, the
  // difference is -5 and the result 0, so nothing is taken away.
  return std::max(0, maximum - current);
}

struct CConditionRow {
  const char* word;
  bool (*holds)(const CGCreature& body);
};

// WOUNDED needs the definition for its maximum, so a body without one does not count as wounded.
const CConditionRow kConditions[] = {
    {"WOUNDED", [](const CGCreature& b) { return b.def && b.hp < b.def->hpMax; }},
    {"POISONED", [](const CGCreature& b) { return b.poisoned != 0; }},
    {"ASLEEP", [](const CGCreature& b) { return b.asleep != 0; }},
    {"NOMOVE", [](const CGCreature& b) { return b.legsParalysed != 0; }},
    {"NOATTACK", [](const CGCreature& b) { return b.armsParalysed != 0; }},
    {"DEAD", [](const CGCreature& b) { return b.hp < 1; }},
};

// The conditions Cure ends: when the creature has it, and what clearing it resets.
struct CCureRow {
  bool (*afflicted)(const CGCreature& c);
  void (*clear)(CGCreature* c);
};

// Poison is cured without an option.
constexpr CCureRow kCurePoison = {[](const CGCreature& c) { return c.poisoned != 0; },
                                  [](CGCreature* c) { c->poisoned = 0, c->poison = 0; }};
// The test looks at the flag alone, but clearing also resets both sleep values.
constexpr CCureRow kCureSleep = {[](const CGCreature& c) { return c.asleep != 0; },
                                 [](CGCreature* c) { c->asleep = 0, c->sleep[0] = 0, c->sleep[1] = 0; }};
constexpr CCureRow kCureNoMove = {[](const CGCreature& c) { return c.legsParalysed != 0; },
                                  [](CGCreature* c) { c->legsParalysed = 0; }};
constexpr CCureRow kCureNoAttack = {[](const CGCreature& c) { return c.armsParalysed != 0; },
                                    [](CGCreature* c) { c->armsParalysed = 0; }};

// What the healing options ask for.
struct HealOptions {
  // One struct serves four commands. Each option table fills only some of these fields and the
  // rest keep their defaults.
  int extra = 0;
  int skipNoEffect = 0;
  int target = 0;
  int showHPMax = 0;
  // The opposite default to skipNoEffect: GiveSP is silent about having no effect unless asked,
  // Heal speaks unless told not to.
  int showNoEffect = 0;
  // The index of the argument that holds the tag, not the tag itself; -1 means no jump.
  int tagIndex = -1;
  // 0 means no percentage was given, and the full maximum applies.
  uint8_t maxPercent = 0;
  const CCureRow* cure = &kCurePoison;
};

// EXTRA and SKIPNE may be written with or without their leading "-".
constexpr ScriptOptionRow<HealOptions> kHealOptions[] = {
    {"EXTRA", SetOptionFlag<&HealOptions::extra>, 0},
    {"-EXTRA", SetOptionFlag<&HealOptions::extra>, 0},
    {"SKIPNE", SetOptionFlag<&HealOptions::skipNoEffect>, 0},
    {"-SKIPNE", SetOptionFlag<&HealOptions::skipNoEffect>, 0},
    {"-TARGET", SetOptionFlag<&HealOptions::target>, 0},
    {"-SHOWHPM", SetOptionFlag<&HealOptions::showHPMax>, 0},
};

constexpr ScriptOptionRow<HealOptions> kHealVehicleOptions[] = {
    {"-ITAG", SetOptionIndex<&HealOptions::tagIndex>, 1},
    {"-MAXP", SetOptionNumber<&HealOptions::maxPercent>, 1},
    {"-EXTRA", SetOptionFlag<&HealOptions::extra>, 0},
};

// The condition Cure ends: the last named, poison when none is.
template <const CCureRow* Cure>
int SetCure(HealOptions& o, CScriptOption&) {
  o.cure = Cure;
  return kOptionNext;
}

constexpr ScriptOptionRow<HealOptions> kCureOptions[] = {
    {"-TARGET", SetOptionFlag<&HealOptions::target>, 0},
    {"-SLEEP", SetCure<&kCureSleep>, 0},
    {"-NOMOVE", SetCure<&kCureNoMove>, 0},
    {"-NOATTACK", SetCure<&kCureNoAttack>, 0},
};

constexpr ScriptOptionRow<HealOptions> kGiveSPOptions[] = {
    {"-EXTRA", SetOptionFlag<&HealOptions::extra>, 0},
    {"-SHOWNE", SetOptionFlag<&HealOptions::showNoEffect>, 0},
};

}  // namespace

int ScriptCheckCondition(CScriptCall& call) {
  const char* word = call.Text(0);
  const CConditionRow* row = nullptr;
  for (const CConditionRow& r : kConditions)
    if (IsWord(word, r.word)) row = &r;
  // An unknown word fails even when there is no active character; a known word without one counts
  // as not holding, and the script goes on.
  if (!row) return call.Fail("Invalid type \"%s\"", word);
  const CGCreature* body = ActiveBody(call.game);
  if (body && row->holds(*body)) return call.JumpToText(1);
  return 1;
}

int ScriptHeal(CScriptCall& call) {
  CGame* game = call.game;
  HealOptions o;
  if (!ReadScriptOptions(call, kHealOptions, o, 1)) return 0;
  const int extra = o.extra, skipNoEffect = o.skipNoEffect, target = o.target, showHPMax = o.showHPMax;
  CGCreature* body = ActiveBody(game);
  CGCreature* creature = target ? game->scriptCreature.Get() : body;
  if (!creature || !creature->def) return call.Fail("Target creature undefined");
  const int maximum = creature->def->hpMax;
  // This reads the definition's mode, not the creature's own, so an ally made with -SETHOSTILE is
  // shown as its definition says.
  const bool percentShown = creature->def->aiMode != ai_mode::kBody && !showHPMax;

  int amount = 0;
  if (IsWord(call.Text(0), "MAX")) {
    // At or above the maximum this is 0 or less: 25 of 20 gives -5. The hit points then stay as
    // they are and the test below reports no effect.
    amount = maximum - creature->hp;
    if (creature->hp < maximum) creature->hp = ClampShort(maximum);
  } else {
    amount = ReadScriptAmount(call.Text(0), maximum);
    if (amount > 0) {
      // The amount said is the amount the hit points could take.
      amount = static_cast<int>(AddToField(creature->hp, CutToMaximum(amount, creature->hp, maximum, extra)));
    }
  }
  if (amount <= 0) {
    if (!skipNoEffect) TDPrintLine("No effect");
    // Set even when -SKIPNE keeps the message back, so a script can still tell that nothing was
    // gained.
    SetState(call, kScriptInc);
    return 1;
  }
  // Compared by pointer, so -TARGET on the active character's own body still reads as the player's
  // gain and updates the status panel.
  if (creature == body) TDPrint("Gained");
  else TDPrint("%s gained", creature->GetName() ? creature->GetName() : "");
  if (percentShown) TDPrintLine(" %d HP (total=%d%%)", amount, GetPercent(creature->hp, maximum));
  else TDPrintLine(" %d HP (%d/%d)", amount, creature->hp, maximum);
  if (creature == body) UpdateStatusValue(game, kStatusHP, creature->hp);
  return 1;
}

int ScriptHealVehicle(CScriptCall& call) {
  CGame* game = call.game;
  HealOptions o;
  if (!ReadScriptOptions(call, kHealVehicleOptions, o, 2)) return 0;
  const int tagIndex = o.tagIndex, extra = o.extra;
  const uint8_t maxPercent = o.maxPercent;
  if (!IsWord(call.Text(0), "PC")) return call.Fail("Invalid vehicle: %s", call.Text(0));
  CGVehicle* vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
  if (!vehicle) vehicle = game->parkedVehicle;
  // A vehicle without a definition or with a maximum of 0 counts as none. The parked vehicle is
  // not tried in its place, since that choice is already made.
  if (vehicle && (!vehicle->def || vehicle->def->hpMax == 0)) vehicle = nullptr;

  int amount = 0;
  if (vehicle) {
    const int maximum = vehicle->def->hpMax;
    const int cap = maxPercent ? PercentOfMaximum(maxPercent, maximum) : maximum;
    if (IsWord(call.Text(1), "MAX")) {
      // With a cap of 40, a vehicle at 30 gains 10. One at 60 gives -20, keeps its hit points and
      // ends at "No effect".
      amount = cap - vehicle->hp;
      if (vehicle->hp < cap) vehicle->hp = ClampShort(cap);
    } else {
      // Unlike Heal, a number below 1 fails the call here instead of having no effect.
      const int number = call.Int(1);
      if (number < 1) return call.Fail("Invalid amount: %d", number);
      amount = static_cast<int>(
          AddToField(vehicle->hp, CutToMaximum(ReadScriptAmount(call.Text(1), cap), vehicle->hp, cap, extra)));
    }
  }
  // The amount stays 0 without a vehicle, so the pointer is used below only when one was found.
  // The maximum printed is the definition's, not the -MAXP cap.
  if (amount > 0) {
    TDPrintLine("%s gained %d HP (%d/%d)", vehicle->GetName() ? vehicle->GetName() : "", amount, vehicle->hp,
                vehicle->def->hpMax);
    UpdateStatusValue(game, kStatusVehicleHP, vehicle->hp);
    return 1;
  }
  TDPrintLine("No effect");
  if (tagIndex >= 0) return call.JumpToText(tagIndex);
  return 1;
}

int ScriptCure(CScriptCall& call) {
  CGame* game = call.game;
  HealOptions o;
  if (!ReadScriptOptions(call, kCureOptions, o)) return 0;
  const int target = o.target;
  const CCureRow* cure = o.cure;
  CGCreature* body = ActiveBody(game);
  CGCreature* creature = target ? game->scriptCreature.Get() : body;
  // Unlike Heal, no definition is needed, because curing reads no maximum.
  if (!creature) return call.Fail("Target creature undefined");
  // Only the chosen condition is tested: a poisoned creature that is awake gets "No effect" from
  // -SLEEP and stays poisoned.
  if (!cure->afflicted(*creature)) {
    TDPrintLine("No effect");
    SetState(call, kScriptInc);
    return 1;
  }
  cure->clear(creature);
  if (creature == body) TDPrintLine("You are cured!");
  else TDPrintLine("%s is cured!", creature->GetName() ? creature->GetName() : "");
  return 1;
}

int ScriptGiveSP(CScriptCall& call) {
  CGame* game = call.game;
  HealOptions o;
  if (!ReadScriptOptions(call, kGiveSPOptions, o, 1)) return 0;
  const int extra = o.extra, showNoEffect = o.showNoEffect;
  CGPC* pc = game->activeChar;
  int amount = 0;
  // Without an active character, or with one that has no spell points to fill, the amount stays 0
  // and pc is not used further down.
  if (pc && pc->maxSpellPoints > 0) {
    const int maximum = pc->maxSpellPoints;
    amount = IsWord(call.Text(0), "MAX") ? maximum - pc->spellPoints : ReadScriptAmount(call.Text(0), maximum);
    if (amount > 0) amount = CutToMaximum(amount, pc->spellPoints, maximum, extra);
  }
  // The amount becomes what the field really took, which can be less than asked, so it is tested
  // again before anything is reported.
  if (amount > 0) amount = static_cast<int>(AddToField(pc->spellPoints, amount));
  if (amount > 0) {
    TDPrintLine("Gained %d SP (%d/%d)", amount, pc->spellPoints, pc->maxSpellPoints);
    UpdateStatusValue(game, kStatusSP, pc->spellPoints);
    return 1;
  }
  if (showNoEffect) TDPrintLine("No effect");
  SetState(call, kScriptInc);
  return 1;
}
