#include "script/commands/message_command.h"

#include <cstdio>
#include <cstring>

#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/tables/complex_spells.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/party/party_list.h"
#include "world/stores/store_visit.h"

namespace {

constexpr int kSHMsgNoEffect = 1;

// What a part did: go on, end the command with success, or fail.
enum class Part { kNext, kDone, kFailed };

Part Result(int ok) { return ok ? Part::kNext : Part::kFailed; }

void PrintText(const char* text) { TDPrint("%s", text ? text : ""); }
void PrintNumber(long long value) { TDPrint("%lld", value); }

CGInventory* Inventory(const CGame* game) { return game->activeChar ? game->activeChar->inventory : nullptr; }

int32_t Currency(const CGame* game) {
  const CGInventory* inventory = Inventory(game);
  const CGItem* money = inventory ? inventory->FindType(kItemTypeCurrency) : nullptr;
  return money ? money->quantity : 0;
}

// -PRICE and -SELLPRICE: the cost through the price factor, halves up.
Part Price(CScriptCall& call, int* index, const char* option, int selling) {
  if (!call.TakeOptionValues(index, option, 1)) return Part::kFailed;
  const int cost = call.Int(*index);
  if (cost < 1) return Result(call.FailOption(option, "Invalid cost %d", cost));
  const double factor = GetPriceFactor(call.game, 0);
  const double price = selling ? (factor != 0.0 ? cost / factor : 0.0) : cost * factor;
  PrintNumber(static_cast<long long>(price + 0.5));
  return Part::kNext;
}

Part Def(CScriptCall& call, int* index, int allArguments) {
  if (!call.TakeOptionValues(index, "-DEF", 1)) return Part::kFailed;
  const uint16_t tag = call.UShort(*index);
  if (!call.engine) return Result(call.FailOption("-DEF", "Invalid DEF tag %d", tag));
  if (!allArguments) {
    const char* text = call.engine->GetDefArg(tag, 0);
    if (!text) return Result(call.FailOption("-DEF", "Invalid DEF tag %d", tag));
    PrintText(text);
    return Part::kNext;
  }
  const CScriptLine* line = call.engine->GetLineByTag(tag);
  if (!line) return Result(call.FailOption("-DEF", "Invalid DEF tag %d", tag));
  for (int i = 0; i < line->GetArgCount(); ++i) {
    if (i > 0) PrintText(" ");
    PrintText(line->GetArg(i));
  }
  return Part::kNext;
}

Part SpellName(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-SPNAME", 1)) return Part::kFailed;
  const CGCSpellList* spells = call.game->spells;
  const CGCSpell* spell = spells ? static_cast<const CGCSpell*>(spells->spells.Get(call.Int(*index))) : nullptr;
  if (spell) PrintText(spell->name);
  return Part::kNext;
}

// -SPCOST id[*factor]: the SP cost, times the factor as a byte.
Part SpellCost(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-SPCOST", 1)) return Part::kFailed;
  unsigned short id = 0, factor = 0;
  char op = 0;
  sscanf(call.Text(*index), "%hu%c%hu", &id, &op, &factor);
  const CGCSpellList* spells = call.game->spells;
  int cost = 0;
  if (spells && id >= 1 && id <= spells->spells.GetSize()) {
    const CGCSpell* spell = spells->Get(id);
    cost = spell ? spell->spCost : 0;
  }
  if (op == '*') cost = (cost * factor) & 0xFF;
  PrintNumber(cost);
  return Part::kNext;
}

Part ItemCount(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-ICOUNT", 1)) return Part::kFailed;
  const CGItem* item = nullptr;
  if (strcmp(call.Text(*index), "TARGET") == 0) {
    CGItem* object = nullptr;
    if (!call.TakeScriptObject(&object)) return Part::kFailed;
    item = object;
  } else if (const CGInventory* inventory = Inventory(call.game)) {
    item = inventory->GetChecked(call.Int(*index), 1);
  }
  PrintNumber(item ? item->quantity : 0);
  return Part::kNext;
}

Part Facing(const CGame* game) {
  static const char* const kNames[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  if (game->partyFacing < 4) PrintText(kNames[game->partyFacing]);
  return Part::kNext;
}

Part MessagePart(CScriptCall& call, int* index) {
  CGame* game = call.game;
  const char* word = call.Text(*index);
  const CGCreature* creature = game->killedCreature;
  if (word[0] != '-') PrintText(word);
  else if (strcmp(word, "-NL") == 0) TDNewLine();
  else if (strcmp(word, "-PCNAME") == 0) PrintText(game->activeChar ? BodyName(game->activeChar->body) : "");
  else if (strcmp(word, "-CURRENCY") == 0) PrintNumber(Currency(game));
  else if (strcmp(word, "-PRICE") == 0) return Price(call, index, "-PRICE", 0);
  else if (strcmp(word, "-SELLPRICE") == 0) return Price(call, index, "-SELLPRICE", 1);
  else if (strcmp(word, "-CREDIT") == 0) PrintNumber(creature ? creature->credit : 0);
  else if (strcmp(word, "-CREATURE") == 0) PrintText(creature ? creature->GetName() : "");
  else if (strcmp(word, "-NAME") == 0) PrintText(creature ? creature->GetTrueName() : "");
  else if (strcmp(word, "-DIR") == 0) return Facing(game);
  else if (strcmp(word, "-DEF") == 0) return Def(call, index, 0);
  else if (strcmp(word, "-DEFARGS") == 0) return Def(call, index, 1);
  else if (strcmp(word, "-SPELLNAME") == 0) return SpellName(call, index);
  else if (strcmp(word, "-SPCOST") == 0) return SpellCost(call, index);
  else if (strcmp(word, "-ICOUNT") == 0) return ItemCount(call, index);
  else if (strcmp(word, "-SHM") == 0) {
    if (!call.TakeOptionValues(index, "-SHM", 1)) return Part::kFailed;
    if (strcmp(call.Text(*index), "NEUSE") != 0) return Part::kDone;
    PrintText(GetSHMsgText(kSHMsgNoEffect));
  } else if (strcmp(word, "-TARGETX") == 0) PrintNumber(game->scriptTargetX);
  else if (strcmp(word, "-TARGETY") == 0) PrintNumber(game->scriptTargetY);
  else if (strcmp(word, "-TARGETNUMBER") == 0) PrintNumber(game->scriptNumber);
  else if (strcmp(word, "-SFLAG") == 0) PrintNumber(game->sflag);
  else if (strcmp(word, "-PARTYONLY") == 0) {
    if (!game->party) return Part::kDone;
  } else PrintText(word);
  return Part::kNext;
}

}  // namespace

int ScriptCMessage(CScriptCall& call) {
  if (!call.game) return 1;
  for (int index = 0; index < call.Count(); ++index) {
    const Part part = MessagePart(call, &index);
    if (part == Part::kFailed) return 0;
    if (part == Part::kDone) return 1;
  }
  return 1;
}
