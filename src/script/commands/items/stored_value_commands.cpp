// AccumOfferItem, CheckStoredValue and AdjustStoredValue: 32-bit signed
// counters kept in the active character's flag list, each in four flags
// from its position on. A sum past the 32 bits is refused, not wrapped.
#include <cstdint>

#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/commands/items/item_payment_commands.h"
#include "script/commands/items/script_amounts.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"

namespace {

CBList* Flags(const CScriptCall& call) {
  return call.game && call.game->activeChar ? call.game->activeChar->flags : nullptr;
}

int GetCounter(CScriptCall& call, int position, int* value) {
  const CBList* flags = Flags(call);
  if (flags && flags->GetInt(position, value)) return 1;
  return call.Fail("Could not get flag");
}

int SetCounter(CScriptCall& call, int position, int64_t value) {
  if (!CheckAmount(call, value)) return 0;
  CBList* flags = Flags(call);
  if (flags && flags->SetInt(position, static_cast<int>(value))) return 1;
  return call.Fail("Could not set flag");
}

}  // namespace

int ScriptAccumOfferItem(CScriptCall& call) {
  const int position = call.Int(1);
  uint16_t id = 0;
  if (!call.Name(0, &id, "item ID")) return 0;
  int offered = 0;
  TDInputInt(&offered);
  CGItem* stack = GetInventoryStack(call.game, id);
  if (offered < 1 || !stack || stack->quantity < offered) return call.JumpToTag(call.Int(2));
  // The counter is read and its sum checked before any unit leaves, so a
  // refusal costs the player nothing.
  int counter = 0;
  if (!GetCounter(call, position, &counter)) return 0;
  const int64_t sum = int64_t{counter} + offered;
  if (!CheckAmount(call, sum)) return 0;
  TakeStackUnits(call.game, stack, offered);
  return SetCounter(call, position, sum);
}

int ScriptCheckStoredValue(CScriptCall& call) {
  int counter = 0;
  if (!GetCounter(call, call.Int(0), &counter)) return 0;
  const char* condition = call.Text(1);
  const int value = call.Int(2);
  const ValueTest holds = CompareValueOp(counter, condition, value, value);
  if (holds == ValueTest::kUnknownOperator) return call.Fail("Unknown condition: %s", condition);
  return holds == ValueTest::kHolds ? call.JumpToTag(call.Int(3)) : 1;
}

int ScriptAdjustStoredValue(CScriptCall& call) {
  const int position = call.Int(0);
  int counter = 0;
  if (!GetCounter(call, position, &counter)) return 0;
  return SetCounter(call, position, int64_t{counter} + call.Int(1));
}
