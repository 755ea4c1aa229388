#include <cstdlib>

#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/rules/dice.h"
#include "gamedata/scripts/script_file.h"

CGCreaturePower::~CGCreaturePower() {
  free(name);
  free(message);
  if (kind == kPowerKindScript)
    FreeScript(static_cast<CVPIList*>(reference));
  else
    delete[] static_cast<uint16_t*>(reference);
}

int CGCreaturePower::RollChance() const { return PercentCheck(chance); }

CGCreatureDef::~CGCreatureDef() {
  delete power;
  if (defFlags & kDefOwnsCharacter) delete pc;
}

int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* target) {
  if (!source || !target || source == target) return 0;
  delete target->power;
  free(target->head.name);
  free(target->head.look);
  *target = *source;  // every field; the owned ones are replaced below
  target->head.name = nullptr;
  target->head.look = nullptr;
  target->power = nullptr;
  // A character record has one owner: the copy refers to none.
  if (source->defFlags & kDefOwnsCharacter) {
    target->defFlags &= static_cast<uint8_t>(~kDefOwnsCharacter);  // narrow: a mask of the record's own bits
    target->pc = nullptr;
  }
  int ok = 1;
  if (source->head.name && !(target->head.name = AllocString(source->head.name))) ok = 0;
  if (source->head.look && !(target->head.look = AllocString(source->head.look))) ok = 0;
  return ok;
}
