/*
 * Frees effects with what they own, and gives out an effect's untyped reference only as the class
 * its type names, so type and reference must change together.
 */
#include "gamedata/tables/effects.h"

#include <cstdlib>

#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/word_lists.h"

CGEffect::~CGEffect() {
  if (reference) {
    if (type == kEffectPower)
      delete static_cast<CGCreaturePower*>(reference);
    else if (type == kEffectMulti)
      delete static_cast<CWORDList*>(reference);
    else
      TDPrintLine("ERROR (CGEffect destructor): No delete for ref object with game ID %d", type);
  }
  free(message);
}

CGCreaturePower* CGEffect::GetPower() const {
  return type == kEffectPower ? static_cast<CGCreaturePower*>(reference) : nullptr;
}

CWORDList* CGEffect::GetMembers() const {
  return type == kEffectMulti ? static_cast<CWORDList*>(reference) : nullptr;
}

void FreeEffectTable(CVPList* table) {
  if (!table) return;
  // The list holds untyped pointers, so the effects are deleted here, before the list that leads
  // to them goes.
  for (int position = 1; position <= table->GetSize(); ++position)
    delete static_cast<CGEffect*>(table->GetAt(position - 1));
  delete table;
}
