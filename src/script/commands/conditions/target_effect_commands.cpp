// DamageSelectedTarget, DoEffectSelectedTarget and Effect: damage and
// effects on the creature at the script target, and a plain effect run.
#include <algorithm>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/commands/combat/amount_words.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/combat/attack.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"

namespace {

CGCreature* ActiveBody(const CGame* game) { return game->activeChar ? game->activeChar->body : nullptr; }

// A script's attack on the target sounds as the party's.
CGCreature* TargetCreature(CGame* game, uint8_t quiet) {
  game->attackMissSound = kPartyMissSound;
  game->attackHitSound = kPartyHitSound;
  return GetPCAttackTarget(game, game->scriptTargetX, game->scriptTargetY, quiet);
}

const char* NameOf(const CGCreature* creature) { return creature->GetName() ? creature->GetName() : ""; }

void PrintHit(const CGame* game, const CGCreature* creature, int damage) {
  const int percent = GetPercent(creature->hp, creature->def ? creature->def->hpMax : 0);
  if (game->verbosity <= 1) {
    TDPrintLine("--HIT!!!");
  } else if (game->verbosity == 2) {
    TDPrintLine("--HIT!!! (%d%% %s)", percent, NameOf(creature));
  } else {
    TDPrintLine("--HIT!!! (%s)", NameOf(creature));
    TDPrintLine("Damage: %d (HP:%d%%)", damage, percent);
  }
}

// The caster's save and duration modifiers from its level and class: levels
// past the threshold (0 none) count by the level steps they make. Bytes.
void CasterModifiers(const CGame* game, uint8_t threshold, uint8_t modifier[2]) {
  const CGPC* pc = game->activeChar;
  const CGClassDef* cls = pc ? pc->classDef : nullptr;
  if (!cls) return;
  const int level = pc->level;
  int base = level, extra = 0;
  if (threshold != 0 && level > threshold) base = threshold, extra = level - threshold;
  const uint8_t s = cls->casterSaveMod, d = cls->casterDurationMod[0], v = cls->casterDurationMod[1];
  // Byte amounts, as the modifiers are: worked out wide and held at 255, so a
  // high level never wraps a modifier back to a small one.
  uint8_t save = FitAmount<uint8_t>(MultiplyWide(s, base)), duration = FitAmount<uint8_t>(MultiplyWide(d, base));
  if (extra > 0) {
    const int steps = LevelFromPoints(extra, 1.0f);
    save = FitAmount<uint8_t>(AddWide(save, MultiplyWide(s, steps)));
    duration = FitAmount<uint8_t>(AddWide(duration, MultiplyWide(d, steps)));
  }
  if (v != 0) duration = FitAmount<uint8_t>(duration / v);
  modifier[0] = save;
  modifier[1] = duration;
}

// -EFFECT: the effect a hit that does not kill has as well.
int TakeEffect(int& effect, CScriptOption& option) {
  uint16_t id = 0;
  if (!option.Names(0, &id)) return option.call.FailOption(option.word, "Effect %d failed", option.Int(0));
  effect = id;
  return kOptionNext;
}

constexpr ScriptOptionRow<int> kDamageOptions[] = {{"-EFFECT", TakeEffect, 1}};

// What DoEffectSelectedTarget's options ask for.
struct TargetEffect {
  CGame* game = nullptr;
  uint8_t quiet = 0;
  uint8_t threshold = 0;
  uint8_t modifier[2] = {0, 0};
  int modified = 0;
  int doneTag = -1;
};

// -CASTERMOD: the modifiers from the caster, by the -CMTL threshold read so far.
int TakeCasterModifiers(TargetEffect& e, CScriptOption&) {
  CasterModifiers(e.game, e.threshold, e.modifier);
  e.modified = 1;
  return kOptionNext;
}

template <int Which>
int TakeModifier(TargetEffect& e, CScriptOption& option) {
  e.modifier[Which] = option.Byte(0);
  e.modified = 1;
  return kOptionNext;
}

constexpr ScriptOptionRow<TargetEffect> kEffectOptions[] = {
    {"-QUIET", SetOptionFlag<&TargetEffect::quiet>, 0},
    {"-CASTERMOD", TakeCasterModifiers, 0},
    {"-CMTL", SetOptionNumber<&TargetEffect::threshold>, 1},
    {"-SAVEMOD", TakeModifier<0>, 1},
    {"-DURMOD", TakeModifier<1>, 1},
    {"-DTAG", SetOptionIndex<&TargetEffect::doneTag>, 1},
};

// -USER CREATURE or TARGETPC: who the effect comes from.
int TakeUser(CGCreature*& user, CScriptOption& option) {
  CGame* game = option.call.game;
  const char* who = option.Text(0);
  if (strcmp(who, "CREATURE") == 0) {
    user = game->scriptCreature.Get();
  } else if (strcmp(who, "TARGETPC") == 0) {
    const CGPC* pc = game->scriptObject.Get<CGPC>();
    if (!pc || !pc->body) return option.call.FailOption("-USER TARGETPC", "Could not get target PC");
    user = pc->body;
  } else {
    return option.call.FailOption(option.word, "Invalid option: %s", who);
  }
  return kOptionNext;
}

constexpr ScriptOptionRow<CGCreature*> kUserOptions[] = {{"-USER", TakeUser, 1}};

}  // namespace

