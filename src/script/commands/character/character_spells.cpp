// GiveCSpells, GiveCSpellsEx and CheckSPCost: the active character's
// complex spells.
#include <cstring>
#include <new>

#include "gamedata/character/character.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "script/commands/character/character_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"

namespace {

// The result codes -RESULTFLAG hands on as the SFLAG value.
constexpr uint8_t kSpellNone = 0;
constexpr uint8_t kSpellGiven = 1;
constexpr uint8_t kSpellNotOfClass = 2;
constexpr uint8_t kSpellKnown = 3;
constexpr uint8_t kSpellTooCostly = 4;

// 1 when the character may learn the spell; 0 with *code set when the
// check names a reason (a missing list or spell leaves it).
int VerifySpell(const CGame* game, const CGPC* pc, uint16_t id, uint8_t* code) {
  if (!pc) return 0;
  if (!pc->classDef || !pc->classDef->HasSpell(id)) return *code = kSpellNotOfClass, 0;
  if (pc->knownSpells && pc->knownSpells->Contains(id)) return *code = kSpellKnown, 0;
  const CGCSpell* spell = game->spells ? game->spells->Get(id) : nullptr;
  if (!spell) return 0;
  if (spell->spCost > pc->maxSpellPoints) return *code = kSpellTooCostly, 0;
  return 1;
}

int AppendSpell(CGPC* pc, uint16_t id) {
  if (!pc) return 0;
  if (!pc->knownSpells) {
    pc->knownSpells = new (std::nothrow) CWList();
    if (!pc->knownSpells) return 0;
  }
  return pc->knownSpells->Add(id);
}

// What the two commands share at their end: the result flag and the jump.
struct SpellOutcome {
  int failed = 0;
  uint8_t code = kSpellNone;
  int resultFlag = 0;
  int tagIndex = -1;
};

int Finish(CScriptCall& call, const SpellOutcome& outcome) {
  if (outcome.resultFlag) call.game->sflag = outcome.code;
  if (outcome.tagIndex < 0) return 1;
  const char* tag = call.Text(outcome.tagIndex);
  const int inverted = tag[0] == '!';
  if (outcome.failed != inverted) return 1;
  if (!inverted) return call.JumpToText(outcome.tagIndex);
  if (call.engine && call.engine->Goto(tag + 1)) return 1;
  return call.Fail("Invalid tag %s", tag + 1);
}

}  // namespace

int ScriptGiveCSpells(CScriptCall& call) {
  static constexpr ScriptOption kOptions[] = {{"-ID", 1}, {"-VERIFY", 0}, {"-TAG", 1}, {"-GIVE", 0}, {"-RESULTFLAG", 0}};
  CGame* game = call.game;
  if (!game) return 1;
  CGPC* pc = game->activeChar;
  SpellOutcome outcome;
  uint16_t id = 0;
  for (int index = 0; index < call.Count() && !outcome.failed; ++index) {
    const char* word = call.Text(index);
    const ScriptOption* option = CScriptCall::FindOption(word, kOptions);
    if (!option) return call.InvalidOption(word);
    if (!call.TakeOptionValues(&index, option->word, option->values)) return 0;
    if (strcmp(word, "-ID") == 0) {
      id = call.UShort(index);
    } else if (strcmp(word, "-VERIFY") == 0) {
      if (id == 0) return call.FailOption(word, "ID undefined");
      outcome.failed = !VerifySpell(game, pc, id, &outcome.code);
    } else if (strcmp(word, "-TAG") == 0) {
      outcome.tagIndex = index;
    } else if (strcmp(word, "-GIVE") == 0) {
      if (id == 0) return call.FailOption(word, "ID undefined");
      if (!AppendSpell(pc, id)) return call.FailOption(word, "Could not append new spell to list");
      outcome.code = kSpellGiven;
    } else {
      outcome.resultFlag = 1;
    }
  }
  return Finish(call, outcome);
}

int ScriptGiveCSpellsEx(CScriptCall& call) {
  static constexpr ScriptOption kOptions[] = {{"-VERIFY", 0}, {"-GIVE", 0}, {"-TAG", 1}, {"-RESULTFLAG", 0}};
  CGame* game = call.game;
  if (!game) return 1;
  CGPC* pc = game->activeChar;
  SpellOutcome outcome;
  int check = 1, give = 1;
  for (int index = 0; index < call.Count() && !outcome.failed; ++index) {
    const char* word = call.Text(index);
    if (word[0] != '-') {
      const uint16_t id = call.UShort(index);
      if (id == 0) return call.Fail("ID undefined");
      if (check && !VerifySpell(game, pc, id, &outcome.code)) outcome.failed = 1;
      else if (give && !AppendSpell(pc, id)) return call.Fail("Could not append new spell to list");
      else if (give) outcome.code = kSpellGiven;
      continue;
    }
    const ScriptOption* option = CScriptCall::FindOption(word, kOptions);
    if (!option) return call.InvalidOption(word);
    if (!call.TakeOptionValues(&index, option->word, option->values)) return 0;
    if (strcmp(word, "-VERIFY") == 0) check = 1, give = 0;
    else if (strcmp(word, "-GIVE") == 0) check = 0, give = 1;
    else if (strcmp(word, "-TAG") == 0) outcome.tagIndex = index;
    else outcome.resultFlag = 1;
  }
  return Finish(call, outcome);
}

int ScriptCheckSPCost(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  int multiplier = 1;
  for (int index = 4; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-MULT") != 0) return call.InvalidOption(word);
    if (!call.TakeOptionValues(&index, word, 1)) return 0;
    multiplier *= call.Byte(index);
  }
  const CGCSpell* spell = game->spells ? game->spells->Get(call.UShort(0)) : nullptr;
  if (!spell) return 1;
  const CGPC* pc = game->activeChar;
  const char* valueWord = call.Text(2);
  int value = call.Int(2);
  if (strcmp(valueWord, "SP") == 0) value = pc ? pc->spellPoints : 0;
  else if (strcmp(valueWord, "SPM") == 0) value = pc ? pc->maxSpellPoints : 0;
  const int holds = CompareValueOp(spell->spCost * multiplier, call.Text(1), value, value);
  if (holds < 0) return call.Fail("Unknown condition: %s", call.Text(1));
  return holds ? call.JumpToNumber(3) : 1;
}
