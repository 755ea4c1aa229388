#include "script/commands/character/class_amounts.h"

#include "gamedata/character/character.h"
#include "gamedata/tables/classes.h"

int ClassModAmount(const CGPC* pc) {
  if (!pc || !pc->classDef) return 0;
  const int perLevel = pc->classDef->casterDurationMod[0];
  const int divisor = pc->classDef->casterDurationMod[1];
  const int amount = perLevel * pc->level;
  return divisor != 0 ? amount / divisor : amount;
}

int ClassMaxAmount(const CGPC* pc) {
  if (!pc || !pc->classDef) return 0;
  return pc->classDef->moraleMax[0] + pc->classDef->moraleMax[1] * pc->level;
}
