#include "gamedata/rules/dice.h"

#include <climits>
#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"

namespace {
constexpr int kMaxDice = 50;
}

int DiceRoll(int count, int sides, int bonus) {
  if (count > kMaxDice) {
    TDPrintLine("ERROR (DiceRoll): Amount %d > max of %d", count, kMaxDice);
    return 0;
  }
  if (sides == 0 && count > 0) {
    TDPrintLine("ERROR (DiceRoll): Type %d > min of 1 when amount < 1", sides);
    return 0;
  }
  // A bonus from data near the limit cannot wrap: the total is held within int.
  long long total = bonus;
  for (int i = 0; i < count; ++i) total += RandomInt(1, sides);
  if (total > INT_MAX) return INT_MAX;
  if (total < INT_MIN) return INT_MIN;
  return static_cast<int>(total);
}

int PercentCheck(int chance) { return chance >= RandomInt(1, 100) ? 1 : 0; }

int PercentOf(unsigned short percent, int value) {
  // In whole numbers: no rounding of a hundredth can take a point off.
  const int64_t amount = int64_t{percent} * value / 100;
  if (amount < 1) return 1;
  return ClampToInt32(amount);
}
