// Trap, Damage and CreatureDamage.
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "script/commands/combat/amount_words.h"
#include "script/commands/combat/combat_check_commands.h"
#include "script/commands/combat/combat_targets.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/combat/attack.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_fx.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/party_list.h"
#include "world/party/stats/status_panel.h"

namespace {

constexpr int16_t kDamageSound = 7;  // the hit sound and effect of scripted damage
// The value a natural 100 gives the find roll. It meets any difficulty up to this number.
constexpr int kCriticalFind = 32767;

// How the damage shows.
enum class DamageFX { None, Hit, Sound, Flash };

// The defaults hold when no option says otherwise: messages appear, a death ends the script and
// the hit effect is shown.
struct CDamageOptions {
  bool messages = true;
  bool deathContinues = false;
  DamageFX fx = DamageFX::Hit;
};

// The script stops where it is (not as an error): a death unless -DEATHCONT.
void EndScript(CScriptCall& call) {
  // This returns to the caller like any other call, so the steps after it, such as setting hit
  // points to 0 and showing the effect, still run.
  if (call.engine) call.engine->JumpToTag(0);
}

void ShowDamage(CGame* game, DamageFX fx) {
  switch (fx) {
    case DamageFX::Hit:
      game->attackHitSound = kDamageSound;
      ShowHitFXAt(game, game->partyColumn, game->partyRow);
      break;
    case DamageFX::Sound:
      PlaySoundID(game, kDamageSound, 0);
      break;
    case DamageFX::Flash:
      DoFX(game, 1, kDamageSound, -1, -1);
      break;
    case DamageFX::None:
      break;
  }
}

// On a creature the hit shows where it stands.
void ShowCreatureDamage(CGame* game, CGCreature* creature, DamageFX fx) {
  // Flash has no branch here because no option of CreatureDamage sets it.
  if (fx == DamageFX::Hit) {
    game->attackHitSound = kDamageSound;
    ShowHitFX(game, creature);
  } else if (fx == DamageFX::Sound) {
    PlaySoundID(game, kDamageSound, 0);
  }
}

// DEATH goes straight to the body: a vehicle is not consulted and takes nothing, even if it still
// has hit points.
void Killed(CScriptCall& call, CGCreature* body, const CDamageOptions& options) {
  if (options.messages) TDPrintLine("You are killed!");
  if (!options.deathContinues) EndScript(call);
  if (body) body->hp = 0;
  UpdateStatusValue(call.game, kStatusHP, 0);
}

// The points go to the vehicle while it has hit points, else to the body.
void TakeDamage(CScriptCall& call, CGCreature* body, CGVehicle* vehicle, int amount, const CDamageOptions& options) {
  CGame* game = call.game;
  // The vehicle absorbs the whole amount with no carry-over: 10 points against a vehicle with 3
  // leave it at 0 and the body untouched. Only the next hit reaches the body.
  if (vehicle && vehicle->hp > 0) {
    if (options.messages)
      TDPrint("Your %s takes %d point(s) of damage!", vehicle->GetName() ? vehicle->GetName() : "", amount);
    // The clamped subtraction keeps a huge amount from wrapping around to a positive 16-bit value,
    // which would look like survival. A result below 0 is set to 0 further down.
    vehicle->hp = SubtractClamped<int16_t>(vehicle->hp, amount);
    if (vehicle->hp > 0) {
      if (options.messages) TDPrintLine(" (HP:%d)", vehicle->hp);
    } else {
      // Ends the line the damage message left open. The surviving branch ends it with the
      // remaining hit points instead.
      if (options.messages) TDNewLine();
      if (!options.deathContinues) EndScript(call);
      vehicle->hp = 0;
    }
    UpdateStatusValue(game, kStatusVehicleHP, vehicle->hp);
    return;
  }
  if (!body) return;
  if (options.messages) TDPrintLine("You take %d point(s) of damage!", amount);
  body->hp = SubtractClamped<int16_t>(body->hp, amount);
  // Exactly 0 already counts as death. The value is reset before the status panel is updated, so
  // the panel does not show a negative number.
  if (body->hp <= 0) {
    if (!options.deathContinues) EndScript(call);
    body->hp = 0;
  }
  UpdateStatusValue(game, kStatusHP, body->hp);
}

// The saving throw of a trap: 1 evaded.
int TrapSaved(CGame* game, const CSaveLetter& save, int target) {
  const CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  const int roll = RandomInt(1, 100);
  // Without a body or definition the save counts as 0, but the roll and the skill bonus still
  // apply.
  const int value = body && body->def ? FitCode<int16_t>(body->def->saves[save.saveIndex]) : 0;
  // Roll 45, save 20 and bonus 5 make 70, which evades a target of 70.
  const int modified = ClampToInt32(int64_t{roll} + value + GetSkillBonus(game, save.skillKind));
  if (game->verbosity >= 3) TDPrintLine("Save: %c  Roll: %d  Modified: %d", save.letter, roll, modified);
  return modified >= target;
}

// A character whose class can find traps may find this one: 1 found.
int TrapFound(CGame* game, int difficulty) {
  const CGPC* pc = game->activeChar;
  // A class with a traps value of 0 gets no roll at all, so even a natural 100 is out of its
  // reach.
  if (!pc || !pc->classDef || pc->classDef->traps == 0) return 0;
  const int roll = RandomInt(1, 100);
  DebugMsg("Find/disarm trap unmodified roll=%d", roll);
  // A natural 1 skips both branches and leaves this at 0, with rating and bonus ignored. That
  // meets only a difficulty of 0 or less.
  int value = 0;
  if (roll == 100) {
    TDPrintLine("Find trap critical success!");
    value = kCriticalFind;
  } else if (roll != 1) {
    // Roll 50, rating 20 and bonus 5 make 75, enough for a difficulty of 75.
    value = ClampToInt32(int64_t{roll} + GetPMRating(pc) + GetSkillBonus(game, 0));
    DebugMsg("Find/disarm trap roll=%d (%d)", value, difficulty);
    if (value >= difficulty) TDPrintLine("Find trap success!");
  }
  return value >= difficulty;
}

// What the options of Trap, Damage and CreatureDamage ask for.
struct DamageReading {
  // Read only by HitParkedVehicle, so a command whose table holds -ZMVEHICLE must set it before
  // reading its options. Of the three commands only Damage does.
  CGame* game = nullptr;
  CDamageOptions options;
  int difficulty = 0;           // Trap: -FDTRAP
  bool findRoll = false;        // -FDTRAP was given, any difficulty
  CGVehicle* vehicle = nullptr;  // Damage: the vehicle hit
  int killCheck = 1;            // CreatureDamage: -NOANR leaves it out
};

// The options Damage and CreatureDamage share.
int NoMessages(DamageReading& r, CScriptOption&) {
  r.options.messages = false;
  return kOptionNext;
}

// The effect is a template argument, so each table row gets its own plain handler. Effect options
// overwrite one another, and the last one given wins.
template <DamageFX Fx>
int SetDamageFX(DamageReading& r, CScriptOption&) {
  r.options.fx = Fx;
  return kOptionNext;
}

int DeathContinues(DamageReading& r, CScriptOption&) {
  r.options.deathContinues = true;
  return kOptionNext;
}

int TakeDifficulty(DamageReading& r, CScriptOption& option) {
  r.difficulty = option.Int(0);
  r.findRoll = true;
  return kOptionNext;
}

// -ZMVEHICLE: the vehicle parked for the zoom map takes the damage.
int HitParkedVehicle(DamageReading& r, CScriptOption&) {
  // A later -NOFX or -SOUND replaces the flash but leaves the vehicle chosen here.
  r.options.fx = DamageFX::Flash;
  // This replaces the character's own vehicle. If none is parked, the damage falls to the body.
  r.vehicle = r.game->parkedVehicle;
  return kOptionNext;
}

int NoKillCheck(DamageReading& r, CScriptOption&) {
  r.killCheck = 0;
  return kOptionNext;
}

constexpr ScriptOptionRow<DamageReading> kTrapOptions[] = {
    {"-DEATHCONT", DeathContinues, 0},
    {"-FDTRAP", TakeDifficulty, 1},
};

constexpr ScriptOptionRow<DamageReading> kDamageOptions[] = {
    {"-NOMESSAGE", NoMessages, 0},
    {"-NOFX", SetDamageFX<DamageFX::None>, 0},
    {"-SOUND", SetDamageFX<DamageFX::Sound>, 0},
    {"-ZMVEHICLE", HitParkedVehicle, 0},
    {"-DEATHCONT", DeathContinues, 0},
};

constexpr ScriptOptionRow<DamageReading> kCreatureDamageOptions[] = {
    {"-NOMESSAGE", NoMessages, 0},
    {"-NOFX", SetDamageFX<DamageFX::None>, 0},
    {"-SOUND", SetDamageFX<DamageFX::Sound>, 0},
    {"-NOANR", NoKillCheck, 0},
};

}  // namespace

