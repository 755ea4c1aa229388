// InventorySelect: records of fields (an item ID, a price, a quantity, a
// tag, or fields of no meaning here) listed as a numbered menu of what the
// active character holds; the record chosen can be sold, jumped by or
// handed to RunTemplateCommands.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/commands/items/script_amounts.h"
#include "script/commands/party/party_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/party/stats/status_panel.h"
#include "world/stores/store_visit.h"

namespace {

constexpr int kNoField = -1;
constexpr int kNoRecord = -1;

struct SelectState {
  int fieldCount = 1;  // without -FIELDS a record is one field, of no meaning to the command
  int idField = kNoField;
  int priceField = kNoField;
  int quantityField = kNoField;
  int tagField = kNoField;
  int selected = kNoRecord;  // the index of the chosen record's first field
  int noSelectionTag = -1;   // the index of -ITAG's value
  int buyPrice = 0;
};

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
  // A factor of 0 makes a sale price past any purse: held, never undefined.
  const int64_t price = ClampRealTo<int64_t>(std::trunc(scaled + 0.5));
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

// -FIELDS: the field words up to the next option, at least one.
int ReadFields(SelectState& state, CScriptOption& option) {
  CScriptCall& call = option.call;
  int field = 0;
  while (option.At(field) < call.Count() && !IsScriptOptionWord(call.Arg(option.At(field)))) {
    const char* word = option.Text(field);
    if (strcmp(word, "ID") == 0) state.idField = field;
    else if (strcmp(word, "PRICE") == 0) state.priceField = field;
    else if (strcmp(word, "QUANTITY") == 0) state.quantityField = field;
    else if (strcmp(word, "TAG") == 0) state.tagField = field;
    ++field;
  }
  if (field == 0) return call.Underrun(option.word);
  state.fieldCount = field;
  option.extra = field;
  return kOptionNext;
}

// -MENU format prompt record...: the records run up to the next option. No
// record chosen ends the options.
int Menu(SelectState& state, CScriptOption& option) {
  CScriptCall& call = option.call;
  if (state.fieldCount == 0) return call.FailOption(option.word, "No fields defined");
  const char* format = option.Text(0);
  const char* prompt = option.Text(1);
  // Every record whole before any line is shown.
  const int first = option.At(2);
  int end = first;
  while (end < call.Count() && !IsScriptOptionWord(call.Arg(end))) {
    for (int field = 0; field < state.fieldCount; ++field)
      if (end + field >= call.Count() || IsScriptOptionWord(call.Arg(end + field)))
        return call.FailOption(option.word, "Missing fields");
    end += state.fieldCount;
  }
  option.extra = end - 1 - option.At(2);
  std::vector<int> shownRecords;
  for (int at = first; at < end; at += state.fieldCount) {
    if (!IsShown(call, state, at)) continue;
    shownRecords.push_back(at);
    TDPrintLine("%zu: %s", shownRecords.size(), MenuLine(call, state, at, format).c_str());
  }
  const int shown = static_cast<int>(shownRecords.size());
  if (shown == 0) {
    TDPrintLine("(none)");
    return kOptionStop;
  }
  TDPrint("%s", prompt);
  const char* answer = TDInputString(0);
  const int chosen = ParseInt32(answer);
  if (chosen < 1 || chosen > shown) return kOptionStop;
  state.selected = shownRecords[chosen - 1];
  return kOptionNext;
}

// -SELL: the options end when the sale is given up or cannot be paid.
int Sell(SelectState& state, CScriptOption& option) {
  CScriptCall& call = option.call;
  if (state.selected == kNoRecord) return call.FailOption(option.word, "Result arg not set");
  if (state.idField == kNoField) return call.FailOption(option.word, "ID field not set");
  if (state.priceField == kNoField) return call.FailOption(option.word, "Price field not set");
  CGame* game = call.game;
  const int unit = Quantity(call, state, state.selected);
  const int id = Field(call, state.selected, state.idField);
  CGItem* item = game->activeChar && game->activeChar->inventory ? game->activeChar->inventory->GetChecked(id, 1)
                                                                   : nullptr;
  if (!item) return call.FailOption(option.word, "Failed to get item object for ID %d", id);
  const int held = item->quantity;
  if (held < unit)
    return call.FailOption(option.word, "Low quantity (%d of %d) for item with ID %d", held, unit, id);
  const int batches = held / unit;
  int count = 1;
  if (batches > 1) {
    TDPrint("How many (you have %d)? ", batches);
    int16_t wanted = 0;
    TDInputShort(&wanted);
    if (wanted < 1 || wanted > batches) {
      state.selected = kNoRecord;
      return kOptionStop;
    }
    count = wanted;
  }
  const int units = count * unit;
  // What stays behind may still be readied; only the last units are refused.
  // The player chose them: the refusal is no fault of the script, which goes
  // on as after a sale given up (-ITAG).
  if (units == held && IsItemEquipped(item, game->activeChar)) {
    TDPrintLine("In use!  You may not sell this item.");
    state.selected = kNoRecord;
    return kOptionStop;
  }
  const int64_t earnings = MultiplyWide(Price(call, state, state.selected, 0), count);
  // The payment is checked whole before the units leave: a currency stack
  // to pay into and a purse that holds the sum.
  if (!CanTakeEarnings(game, earnings)) {
    TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
    return kOptionStop;
  }
  game->DecInvItem(item, units);
  UpdateStatusForItem(game, item);
  if (!GiveItemByGID(game, kItemTypeCurrency, static_cast<int>(earnings))) {
    TDPrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
    return kOptionStop;
  }
  return kOptionNext;
}

// -SETARGCOMMAND: the chosen record for RunTemplateCommands -GETARGCOMMAND.
int SetArgCommand(SelectState& state, CScriptOption& option) {
  CScriptCall& call = option.call;
  if (state.selected == kNoRecord) return call.FailOption(option.word, "Result arg not set");
  call.game->scriptObject.Set(call.line);
  call.game->scriptNumber = state.selected;
  return kOptionNext;
}

int GotoTag(SelectState& state, CScriptOption& option) {
  CScriptCall& call = option.call;
  if (state.selected == kNoRecord) return call.FailOption(option.word, "Result arg not set");
  // Without a TAG field there is no tag to read: the record's neighbour
  // would be taken for one.
  if (state.tagField == kNoField) return call.FailOption(option.word, "TAG field not set");
  return call.JumpToTag(Field(call, state.selected, state.tagField), option.word);
}

constexpr ScriptOptionRow<SelectState> kOptions[] = {
    {"-FIELDS", ReadFields, 0},
    {"-ITAG", SetOptionIndex<&SelectState::noSelectionTag>, 1},
    {"-BUYPRICE", SetOptionFlag<&SelectState::buyPrice>, 0},
    {"-MENU", Menu, 3},
    {"-SELL", Sell, 0},
    {"-SETARGCOMMAND", SetArgCommand, 0},
    {"-GOTOTAG", GotoTag, 0},
};

}  // namespace

int ScriptInventorySelect(CScriptCall& call) {
  SelectState state;
  if (!ReadScriptOptions(call, kOptions, state)) return 0;
  if (state.noSelectionTag >= 0 && state.selected == kNoRecord)
    return call.JumpToTag(call.Int(state.noSelectionTag));
  return 1;
}
