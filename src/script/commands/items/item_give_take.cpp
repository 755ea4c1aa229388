// GiveItem, TakeItem, TakeItemEx, CheckItem, CCheckItem and Treasure: the
// active character's stacks given, taken and tested. Quantities are worked
// out in 64 bits; one that no stack could hold is refused.
#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/commands/items/item_payment_commands.h"
#include "script/commands/items/script_amounts.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/combat/treasure.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/party/stats/status_panel.h"
#include "world/stores/store_visit.h"

namespace {

// The units leave the stack, whose top unit is a full one again.
int TakeWholeUnits(CGame* game, CGItem* stack, int32_t units) {
  if (!TakeStackUnits(game, stack, units)) return 0;
  if (stack->def) stack->charges = stack->def->charges;
  return 1;
}

// The shared end of TakeItem and TakeItemEx: taken when the stack holds the
// quantity (with the loss line when asked), else the jump to a tag not 0.
// A quantity below 1 takes nothing; it still jumps when nothing is held,
// since no stack holds even that.
int TakeOrJump(CScriptCall& call, CGItem* stack, int64_t quantity, int32_t tag, int show) {
  if (!CheckAmount(call, quantity)) return 0;
  if (quantity < 1) return stack || tag == 0 ? 1 : call.JumpToTag(tag);
  const int32_t units = static_cast<int32_t>(quantity);
  if (stack && stack->quantity >= units) {
    TakeWholeUnits(call.game, stack, units);
    if (show) TDPrintLine("You lose: %s: %d", ItemName(stack), units);
    return 1;
  }
  return tag != 0 ? call.JumpToTag(tag) : 1;
}

// The script object as the item a USE script runs for (none when it holds
// nothing); the error path when it holds another kind.
int ScriptItem(CScriptCall& call, CGItem** item) { return call.TakeScriptObject(item); }

// The quantity the item commands' options work on, and what else they ask for.
struct ItemAmount {
  CGame* game = nullptr;
  CGItem* stack = nullptr;  // TakeItemEx: the stack taken from
  int64_t quantity = 1;
  int32_t tag = 0;  // as written: JumpToTag refuses one past 16 bits
  int total = 0;
  int show = 0;
  // -QSETSA: the script amount the statement stores once it is read whole;
  // the options after it see it already.
  int storesAmount = 0;
  int32_t storedAmount = 0;
};

int32_t ScriptAmountSeen(const ItemAmount& a) { return a.storesAmount ? a.storedAmount : a.game->scriptAmount; }

// MODPRICE: the quantity through the price factor, for buying or selling.
int DividePrice(ItemAmount& a, CScriptOption&) {
  a.quantity = DivideByFactor(a.quantity, GetPriceFactor(a.game, 0));
  return kOptionNext;
}

int ScalePrice(ItemAmount& a, CScriptOption&) {
  a.quantity = ScaleByFactor(a.quantity, GetPriceFactor(a.game, 0));
  return kOptionNext;
}

int MultiplyBySA(ItemAmount& a, CScriptOption& option) {
  return MultiplyByAmount(option.call, &a.quantity, ScriptAmountSeen(a)) ? kOptionNext : kOptionFailed;
}

constexpr ScriptOptionRow<ItemAmount> kGiveOptions[] = {
    {"MODPRICE", DividePrice, 0},
    {"-QMULT", MultiplyBySA, 0},
    {"-TOTAL", SetOptionFlag<&ItemAmount::total>, 0},
    {"-SHOW", SetOptionFlag<&ItemAmount::show>, 0},
};

// OFFER: the player says how many; fewer than asked jumps to the tag.
int TakeOffer(ItemAmount& a, CScriptOption& option) {
  // The script has printed its own question.
  int offered = 0;
  TDInputInt(&offered);
  if (offered < a.quantity && !option.call.JumpToTag(a.tag)) return kOptionFailed;
  a.quantity = offered;
  return kOptionNext;
}

// TakeItem reads one option, after its tag.
constexpr ScriptOptionRow<ItemAmount> kTakeOptions[] = {
    {"OFFER", TakeOffer, 0},
    {"MODPRICE", ScalePrice, 0},
    {"-QMULT", MultiplyBySA, 0},
};

int TakeQuantity(ItemAmount& a, CScriptOption& option) {
  a.quantity = option.Int(0);
  return kOptionNext;
}

int TakeAll(ItemAmount& a, CScriptOption&) {
  a.quantity = a.stack ? a.stack->quantity : 0;
  return kOptionNext;
}

int TakeScriptAmount(ItemAmount& a, CScriptOption&) {
  a.quantity = ScriptAmountSeen(a);
  return kOptionNext;
}

int StoreInScriptAmount(ItemAmount& a, CScriptOption& option) {
  if (!CheckAmount(option.call, a.quantity)) return kOptionFailed;
  a.storesAmount = 1;
  a.storedAmount = static_cast<int32_t>(a.quantity);
  return kOptionNext;
}

constexpr ScriptOptionRow<ItemAmount> kTakeExOptions[] = {
    {"-Q", TakeQuantity, 1},
    {"-TAG", SetOptionCode<&ItemAmount::tag>, 1},
    {"-SHOW", SetOptionFlag<&ItemAmount::show>, 0},
    {"-MODPRICE", ScalePrice, 0},
    {"-QMAX", TakeAll, 0},
    {"-QSA", TakeScriptAmount, 0},
    {"-QSETSA", StoreInScriptAmount, 0},
    {"-QMULTSA", MultiplyBySA, 0},
};

}  // namespace

