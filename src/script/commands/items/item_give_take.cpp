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
#include "world/combat/treasure.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/party/status_panel.h"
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
// A quantity below 1 takes nothing and jumps nowhere.
int TakeOrJump(CScriptCall& call, CGItem* stack, int64_t quantity, uint16_t tag, int show) {
  if (!CheckAmount(call, quantity)) return 0;
  if (quantity < 1) return 1;
  const int32_t units = static_cast<int32_t>(quantity);
  if (stack && stack->quantity >= units) {
    TakeWholeUnits(call.game, stack, units);
    if (show) TDPrintLine("You lose: %s: %d", ItemName(stack), units);
    return 1;
  }
  return tag != 0 ? JumpToTagValue(call, tag) : 1;
}

// The script object as the item a USE script runs for (none when it holds
// nothing); the error path when it holds another kind.
int ScriptItem(CScriptCall& call, CGItem** item) { return call.TakeScriptObject(item); }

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
  } else {
    id = call.UShort(0);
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

  int total = 0, show = 0;
  for (int index = 2; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (IsWord(word, "MODPRICE")) quantity = DivideByFactor(quantity, GetPriceFactor(game, 0));
    else if (IsWord(word, "-QMULT")) {
      if (!MultiplyByScriptAmount(call, &quantity)) return 0;
    } else if (IsWord(word, "-TOTAL")) total = 1;
    else if (IsWord(word, "-SHOW")) show = 1;
    else return call.InvalidOption(word);
  }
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
  const uint16_t id = call.UShort(0);
  int64_t quantity = call.Count() > 1 ? call.Int(1) : 1;
  const uint16_t tag = call.Count() > 2 ? call.UShort(2) : 0;
  if (call.Count() > 3) {
    const char* option = call.Text(3);
    if (IsWord(option, "OFFER")) {
      // The script has printed its own question.
      int offered = 0;
      TDInputInt(&offered);
      if (offered < quantity && !JumpToTagValue(call, tag)) return 0;
      quantity = offered;
    } else if (IsWord(option, "MODPRICE")) {
      quantity = ScaleByFactor(quantity, GetPriceFactor(game, 0));
    } else if (IsWord(option, "-QMULT")) {
      if (!MultiplyByScriptAmount(call, &quantity)) return 0;
    } else {
      return call.InvalidOption(option);
    }
  }
  return TakeOrJump(call, GetInventoryStack(game, id), quantity, tag, 0);
}

int ScriptTakeItemEx(CScriptCall& call) {
  CGame* game = call.game;
  CGItem* stack = nullptr;
  if (IsWord(call.Arg(0), "TARGET")) {
    if (!ScriptItem(call, &stack)) return 0;
  } else {
    stack = GetInventoryStack(game, call.UShort(0));
  }
  int64_t quantity = 1;
  uint16_t tag = 0;
  int show = 0;
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (IsWord(word, "-Q")) {
      if (!call.TakeOptionValues(&index, "-Q", 1)) return 0;
      quantity = call.Int(index);
    } else if (IsWord(word, "-TAG")) {
      if (!call.TakeOptionValues(&index, "-TAG", 1)) return 0;
      tag = call.UShort(index);
    } else if (IsWord(word, "-SHOW")) {
      show = 1;
    } else if (IsWord(word, "-MODPRICE")) {
      quantity = ScaleByFactor(quantity, GetPriceFactor(game, 0));
    } else if (IsWord(word, "-QMAX")) {
      quantity = stack ? stack->quantity : 0;
    } else if (IsWord(word, "-QSA")) {
      quantity = game->scriptAmount;
    } else if (IsWord(word, "-QSETSA")) {
      if (!CheckAmount(call, quantity)) return 0;
      game->scriptAmount = static_cast<int32_t>(quantity);
    } else if (IsWord(word, "-QMULTSA")) {
      if (!MultiplyByScriptAmount(call, &quantity)) return 0;
    } else {
      return call.InvalidOption(word);
    }
  }
  return TakeOrJump(call, stack, quantity, tag, show);
}

int ScriptCheckItem(CScriptCall& call) {
  const CGItem* stack = GetInventoryStack(call.game, call.UShort(0));
  return stack && stack->quantity >= call.Int(1) ? call.JumpToNumber(2) : 1;
}

int ScriptCCheckItem(CScriptCall& call) {
  int first = 0, charges = 0;
  if (IsWord(call.Arg(0), "-CHARGES")) first = 1, charges = 1;
  else if (IsWord(call.Arg(0), "-QUANTITY")) first = 1;
  if (!call.Need(3 + first)) return 0;

  const CGItem* item = nullptr;
  const char* which = call.Text(first);
  if (call.Int(first) != 0) {
    item = GetInventoryStack(call.game, call.UShort(first));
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
  const int holds = CompareValueOp(held, condition, value, value);
  if (holds < 0) return call.Fail("Unknown condition: %s", condition);
  return holds ? call.JumpToNumber(index + 1) : 1;
}

int ScriptTreasure(CScriptCall& call) {
  const uint16_t table = call.UShort(0);
  if (!GiveTreasure(call.game, table, nullptr, 0, nullptr, 0)) return call.Fail("Could not give treasure %d", table);
  DrawStatusPanel(call.game);
  return 1;
}
