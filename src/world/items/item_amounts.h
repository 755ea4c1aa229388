// Amounts of items: quantities and weights multiplied in 64 bits, so that a
// large stack of a heavy item cannot wrap round to a small or negative
// number, and held at the edge of the 32-bit fields that store them.
#pragma once

#include <cstdint>

#include "framework/utilities/checked_numbers.h"

inline int64_t MultiplyAmount(int64_t unit, int64_t count) { return MultiplyWide(unit, count); }