int ScriptDamageSelectedTarget(CScriptCall& call) {
  CGame* game = call.game;
  CScriptDice dice;
  if (!ReadDiceWithSides(call.Text(0), &dice))
    return call.Fail("Invalid amount argument \"%s\"", call.Text(0));
  int effect = 0;
  if (!ReadScriptOptions(call, kDamageOptions, effect, 1)) return 0;
  CGCreature* creature = TargetCreature(game, 0);
  if (!creature) return 1;
  // Dice below 0 (a negative bonus) do no damage: taken off, they would
  // heal past the creature's maximum.
  const int damage = std::max(0, DiceRoll(dice.count, dice.sides, dice.bonus));
  creature->hp = SubtractClamped<int16_t>(creature->hp, damage);
  PrintHit(game, creature, damage);
  ShowHitFX(game, creature);
  if (effect && creature->hp > 0 && !DoEffectNPC(game, FitCode<uint16_t>(effect), creature, ActiveBody(game), nullptr))
    return call.Fail("Effect %d failed", effect);
  const EncounterResult killed = CheckCreatureKilled(game, creature, nullptr);
  if (killed == EncounterResult::kFailed) return call.FailQuiet();
  if (killed == EncounterResult::kWon) game->scriptAction = 1;
  return 1;
}

int ScriptDoEffectSelectedTarget(CScriptCall& call) {
  CGame* game = call.game;
  uint16_t effect = 0;
  if (!call.Names(0, &effect)) return call.Fail("Effect %d failed", call.Int(0));
  TargetEffect e;
  e.game = game;
  if (!ReadScriptOptions(call, kEffectOptions, e, 1)) return 0;
  const uint8_t quiet = e.quiet;
  uint8_t* modifier = e.modifier;
  const int modified = e.modified, doneTag = e.doneTag;
  CGCreature* creature = TargetCreature(game, quiet);
  if (!creature) return 1;
  if (!quiet) TDPrintLine("--HIT!!!");
  if (!DoEffectNPC(game, effect, creature, ActiveBody(game), modified ? modifier : nullptr))
    return call.Fail("Effect %d failed", effect);
  const EncounterResult killed = CheckCreatureKilled(game, creature, nullptr);
  if (killed == EncounterResult::kFailed) return call.FailQuiet();
  if (killed == EncounterResult::kWon) {
    game->scriptAction = 1;
    if (doneTag >= 0) return call.JumpToText(doneTag);
  }
  return 1;
}

int ScriptEffect(CScriptCall& call) {
  CGame* game = call.game;
  uint16_t effect = 0;
  if (!call.Names(0, &effect)) return call.Fail("Effect %d failed", call.Int(0));
  CGCreature* user = nullptr;
  if (!ReadScriptOptions(call, kUserOptions, user, 1)) return 0;
  if (DoEffect(game, effect, user, nullptr, nullptr) == PowerResult::kError) return call.Fail("Effect %d failed", effect);
  return 1;
}