// Amount, options and save type are checked before any roll, so a faulty statement neither evades
// nor hurts. The chances to evade come next, and only then the damage.
int ScriptTrap(CScriptCall& call) {
  CGame* game = call.game;
  // A save type is useless without its target, so a second argument demands a third. Options start
  // at position 3, so a trap without a save passes 0 as its type to reach them.
  if (call.Count() >= 2 && !call.Need(3)) return 0;
  const char* amountText = call.Text(0);
  const bool death = IsWord(amountText, "DEATH");
  CScriptDice dice;
  if (!death && !ReadTrapDice(amountText, &dice)) return call.Fail("Invalid amount argument \"%s\"", amountText);
  DamageReading reading;
  if (!ReadScriptOptions(call, kTrapOptions, reading, 3)) return 0;
  const CDamageOptions& options = reading.options;
  const int difficulty = reading.difficulty;
  // Only the first character counts, so "FORT" reads as F here, unlike in FindSaveWord. A lone
  // amount is treated as type 0, no save.
  const char saveType = call.Count() >= 2 ? call.Text(1)[0] : '0';
  const CSaveLetter* save = nullptr;
  if (saveType != '0') {
    save = FindSaveLetter(saveType);
    if (!save) return call.Fail("Invalid save type \"%c\"", saveType);
  }
  // Either success is enough. A made save short-circuits the find roll, so that roll and its
  // messages are skipped.
  const bool evaded = (save && TrapSaved(game, *save, call.Int(2))) || (reading.findRoll && TrapFound(game, difficulty));
  if (evaded) {
    TDPrintLine("Evaded!");
    PlaySoundID(game, kEvadeSound, 0);
    return 1;
  }
  CGPC* pc = game->activeChar;
  CGCreature* body = pc ? pc->body : nullptr;
  if (death) {
    Killed(call, body, options);
  } else {
    // As Damage's: an amount below 1 does nothing. Taken off, a negative
    // count would heal past the body's maximum.
    const int amount = RollTrapDice(dice);
    if (amount < 1) return 1;
    TakeDamage(call, body, pc ? pc->vehicle : nullptr, amount, options);
  }
  // Trap has no option that changes the effect, so the hit effect is fixed here.
  ShowDamage(game, DamageFX::Hit);
  return 1;
}

