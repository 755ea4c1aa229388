// InventorySelect: records of fields (an item ID, a price, a quantity, a
// tag, or fields of no meaning here) listed as a numbered menu of what the
// active character holds; the record chosen can be sold, jumped by or
// handed to RunTemplateCommands.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/commands/party/party_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/party/status_panel.h"
#include "world/stores/store_visit.h"

namespace {

constexpr int kNoField = -1;
constexpr int kNoRecord = -1;

struct SelectState {
  int fieldCount = 0;  // none until -FIELDS names them
  int idField = kNoField;
  int priceField = kNoField;
  int quantityField = kNoField;
  int tagField = kNoField;
  int selected = kNoRecord;  // the index of the chosen record's first field
  int noSelectionTag = -1;   // the index of -ITAG's value
  int buyPrice = 0;
};

int IsOption(const char* word) { return word && word[0] == '-'; }

// The record's field as a number.
int Field(const CScriptCall& call, int record, int field) { return call.Int(record + field); }

int Quantity(const CScriptCall& call, const SelectState& state, int record) {
  const int quantity = state.quantityField == kNoField ? 1 : Field(call, record, state.quantityField);
  return quantity < 1 ? 1 : quantity;
}

// The PRICE field through the price factor, rounded, at least 1.
int64_t Price(const CScriptCall& call, const SelectState& state, int record, int buying) {
  const double base = Field(call, record, state.priceField);
  const double factor = GetPriceFactor(call.game, 0);
  const double scaled = buying ? base * factor : base / factor;
  const int64_t price = static_cast<int64_t>(std::trunc(scaled + 0.5));
  return price < 1 ? 1 : price;
}

const CGItem* HeldStack(const CGame* game, int id) {
  const CGPC* pc = game->activeChar;
  return pc && pc->inventory ? pc->inventory->GetChecked(id, 1) : nullptr;
}

int IsShown(const CScriptCall& call, const SelectState& state, int record) {
  if (state.idField == kNoField) return 1;
  const CGItem* item = HeldStack(call.game, Field(call, record, state.idField));
  return item && item->quantity >= Quantity(call, state, record);
}

// The format with $ITEM, $PRICE and $QUANTITY filled in from the record. A
// "$" before any other text is dropped; a word whose field does not exist
// stays without its "$".
std::string MenuLine(const CScriptCall& call, const SelectState& state, int record, const char* format) {
  struct Word {
    const char* text;
    int field;
  };
  const Word words[] = {{"ITEM", state.idField}, {"PRICE", state.priceField}, {"QUANTITY", state.quantityField}};
  std::string line;
  for (const char* at = format; *at; ++at) {
    if (*at != '$') {
      line += *at;
      continue;
    }
    for (const Word& word : words) {
      const size_t length = strlen(word.text);
      if (strncmp(at + 1, word.text, length) != 0 || word.field == kNoField) continue;
      if (word.field == state.idField) {
        const CGItem* item = HeldStack(call.game, Field(call, record, state.idField));
        line += item && item->def && item->def->head.name ? item->def->head.name : "";
      } else if (word.field == state.priceField) {
        line += std::to_string(Price(call, state, record, state.buyPrice));
      } else {
        line += std::to_string(Quantity(call, state, record));
      }
      at += length;
      break;
    }
  }
  return line;
}

// -FIELDS: *index stands on the last field word afterwards.
int ReadFields(CScriptCall& call, SelectState& state, int* index) {
  int field = 0;
  while (*index + 1 < call.Count() && !IsOption(call.Arg(*index + 1))) {
    const char* word = call.Text(++*index);
    if (strcmp(word, "ID") == 0) state.idField = field;
    else if (strcmp(word, "PRICE") == 0) state.priceField = field;
    else if (strcmp(word, "QUANTITY") == 0) state.quantityField = field;
    else if (strcmp(word, "TAG") == 0) state.tagField = field;
    ++field;
  }
  if (field == 0) return call.Underrun("-FIELDS");
  state.fieldCount = field;
  return 1;
}

// -MENU format prompt record...: 1 with a record chosen, 2 when none was,
// 0 after the error path. *index stands on the last record's last field.
int Menu(CScriptCall& call, SelectState& state, int* index) {
  if (*index + 3 >= call.Count()) return call.Underrun("-MENU");
  if (state.fieldCount == 0) return call.FailOption("-MENU", "No fields defined");
  const char* format = call.Text(*index + 1);
  const char* prompt = call.Text(*index + 2);
  // Every record whole before any line is shown.
  const int first = *index + 3;
  int end = first;
  while (end < call.Count() && !IsOption(call.Arg(end))) {
    for (int field = 0; field < state.fieldCount; ++field)
      if (end + field >= call.Count() || IsOption(call.Arg(end + field)))
        return call.FailOption("-MENU", "Missing fields");
    end += state.fieldCount;
  }
  *index = end - 1;
  std::vector<int> shownRecords;
  for (int at = first; at < end; at += state.fieldCount) {
    if (!IsShown(call, state, at)) continue;
    shownRecords.push_back(at);
    TDPrintLine("%zu: %s", shownRecords.size(), MenuLine(call, state, at, format).c_str());
  }
  const int shown = static_cast<int>(shownRecords.size());
  if (shown == 0) {
    TDPrintLine("(none)");
    return 2;
  }
  TDPrint("%s", prompt);
  const char* answer = TDInputString(0);
  const int chosen = answer ? atoi(answer) : 0;
  if (chosen < 1 || chosen > shown) return 2;
  state.selected = shownRecords[chosen - 1];
  return 1;
}

// -SELL: 1 sold or given up (*ended set when the command goes to its end),
// 0 after the error path.
int Sell(CScriptCall& call, SelectState& state, int* ended) {
  if (state.selected == kNoRecord) return call.FailOption("-SELL", "Result arg not set");
  if (state.idField == kNoField) return call.FailOption("-SELL", "ID field not set");
  if (state.priceField == kNoField) return call.FailOption("-SELL", "Price field not set");
  CGame* game = call.game;
  const int unit = Quantity(call, state, state.selected);
  const int id = Field(call, state.selected, state.idField);
  CGItem* item = game->activeChar && game->activeChar->inventory ? game->activeChar->inventory->GetChecked(id, 1)
                                                                   : nullptr;
  if (!item) return call.FailOption("-SELL", "Failed to get item object for ID %d", id);
  const int held = item->quantity;
  if (held < unit) return call.FailOption("-SELL", "Low quantity (%d of %d) for item with ID %d", held, unit, id);
  const int batches = held / unit;
  int count = 1;
  if (batches > 1) {
    TDPrint("How many (you have %d)? ", batches);
    int16_t wanted = 0;
    TDInputShort(&wanted);
    if (wanted < 1 || wanted > batches) {
      state.selected = kNoRecord;
      *ended = 1;
      return 1;
    }
    count = wanted;
  }
  const int units = count * unit;
  // What stays behind may still be readied; only the last units are refused.
  if (units == held && IsItemEquipped(item, game->activeChar)) {
    TDPrintLine("In use!  You may not sell this item.");
    if (call.engine) call.engine->SetState(kScriptError);
    return 0;
  }
  const int64_t earnings = Price(call, state, state.selected, 0) * count;
  game->DecInvItem(item, units);
  UpdateStatusForItem(game, item);
  if (earnings > INT32_MAX || !GiveItemByGID(game, 1, static_cast<int>(earnings))) {
    TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
    *ended = 1;
  }
  return 1;
}

int GotoTag(CScriptCall& call, const SelectState& state) {
  if (state.selected == kNoRecord) return call.FailOption("-GOTOTAG", "Result arg not set");
  // Without a TAG field there is no tag to read: the record's neighbour
  // would be taken for one.
  if (state.tagField == kNoField) return call.FailOption("-GOTOTAG", "TAG field not set");
  const uint16_t tag = static_cast<uint16_t>(Field(call, state.selected, state.tagField));
  if (call.engine && call.engine->JumpToTag(tag)) return 1;
  return call.FailOption("-GOTOTAG", "Invalid tag %d", tag);
}

}  // namespace

