// CheckCombat, AbilCheck and CreatureAbilCheck.
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "script/commands/combat/combat_check_commands.h"
#include "script/commands/combat/combat_targets.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/party_list.h"

namespace {

// The base of an ability check on the party member: its attributes, a mean
// of some of them, or one of its body's saves.
struct CAbilityRow {
  const char* word;
  int (*base)(const CGPC& pc);
  // Hides this ability's result line unless -V is given. -S hides it even then.
  bool silentUnlessVerbose;
};

int Attribute(const CGPC& pc, int attribute) { return pc.attributes[attribute]; }

const CAbilityRow kAbilities[] = {
    {"STR", [](const CGPC& pc) { return Attribute(pc, kAttrStrength); }, false},
    {"AGI", [](const CGPC& pc) { return Attribute(pc, kAttrAgility); }, false},
    {"STA", [](const CGPC& pc) { return Attribute(pc, kAttrStamina); }, false},
    {"INT", [](const CGPC& pc) { return Attribute(pc, kAttrIntelligence); }, false},
    {"WIS", [](const CGPC& pc) { return Attribute(pc, kAttrWisdom); }, false},
    {"CHA", [](const CGPC& pc) { return Attribute(pc, kAttrCharisma); }, false},
    {"PER",
     [](const CGPC& pc) {
       // Whole-number mean with the fraction dropped: 14, 11 and 12 sum to 37 and give 12.
       return (Attribute(pc, kAttrWisdom) + Attribute(pc, kAttrIntelligence) + Attribute(pc, kAttrAgility)) / 3;
     },
     true},
    {"PILOT", [](const CGPC& pc) { return (Attribute(pc, kAttrIntelligence) + Attribute(pc, kAttrAgility)) / 2; },
     false},
};

// A missing creature or definition counts as a save of 0, so the check still runs on the roll and
// whatever else is added.
int DefinitionSave(const CGCreature* creature, const CSaveLetter& save) {
  return creature && creature->def ? FitCode<int16_t>(creature->def->saves[save.saveIndex]) : 0;
}

}  // namespace

int ScriptCheckCombat(CScriptCall& call) {
  // So 256 names the script creature and -1 names position 255.
  const int index = call.Int(0) & 0xFF;  // modulo 256, a negative index too
  CGCreature* creature = ScriptCreatureAt(call, index);
  // Only a missing script creature is an error. An empty list position falls through both tests,
  // and the script goes on without a jump.
  if (index == 0 && !creature) return call.Fail("Current creature undefined");
  if (creature && !IsCreaturePeaceful(creature)) return call.JumpToTag(call.Int(1));
  return 1;
}

namespace {

struct AbilityOptions {
  const CGPC* pc = nullptr;
  bool silent = false, verbose = false;
  // Sum of the -SKILL values read so far. -SKONLY tests it at the moment it is reached, so it has
  // to stand after the -SKILL options it is meant to judge.
  int skill = 0;
};

int Silent(AbilityOptions& o, CScriptOption&) {
  o.silent = true;
  return kOptionNext;
}

int Verbose(AbilityOptions& o, CScriptOption&) {
  o.verbose = true;
  return kOptionNext;
}

// Each -SKILL adds the character's value of the skill to the roll.
int AddSkill(AbilityOptions& o, CScriptOption& option) {
  uint16_t skill = 0;
  if (!option.Name(0, &skill, "skill ID")) return kOptionFailed;
  const int value = GetPMSkillValue(skill, o.pc);
  DebugMsg("Skill %d: %d", skill, value);
  // Several -SKILL options add up. The sum is formed wide and clamped, so it stops at the int
  // limits instead of wrapping.
  o.skill = ClampToInt32(AddWide(o.skill, value));
  return kOptionNext;
}

// -SKONLY: only who has the skill may try; without it the statement ends.
int SkilledOnly(AbilityOptions& o, CScriptOption&) { return o.skill == 0 ? kOptionDone : kOptionNext; }

constexpr ScriptOptionRow<AbilityOptions> kAbilityOptions[] = {
    {"-S", Silent, 0},
    {"-V", Verbose, 0},
    {"-SKILL", AddSkill, 1},
    {"-SKONLY", SkilledOnly, 0},
};

}  // namespace

// The character, the type word and the options are all settled before the roll, so a malformed
// statement fails without rolling or jumping.
int ScriptAbilCheck(CScriptCall& call) {
  CGame* game = call.game;
  if (!game->activeChar) return call.FailQuiet();
  const CGPC& pc = *game->activeChar;
  const char* word = call.Text(0);
  const CAbilityRow* ability = nullptr;
  for (const CAbilityRow& row : kAbilities)
    if (strcmp(word, row.word) == 0) ability = &row;
  // Save letters are tried only when no ability word matched, so from here on exactly one of
  // ability and save is set.
  const CSaveLetter* save = ability ? nullptr : FindSaveWord(word);
  if (!ability && !save) return call.Fail("Invalid type \"%s\"", word);

  AbilityOptions o;
  o.pc = &pc;
  const int read = ReadScriptOptions(call, kAbilityOptions, o, 3);
  // kOptionDone comes from -SKONLY and is a normal end: the statement succeeds with no roll and no
  // jump. Other early results are failures.
  if (read != kOptionNext) return read == kOptionDone ? 1 : 0;
  const bool silent = o.silent, verbose = o.verbose;
  const int skill = o.skill;
  const int roll = RandomInt(1, 100);
  const int base = ability ? ability->base(pc) : DefinitionSave(pc.body, *save);
  const int target = call.Int(1);
  // Starting from a 64-bit roll keeps a skill sum near the int limit from overflowing. Roll 40,
  // base 12, skill 5 and bonus 3 make 60, which passes a target of 60. An ability has no save row
  // and asks for the bonus of kind 0.
  const int modified = ClampToInt32(int64_t{roll} + base + skill + GetSkillBonus(game, save ? save->skillKind : 0));
  DebugMsgRaw("DBG (AbilCheck): Adj roll: %d (target: %d)", modified, target);
  const bool quiet = silent || (ability && ability->silentUnlessVerbose && !verbose);
  if (game->verbosity >= 3 && !quiet) TDPrintLine("Abil: %s  Roll: %d  Modified: %d", word, roll, modified);
  if (modified >= target) return call.JumpToTag(call.Int(2));
  return 1;
}

int ScriptCreatureAbilCheck(CScriptCall& call) {
  const int index = call.Int(0);
  const CGCreature* creature = ScriptCreatureAt(call, index);
  if (!creature) return call.Fail("Could not get creature %d", index);
  const char* word = call.Text(1);
  const CSaveLetter* save = FindSaveWord(word);
  // POWER has no save behind it. It is let through with save left null, so the bare roll is
  // compared with the target.
  if (!save && strcmp(word, "POWER") != 0) return call.Fail("Invalid type \"%s\"", word);
  const int target = call.Int(2);
  // Only the creature's own save is added, with no skill bonus: roll 55 and save 20 make 75, which
  // meets a target of 75.
  const int modified = RandomInt(1, 100) + (save ? DefinitionSave(creature, *save) : 0);
  DebugMsgRaw("DBG (CreatureAbilCheck): Adj roll: %d (target: %d)", modified, target);
  if (modified >= target) return call.JumpToTag(call.Int(3));
  return 1;
}
