#include "script/commands/combat/amount_words.h"

#include <cstdio>

#include "gamedata/rules/dice.h"

namespace {

int ReadDice(const char* text, CScriptDice* dice) {
  *dice = CScriptDice{};
  dice->read = text ? sscanf(text, "%dd%d+%d", &dice->count, &dice->sides, &dice->bonus) : 0;
  return dice->read;
}

}  // namespace

int PercentOfMaximum(int percent, int maximum) {
  const long long part = static_cast<long long>(percent) * maximum / 100;
  return part < 1 ? 1 : static_cast<int>(part > 2147483647 ? 2147483647 : part);
}

int ReadScriptAmount(const char* text, int maximum) {
  int number = 0;
  char suffix = 0;
  if (!text || sscanf(text, "%d%c", &number, &suffix) < 2) return number;
  if (suffix == '%') return PercentOfMaximum(number, maximum);
  CScriptDice dice;
  if (suffix == 'd' && ReadDice(text, &dice) >= 2) return DiceRoll(dice.count, dice.sides, dice.bonus);
  return number;
}

int ReadTrapDice(const char* text, CScriptDice* dice) { return ReadDice(text, dice) >= 1; }

// A lone count would be dice of no sides, which roll nothing but an error:
// "Trap 5" means five points.
int RollTrapDice(const CScriptDice& dice) {
  return dice.read < 2 ? dice.count : DiceRoll(dice.count, dice.sides, dice.bonus);
}

int ReadDiceWithSides(const char* text, CScriptDice* dice) { return ReadDice(text, dice) >= 2; }