int ScriptInventorySelect(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  SelectState state;
  for (int index = 0; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    int ok = 1, ended = 0;
    if (strcmp(word, "-FIELDS") == 0) {
      ok = ReadFields(call, state, &index);
    } else if (strcmp(word, "-ITAG") == 0) {
      ok = call.TakeOptionValues(&index, "-ITAG", 1);
      state.noSelectionTag = index;
    } else if (strcmp(word, "-BUYPRICE") == 0) {
      state.buyPrice = 1;
    } else if (strcmp(word, "-MENU") == 0) {
      ok = Menu(call, state, &index);
      ended = ok == 2;
    } else if (strcmp(word, "-SELL") == 0) {
      ok = Sell(call, state, &ended);
    } else if (strcmp(word, "-SETARGCOMMAND") == 0) {
      if (state.selected == kNoRecord) return call.FailOption(word, "Result arg not set");
      game->scriptObject.Set(call.line);
      game->scriptNumber = state.selected;
    } else if (strcmp(word, "-GOTOTAG") == 0) {
      ok = GotoTag(call, state);
    } else {
      return call.InvalidOption(word);
    }
    if (!ok) return 0;
    if (ended) break;
  }
  if (state.noSelectionTag >= 0 && state.selected == kNoRecord) return call.JumpToNumber(state.noSelectionTag);
  return 1;
}
