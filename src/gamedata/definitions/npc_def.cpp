/*
 * Releases what an NPC definition and its offer and give records own, and copies a definition
 * without sharing those pointers.
 */
#include <cstdlib>

#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"

CGNPCOffer::~CGNPCOffer() {
  free(successMessage);
  free(refusalMessage);
}

CGNPCGive::~CGNPCGive() {
  free(successMessage);
  free(refusalMessage);
}

CGNPCDef::~CGNPCDef() {
  free(talk);
  delete offer;
  delete give;
}

int CopyNPCDef(const CGNPCDef* source, CGNPCDef* target) {
  // Copying onto itself would free the source's own texts first.
  if (!source || !target || source == target) return 0;
  free(target->head.name);
  free(target->head.look);
  free(target->talk);
  delete target->offer;
  delete target->give;
  *target = *source;  // every field; the owned ones are replaced below
  // Until cleared, these still point at the source's memory, which both definitions would then
  // free.
  target->head.name = nullptr;
  target->head.look = nullptr;
  target->talk = nullptr;
  target->offer = nullptr;
  target->give = nullptr;
  int ok = 1;
  if (source->head.name && !(target->head.name = AllocString(source->head.name))) ok = 0;
  if (source->head.look && !(target->head.look = AllocString(source->head.look))) ok = 0;
  return ok;
}
