/*
 * Scales two number pairs of the character's class by level, in wide arithmetic that is clamped to
 * int at the end.
 */
#include "script/commands/character/class_amounts.h"

#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/tables/classes.h"

int ClassModAmount(const CGPC* pc) {
  if (!pc || !pc->classDef) return 0;
  const int perLevel = pc->classDef->casterDurationMod[0];
  const int divisor = pc->classDef->casterDurationMod[1];
  // Multiplying before dividing keeps the fraction: 3 per level, divisor 2, level 5 gives 15 / 2 =
  // 7.
  const int64_t amount = MultiplyWide(perLevel, pc->level);
  return ClampToInt32(divisor != 0 ? amount / divisor : amount);
}

int ClassMaxAmount(const CGPC* pc) {
  if (!pc || !pc->classDef) return 0;
  return ClampToInt32(AddWide(pc->classDef->moraleMax[0], MultiplyWide(pc->classDef->moraleMax[1], pc->level)));
}
