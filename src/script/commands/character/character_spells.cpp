// GiveCSpells, GiveCSpellsEx and CheckSPCost: the active character's
// complex spells.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "script/commands/character/character_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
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

namespace {

struct SpellGift {
  CGame* game = nullptr;
  CGPC* pc = nullptr;
  SpellOutcome outcome;
  uint16_t id = 0;  // GiveCSpells: set by -ID
  int check = 1;    // GiveCSpellsEx: what the listed IDs get
  int give = 1;
  // The spells given, in order, once the statement is read whole; the
  // option that gave them names the failure of the list.
  std::vector<uint16_t> given;
  const char* giveWord = nullptr;
};

// Reading stops at the first spell the character may not learn. A spell the
// statement gives is known to the checks after it, as the list will hold it.
int Verified(SpellGift& g, uint16_t id) {
  const int giving = std::find(g.given.begin(), g.given.end(), id) != g.given.end();
  if (giving && g.pc->classDef && g.pc->classDef->HasSpell(id)) {
    g.outcome.code = kSpellKnown;
    g.outcome.failed = 1;
  } else {
    g.outcome.failed = !VerifySpell(g.game, g.pc, id, &g.outcome.code);
  }
  return g.outcome.failed ? kOptionStop : kOptionNext;
}

int Given(SpellGift& g, uint16_t id, const char* word) {
  if (!g.pc) return 0;
  g.given.push_back(id);
  if (!g.giveWord) g.giveWord = word;
  g.outcome.code = kSpellGiven;
  return 1;
}

// The spells the statement gave go onto the character's list.
int GiveListed(CScriptCall& call, const SpellGift& g) {
  for (const uint16_t id : g.given) {
    if (AppendSpell(g.pc, id)) continue;
    if (*g.giveWord) return call.FailOption(g.giveWord, "Could not append new spell to list");
    return call.Fail("Could not append new spell to list");
  }
  return 1;
}

int VerifyID(SpellGift& g, CScriptOption& option) {
  if (g.id == 0) return option.call.FailOption(option.word, "ID undefined");
  return Verified(g, g.id);
}

int GiveID(SpellGift& g, CScriptOption& option) {
  if (g.id == 0) return option.call.FailOption(option.word, "ID undefined");
  if (!Given(g, g.id, option.word)) return option.call.FailOption(option.word, "Could not append new spell to list");
  return kOptionNext;
}

int TakeSpellTag(SpellGift& g, CScriptOption& option) {
  g.outcome.tagIndex = option.At(0);
  return kOptionNext;
}

int TakeResultFlag(SpellGift& g, CScriptOption&) {
  g.outcome.resultFlag = 1;
  return kOptionNext;
}

constexpr ScriptOptionRow<SpellGift> kGiveOptions[] = {
    {"-ID", SetOptionName<&SpellGift::id, kNamedID>, 1},
    {"-VERIFY", VerifyID, 0},
    {"-TAG", TakeSpellTag, 1},
    {"-GIVE", GiveID, 0},
    {"-RESULTFLAG", TakeResultFlag, 0},
};

// GiveCSpellsEx: a listed ID is checked, given or both, as the last
// -VERIFY or -GIVE says.
int ListedID(SpellGift& g, CScriptOption& option) {
  uint16_t id = 0;
  if (!option.call.Name(option.index, &id, "ID")) return kOptionFailed;
  if (id == 0) return option.call.Fail("ID undefined");
  if (g.check && Verified(g, id) == kOptionStop) return kOptionStop;
  if (g.give && !Given(g, id, "")) return option.call.Fail("Could not append new spell to list");
  return kOptionNext;
}

int VerifyOnly(SpellGift& g, CScriptOption&) {
  g.check = 1;
  g.give = 0;
  return kOptionNext;
}

int GiveOnly(SpellGift& g, CScriptOption&) {
  g.check = 0;
  g.give = 1;
  return kOptionNext;
}

constexpr ScriptOptionRow<SpellGift> kGiveExOptions[] = {
    {"-VERIFY", VerifyOnly, 0},
    {"-GIVE", GiveOnly, 0},
    {"-TAG", TakeSpellTag, 1},
    {"-RESULTFLAG", TakeResultFlag, 0},
    {kScriptValueWords, ListedID, 0},
};

int GiveSpells(CScriptCall& call, ScriptOptionTable<SpellGift> options) {
  SpellGift g;
  g.game = call.game;
  g.pc = call.game->activeChar;
  if (!ReadScriptOptions(call, options, g)) return 0;
  if (!GiveListed(call, g)) return 0;
  return Finish(call, g.outcome);
}

}  // namespace

int ScriptGiveCSpells(CScriptCall& call) { return GiveSpells(call, kGiveOptions); }

int ScriptGiveCSpellsEx(CScriptCall& call) { return GiveSpells(call, kGiveExOptions); }

namespace {

// Each -MULT multiplies the cost once more.
int TakeMultiplier(int& multiplier, CScriptOption& option) {
  multiplier = MultiplyClamped<int32_t>(multiplier, option.ByteAmount(0));
  return kOptionNext;
}

constexpr ScriptOptionRow<int> kCostOptions[] = {{"-MULT", TakeMultiplier, 1}};

}  // namespace

int ScriptCheckSPCost(CScriptCall& call) {
  CGame* game = call.game;
  int multiplier = 1;
  if (!ReadScriptOptions(call, kCostOptions, multiplier, 4)) return 0;
  uint16_t id = 0;
  const CGCSpell* spell = game->spells && call.Names(0, &id) ? game->spells->Get(id) : nullptr;
  if (!spell) return 1;
  const CGPC* pc = game->activeChar;
  const char* valueWord = call.Text(2);
  int value = call.Int(2);
  if (strcmp(valueWord, "SP") == 0) value = pc ? pc->spellPoints : 0;
  else if (strcmp(valueWord, "SPM") == 0) value = pc ? pc->maxSpellPoints : 0;
  const ValueTest holds = CompareValueOp(MultiplyClamped<int32_t>(spell->spCost, multiplier), call.Text(1), value, value);
  if (holds == ValueTest::kUnknownOperator) return call.Fail("Unknown condition: %s", call.Text(1));
  return holds == ValueTest::kHolds ? call.JumpToTag(call.Int(3)) : 1;
}
