// Amounts of items: quantities and weights multiplied in 64 bits, so that a
// large stack of a heavy item cannot wrap round to a small or negative
// number, and held at the edge of the 32-bit fields that store them.
#pragma once

#include <cstdint>
#include <limits>

inline int64_t MultiplyAmount(int64_t unit, int64_t count) { return unit * count; }

inline int64_t ClampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return value;
}
