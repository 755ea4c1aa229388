#include "script/commands/combat/amount_words.h"

#include <cstdint>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/rules/dice.h"

namespace {

// One number of "NdS+B", held to 32 bits. 1 read.
int ReadDicePart(const char** cursor, int* value) {
  int64_t read = 0;
  if (!ParseBoundedNumber(*cursor, INT32_MIN, INT32_MAX, &read, cursor)) return 0;
  *value = static_cast<int>(read);
  return 1;
}

// "NdS+B" as far as it goes: the count of numbers read.
int ReadDice(const char* text, CScriptDice* dice) {
  *dice = CScriptDice{};
  const char* cursor = text;
  int read = 0;
  if (text && ReadDicePart(&cursor, &dice->count)) {
    read = 1;
    if (*cursor == 'd' && (++cursor, ReadDicePart(&cursor, &dice->sides))) {
      read = 2;
      if (*cursor == '+' && (++cursor, ReadDicePart(&cursor, &dice->bonus))) read = 3;
    }
  }
  dice->read = read;
  return read;
}

}  // namespace

int PercentOfMaximum(int percent, int maximum) {
  const long long part = static_cast<long long>(percent) * maximum / 100;
  return part < 1 ? 1 : static_cast<int>(part > 2147483647 ? 2147483647 : part);
}

int ReadScriptAmount(const char* text, int maximum) {
  int64_t read = 0;
  const char* suffix = nullptr;
  if (!ParseBoundedNumber(text, INT32_MIN, INT32_MAX, &read, &suffix)) return 0;
  const int number = static_cast<int>(read);
  if (*suffix == '%') return PercentOfMaximum(number, maximum);
  CScriptDice dice;
  if (*suffix == 'd' && ReadDice(text, &dice) >= 2) return DiceRoll(dice.count, dice.sides, dice.bonus);
  return number;
}

int ReadTrapDice(const char* text, CScriptDice* dice) { return ReadDice(text, dice) >= 1; }

// A lone count would be dice of no sides, which roll nothing but an error:
// "Trap 5" means five points.
int RollTrapDice(const CScriptDice& dice) {
  return dice.read < 2 ? dice.count : DiceRoll(dice.count, dice.sides, dice.bonus);
}

int ReadDiceWithSides(const char* text, CScriptDice* dice) { return ReadDice(text, dice) >= 2; }
