// What the item, payment and cargo commands share: prices and quantities
// scaled by the active character's price factor and multiplied by the
// script amount register, worked out in 64 bits and refused when the 32-bit
// fields that hold money and quantities cannot take them; the currency; the
// held stack of an item.
#pragma once

#include <cstdint>

class CGame;
class CScriptCall;
struct CGItem;

// trunc(amount x factor + 0.5) and trunc(amount / factor + 0.5); an amount
// other than 0 gives at least 1 (in its own sign's direction: never 0).
int64_t ScaleByFactor(int64_t amount, float factor);
int64_t DivideByFactor(int64_t amount, float factor);

// 1 when the value fits the 32-bit field, else "Amount out of range (%lld)"
// and the error path (0).
int CheckAmount(CScriptCall& call, int64_t value);
// *amount x the factor, both checked as CheckAmount.
int MultiplyByAmount(CScriptCall& call, int64_t* amount, int64_t factor);
// *amount x the script amount register, checked as CheckAmount.
int MultiplyByScriptAmount(CScriptCall& call, int64_t* amount);

// The active character's first stack of item type CURRENCY, or none.
CGItem* GetCurrencyItem(const CGame* game);
int32_t GetMoney(const CGame* game);  // its quantity, 0 without it
// 1 when the active character can be paid the earnings whole: a CURRENCY
// stack to pay into (or, without one, a CURRENCY item in the scenario to
// make one of), and a purse whose 32 bits hold the sum (worked out wide). A sale asks before any unit of its goods leaves.
int CanTakeEarnings(const CGame* game, int64_t earnings);
// The active character's stack of the item ID without making one; none for
// an ID outside the inventory.
CGItem* GetInventoryStack(const CGame* game, uint16_t itemID);
// Units off a stack (DecInvItem) with the status panel's line updated. 1 / 0.
int TakeStackUnits(CGame* game, CGItem* stack, int32_t units);
