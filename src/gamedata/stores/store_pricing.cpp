// Prices of goods, of what a store buys back and of repairs. Computed in
// double and held in 64 bits, so neither a large base price nor a large
// quantity wraps round to a small one.
#include <cmath>
#include <cstdint>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/stores/stores.h"

namespace {

constexpr double kPriceLimit = 4.0e18;  // well inside int64_t

// Rounded by adding 0.5 and truncating; a base other than 0 costs at least 1.
int64_t RoundPrice(int64_t base, double value) {
  if (base == 0) return 0;
  if (!(value < kPriceLimit)) return static_cast<int64_t>(kPriceLimit);  // also NaN
  const int64_t price = ClampRealTo<int64_t>(std::trunc(value + 0.5));
  return price < 1 ? 1 : price;
}

}  // namespace

int64_t CGPricing::GetPrice(int64_t base, float factor) const {
  const double scale = usePriceFactor ? static_cast<double>(factor) : 1.0;
  return RoundPrice(base, static_cast<double>(base) * static_cast<double>(priceModifier) * scale);
}

int64_t CGStore::GetPrice(int64_t base, float factor, int selling) const {
  if (!selling) return pricing.GetPrice(base, factor);
  const double scale = pricing.usePriceFactor ? static_cast<double>(factor) : 1.0;
  const double divisor = 100.0 * static_cast<double>(pricing.priceModifier) * scale;
  if (!(divisor > 0.0)) return RoundPrice(base, 0.0);
  return RoundPrice(base, static_cast<double>(base) * sellPercent / divisor);
}