int ScriptGiveItem(CScriptCall& call) {
  CGame* game = call.game;
  uint16_t id = 0;
  const char* first = call.Text(0);
  if (IsWord(first, "-REFID")) {
    CGItem* used = nullptr;
    if (!ScriptItem(call, &used)) return 0;
    id = used && used->def ? used->def->refID : 0;
  } else if (first[0] == '-') {
    TDPrintLine("SCRIPT ERROR (GiveItem): Invalid ID %s", first);
  } else if (!call.Names(0, &id)) {
    return call.Fail("Could not get item object %d", call.Int(0));
  }

  int64_t quantity = 1;
  if (call.Count() > 1) {
    const char* second = call.Text(1);
    if (IsWord(second, "-QSA")) quantity = game->scriptAmount;
    else if (second[0] == '-') {
      TDPrintLine("SCRIPT ERROR (GiveItem): Invalid quantity %s", second);
      quantity = 0;
    } else {
      quantity = call.Int(1);
    }
  }

  ItemAmount amount;
  amount.game = game;
  amount.quantity = quantity;
  if (!ReadScriptOptions(call, kGiveOptions, amount, 2)) return 0;
  quantity = amount.quantity;
  const int total = amount.total, show = amount.show;
  if (!CheckAmount(call, quantity)) return 0;

  CGItem* stack = game->GetInvItemObj(id);
  if (!stack) return call.Fail("Could not get item object %d", id);
  if (total) quantity -= stack->quantity;
  // Nothing to give; a negative quantity never takes units away.
  if (quantity < 1) return 1;
  // The stack's count is 32 bits: units past it would be lost, so none are given.
  if (!CheckAmount(call, int64_t{stack->quantity} + quantity)) return 0;

  int32_t units = static_cast<int32_t>(quantity);
  const int excess = game->OverMaxInvItem(stack, units);
  if (excess > 0) {
    if (!CreateGroundItemAtParty(game, id, excess)) return call.Fail("Could not create ground item %s", ItemName(stack));
    units -= excess;
    if (units < 1) return 1;
  }
  if (game->ApplyIncInvItem(stack, units, 0, nullptr) && show) TDPrintLine("You gain: %s: %d", ItemName(stack), units);
  UpdateStatusForItem(game, stack);
  return 1;
}

int ScriptTakeItem(CScriptCall& call) {
  CGame* game = call.game;
  uint16_t id = 0;
  if (!call.Name(0, &id, "item ID")) return 0;
  ItemAmount amount;
  amount.game = game;
  amount.quantity = call.Count() > 1 ? call.Int(1) : 1;
  amount.tag = call.Count() > 2 ? call.Int(2) : 0;
  if (!ReadScriptOptions(call, kTakeOptions, amount, {.first = 3, .end = 4})) return 0;
  return TakeOrJump(call, GetInventoryStack(game, id), amount.quantity, amount.tag, 0);
}

int ScriptTakeItemEx(CScriptCall& call) {
  CGame* game = call.game;
  CGItem* stack = nullptr;
  if (IsWord(call.Arg(0), "TARGET")) {
    if (!ScriptItem(call, &stack)) return 0;
  } else {
    uint16_t id = 0;
    if (!call.Name(0, &id, "item ID")) return 0;
    stack = GetInventoryStack(game, id);
  }
  ItemAmount amount;
  amount.game = game;
  amount.stack = stack;
  if (!ReadScriptOptions(call, kTakeExOptions, amount, 1)) return 0;
  if (amount.storesAmount) game->scriptAmount = amount.storedAmount;
  return TakeOrJump(call, stack, amount.quantity, amount.tag, amount.show);
}

int ScriptCheckItem(CScriptCall& call) {
  uint16_t id = 0;
  if (!call.Name(0, &id, "item ID")) return 0;
  const CGItem* stack = GetInventoryStack(call.game, id);
  return stack && stack->quantity >= call.Int(1) ? call.JumpToTag(call.Int(2)) : 1;
}

int ScriptCCheckItem(CScriptCall& call) {
  int first = 0, charges = 0;
  if (IsWord(call.Arg(0), "-CHARGES")) first = 1, charges = 1;
  else if (IsWord(call.Arg(0), "-QUANTITY")) first = 1;
  if (!call.Need(3 + first)) return 0;

  const CGItem* item = nullptr;
  const char* which = call.Text(first);
  uint16_t id = 0;
  if (call.Int(first) != 0) {
    if (!call.Name(first, &id, "item ID")) return 0;
    item = GetInventoryStack(call.game, id);
  } else if (which[0] == '0') {
    CGItem* used = nullptr;
    if (!ScriptItem(call, &used)) return 0;
    item = used;
  } else {
    return call.Fail("Invalid argument %s", which);
  }

  const int withCondition = call.Count() >= 4 + first;
  int index = first + 1;
  const char* condition = withCondition ? call.Text(index++) : ">=";
  const int value = call.Int(index);
  const int held = item ? (charges ? item->charges : item->quantity) : 0;
  const ValueTest holds = CompareValueOp(held, condition, value, value);
  if (holds == ValueTest::kUnknownOperator) return call.Fail("Unknown condition: %s", condition);
  return holds == ValueTest::kHolds ? call.JumpToTag(call.Int(index + 1)) : 1;
}

int ScriptTreasure(CScriptCall& call) {
  uint16_t table = 0;
  if (!call.Names(0, &table)) return call.Fail("Could not give treasure %d", call.Int(0));
  if (!GiveTreasure(call.game, table, nullptr, 0, nullptr, 0)) return call.Fail("Could not give treasure %d", table);
  DrawStatusPanel(call.game);
  return 1;
}
