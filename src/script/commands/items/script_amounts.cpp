/*
 * Does the money and quantity arithmetic for script commands and finds the active character's
 * stacks. Prices are scaled in double, rounded and clamped to a 64-bit result, so callers pass
 * them through CheckAmount before storing them in a 32-bit field. The lookups accept a null game,
 * character or inventory and then return null.
 */
#include "script/commands/items/script_amounts.h"

#include <cmath>
#include <limits>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/party/stats/status_panel.h"

namespace {

constexpr double kAmountLimit = 4.0e18;  // well inside int64_t

// The factor is a float near a decimal such as 0.8, so 10 / 0.8 comes out a
// hair below 12.5; a value within the factor's own error of a half is taken
// as that half, as the decimal reckoning gives it.
int64_t RoundAmount(int64_t amount, double value) {
  // Also keeps an amount of 0 at 0 when DivideByFactor passes in the limit for an unusable factor.
  if (amount == 0) return 0;
  // Written as a negated comparison so that NaN lands here too; casting NaN or an oversized double
  // to int64_t is undefined.
  if (!(std::fabs(value) < kAmountLimit)) return value < 0 ? -static_cast<int64_t>(kAmountLimit)
                                                             : static_cast<int64_t>(kAmountLimit);
  const double half = std::round(value * 2.0) / 2.0;
  // 10 / 0.8f is about 12.4999998, which becomes 12.5 here and 13 below; without this step it
  // would end as 12.
  if (std::fabs(value - half) <= std::fabs(value) * 1e-6) value = half;
  return static_cast<int64_t>(std::trunc(value + 0.5));
}

}  // namespace

int64_t ScaleByFactor(int64_t amount, float factor) {
  return RoundAmount(amount, static_cast<double>(amount) * static_cast<double>(factor));
}

int64_t DivideByFactor(int64_t amount, float factor) {
  // A zero, negative or NaN factor gives plus or minus 4.0e18, which CheckAmount then refuses.
  if (!(factor > 0.0f)) return RoundAmount(amount, amount > 0 ? kAmountLimit : -kAmountLimit);
  return RoundAmount(amount, static_cast<double>(amount) / static_cast<double>(factor));
}

int CheckAmount(CScriptCall& call, int64_t value) {
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) return 1;
  return call.Fail("Amount out of range (%lld)", static_cast<long long>(value));
}

int MultiplyByAmount(CScriptCall& call, int64_t* amount, int64_t factor) {
  // Both factors are checked to 32 bits, so the product cannot wrap 64.
  if (!CheckAmount(call, *amount) || !CheckAmount(call, factor)) return 0;
  *amount *= factor;
  // *amount already holds the product when this fails: 50000 x 50000 leaves 2500000000 behind, so
  // callers must stop on 0.
  return CheckAmount(call, *amount);
}

int MultiplyByScriptAmount(CScriptCall& call, int64_t* amount) {
  return MultiplyByAmount(call, amount, call.game->scriptAmount);
}

CGItem* GetCurrencyItem(const CGame* game) {
  const CGPC* pc = game ? game->activeChar : nullptr;
  return pc && pc->inventory ? pc->inventory->FindType(kItemTypeCurrency) : nullptr;
}

int32_t GetMoney(const CGame* game) {
  const CGItem* currency = GetCurrencyItem(game);
  return currency ? currency->quantity : 0;
}

int CanTakeEarnings(const CGame* game, int64_t earnings) {
  const CGItem* currency = GetCurrencyItem(game);
  if (!currency) return FirstItemDefOfType(game, kItemTypeCurrency) && earnings >= 0 && earnings <= INT32_MAX;
  // With 2147483600 held, earnings of 47 pass and 48 do not.
  return earnings >= 0 && AddWide(currency->quantity, earnings) <= INT32_MAX;
}

CGItem* GetInventoryStack(const CGame* game, uint16_t itemID) {
  const CGPC* pc = game ? game->activeChar : nullptr;
  return pc && pc->inventory ? pc->inventory->GetChecked(itemID, 1) : nullptr;
}

int TakeStackUnits(CGame* game, CGItem* stack, int32_t units) {
  if (!game || !game->DecInvItem(stack, units)) return 0;
  UpdateStatusForItem(game, stack);
  return 1;
}