int ScriptDamage(CScriptCall& call) {
  CGame* game = call.game;
  CGPC* pc = game->activeChar;
  DamageReading reading;
  reading.game = game;
  // Set before the options are read, so that -ZMVEHICLE can replace it.
  reading.vehicle = pc ? pc->vehicle : nullptr;
  if (!ReadScriptOptions(call, kDamageOptions, reading, 1)) return 0;
  const CDamageOptions& options = reading.options;
  CGVehicle* vehicle = reading.vehicle;
  CGCreature* body = pc ? pc->body : nullptr;
  if (IsWord(call.Text(0), "DEATH")) {
    Killed(call, body, options);
  } else {
    // A percentage is taken of the body's maximum even when a vehicle takes the points: 25% with a
    // maximum of 40 costs the vehicle 10. Without a body the maximum is 0, and a percentage still
    // yields 1.
    const int amount = ReadScriptAmount(call.Text(0), body && body->def ? body->def->hpMax : 0);
    if (amount < 1) return 1;
    TakeDamage(call, body, vehicle, amount, options);
  }
  ShowDamage(game, options.fx);
  return 1;
}

int ScriptCreatureDamage(CScriptCall& call) {
  CGame* game = call.game;
  // The index is used as given, not reduced modulo 256 as in ScriptCheckCombat.
  const int index = call.Int(0);
  CGCreature* creature = ScriptCreatureAt(call, index);
  if (!creature) return call.Fail("Could not get creature %d", index);
  DamageReading reading;
  if (!ReadScriptOptions(call, kCreatureDamageOptions, reading, 2)) return 0;
  const CDamageOptions& options = reading.options;
  const int killCheck = reading.killCheck;
  if (IsWord(call.Text(1), "DEATH")) {
    // DEATH prints no damage line, with or without -NOMESSAGE.
    creature->hp = 0;
    ShowCreatureDamage(game, creature, options.fx);
  } else {
    const int amount = ReadScriptAmount(call.Text(1), creature->def ? creature->def->hpMax : 0);
    // An amount below 1 skips the damage but not the kill check below, whereas ScriptDamage
    // returns at once.
    if (amount >= 1) {
      creature->hp = SubtractClamped<int16_t>(creature->hp, amount);
      if (options.messages)
        TDPrintLine("%s takes %d point(s) of damage!", creature->GetName() ? creature->GetName() : "", amount);
      ShowCreatureDamage(game, creature, options.fx);
    }
  }
  // With -NOANR the statement ends here, and a creature brought to 0 hit points or fewer gets no
  // kill handling from this command.
  if (!killCheck) return 1;
  const EncounterResult killed = CheckCreatureKilled(game, creature, nullptr);
  if (killed == EncounterResult::kFailed) return call.FailQuiet();
  if (killed == EncounterResult::kWon) game->scriptAction = 1;
  return 1;
}
