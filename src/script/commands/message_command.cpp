/*
 * Builds output from a script command's arguments by running them through the kParts table. Rows
 * tie an option word to a small handler, which takes what it prints from the game state or the
 * script engine and returns whether to go on, end the message or fail. Plain text takes the same
 * path through the catch-all row. Handlers that find no character, creature or item print nothing
 * or 0, so the rest of the message still follows. Since parts are printed as they are read, a
 * failing part leaves the earlier ones already printed.
 */
#include "script/commands/message_command.h"

#include <cstdint>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/tables/complex_spells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/party/party_list.h"
#include "world/stores/store_visit.h"

namespace {

constexpr int kSHMsgNoEffect = 1;

// The text goes in as the argument of "%s", so a percent sign in script text is printed and not
// read as a format.
void PrintText(const char* text) { TDPrint("%s", text ? text : ""); }
void PrintNumber(long long value) { TDPrint("%lld", value); }

CGInventory* Inventory(const CGame* game) { return game->activeChar ? game->activeChar->inventory : nullptr; }

int32_t Currency(const CGame* game) {
  const CGInventory* inventory = Inventory(game);
  // FindType gives one item, so the result is that item's quantity; no active character, no
  // inventory and no currency item all count as 0.
  const CGItem* money = inventory ? inventory->FindType(kItemTypeCurrency) : nullptr;
  return money ? money->quantity : 0;
}

// -PRICE and -SELLPRICE: the cost through the price factor, halves up.
template <int Selling>
int Price(CGame& game, CScriptOption& option) {
  const int cost = option.Int(0);
  if (cost < 1) return option.call.FailOption(option.word, "Invalid cost %d", cost);
  const double factor = GetPriceFactor(&game, 0);
  // With a factor of 1.5 a cost of 5 gives 7.5 and prints 8, while selling gives 5 / 1.5 = 3.33
  // and prints 3. A factor of 0 makes the sell price 0 instead of dividing by it.
  const double price = Selling ? (factor != 0.0 ? cost / factor : 0.0) : cost * factor;
  PrintNumber(ClampRealTo<int64_t>(price + 0.5));
  return kOptionNext;
}

// -DEF tag: the Def line's first argument; -DEFARGS tag: all of them.
template <int AllArguments>
int Def(CGame&, CScriptOption& option) {
  CScriptCall& call = option.call;
  uint16_t tag = 0;
  if (!option.Name(0, &tag, "tag")) return kOptionFailed;
  if (!call.engine) return call.FailOption("-DEF", "Invalid DEF tag %d", tag);
  if (!AllArguments) {
    const char* text = call.engine->GetDefArg(tag, 0);
    if (!text) return call.FailOption("-DEF", "Invalid DEF tag %d", tag);
    PrintText(text);
    return kOptionNext;
  }
  const CScriptLine* line = call.engine->GetLineByTag(tag);
  if (!line) return call.FailOption("-DEF", "Invalid DEF tag %d", tag);
  for (int i = 0; i < line->GetArgCount(); ++i) {
    if (i > 0) PrintText(" ");
    PrintText(line->GetArg(i));
  }
  return kOptionNext;
}

int SpellName(CGame& game, CScriptOption& option) {
  const CGCSpellList* spells = game.spells;
  const CGCSpell* spell = spells ? static_cast<const CGCSpell*>(spells->spells.Get(option.Int(0))) : nullptr;
  if (spell) PrintText(spell->name);
  return kOptionNext;
}

// -SPCOST id[*factor]: the SP cost, times the factor as a byte (the low
// byte of the whole product).
int SpellCost(CGame& game, CScriptOption& option) {
  // The id is parsed to 64 bits and tested against the list before it is narrowed to int; narrowed
  // first, 4294967297 would wrap to 1 and show another spell's cost. An id outside the list costs
  // 0.
  int64_t id = 0;
  const char* op = nullptr;
  const int read = ParseBoundedNumber(option.Text(0), INT64_MIN, INT64_MAX, &id, &op);
  const CGCSpellList* spells = game.spells;
  int cost = 0;
  if (spells && id >= 1 && id <= spells->spells.GetSize()) {
    const CGCSpell* spell = spells->Get(static_cast<int>(id));
    cost = spell ? spell->spCost : 0;
  }
  // op points just past the number, so "12*3" reads id 12 and then the factor 3; text without a
  // leading number gets no factor.
  if (read && *op == '*') cost = FitAmount<uint8_t>(MultiplyWide(cost, ParseInt64(op + 1)));
  PrintNumber(cost);
  return kOptionNext;
}

int ItemCount(CGame& game, CScriptOption& option) {
  const CGItem* item = nullptr;
  if (strcmp(option.Text(0), "TARGET") == 0) {
    CGItem* object = nullptr;
    if (!option.call.TakeScriptObject(&object)) return kOptionFailed;
    item = object;
  } else if (const CGInventory* inventory = Inventory(&game)) {
    item = inventory->GetChecked(option.Int(0), 1);
  }
  PrintNumber(item ? item->quantity : 0);
  return kOptionNext;
}

int Facing(CGame& game, CScriptOption&) {
  static const char* const kNames[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  // The facing indexes kNames, so a value that is no compass facing must be kept out; it prints
  // nothing.
  if (IsCompassFacing(game.partyFacing)) PrintText(kNames[game.partyFacing]);
  return kOptionNext;
}

// -SHM NEUSE: the "no effect" message; any other kind ends the message.
int SpecialMessage(CGame&, CScriptOption& option) {
  if (strcmp(option.Text(0), "NEUSE") != 0) return kOptionDone;
  PrintText(GetSHMsgText(kSHMsgNoEffect));
  return kOptionNext;
}

// -PARTYONLY: the rest is for a party only.
int PartyOnly(CGame& game, CScriptOption&) { return game.party ? kOptionNext : kOptionDone; }

int NewLine(CGame&, CScriptOption&) {
  TDNewLine();
  return kOptionNext;
}

int PCName(CGame& game, CScriptOption&) {
  PrintText(game.activeChar ? BodyName(game.activeChar->body) : "");
  return kOptionNext;
}

int CurrencyHeld(CGame& game, CScriptOption&) {
  PrintNumber(Currency(&game));
  return kOptionNext;
}

int Credit(CGame& game, CScriptOption&) {
  PrintNumber(game.scriptCreature.Get() ? game.scriptCreature.Get()->credit : 0);
  return kOptionNext;
}

int CreatureName(CGame& game, CScriptOption&) {
  PrintText(game.scriptCreature.Get() ? game.scriptCreature.Get()->GetName() : "");
  return kOptionNext;
}

int TrueName(CGame& game, CScriptOption&) {
  PrintText(game.scriptCreature.Get() ? game.scriptCreature.Get()->GetTrueName() : "");
  return kOptionNext;
}

// One handler serves the rows that print a plain number field of the game; the template argument
// is the pointer to that member.
template <auto Register>
int PrintRegister(CGame& game, CScriptOption&) {
  PrintNumber(game.*Register);
  return kOptionNext;
}

// Text, and any option word no row names, is printed as it is.
int PrintWord(CGame&, CScriptOption& option) {
  PrintText(option.word);
  return kOptionNext;
}

// The number is how many values the handler needs after its word. A new handler takes effect only
// through a row here; without one its word would fall to the kScriptAnyWord row and be printed as
// text.
constexpr ScriptOptionRow<CGame> kParts[] = {
    {"-NL", NewLine, 0},
    {"-PCNAME", PCName, 0},
    {"-CURRENCY", CurrencyHeld, 0},
    {"-PRICE", Price<0>, 1},
    {"-SELLPRICE", Price<1>, 1},
    {"-CREDIT", Credit, 0},
    {"-CREATURE", CreatureName, 0},
    {"-NAME", TrueName, 0},
    {"-DIR", Facing, 0},
    {"-DEF", Def<0>, 1},
    {"-DEFARGS", Def<1>, 1, nullptr, "-DEF"},
    {"-SPELLNAME", SpellName, 1, nullptr, "-SPNAME"},
    {"-SPCOST", SpellCost, 1},
    {"-ICOUNT", ItemCount, 1},
    {"-SHM", SpecialMessage, 1},
    {"-TARGETX", PrintRegister<&CGame::scriptTargetX>, 0},
    {"-TARGETY", PrintRegister<&CGame::scriptTargetY>, 0},
    {"-TARGETNUMBER", PrintRegister<&CGame::scriptNumber>, 0},
    {"-SFLAG", PrintRegister<&CGame::sflag>, 0},
    {"-PARTYONLY", PartyOnly, 0},
    {kScriptAnyWord, PrintWord, 0},
};

}  // namespace

int ScriptCMessage(CScriptCall& call) { return ReadScriptOptions(call, kParts, *call.game) ? 1 : 0; }
