/*
 * Frees definition records and the lists that hold them. A containing record's destructor releases
 * its own texts and sub-records, then the destructor of its CGDef head frees name and look. The
 * lists hand out untyped pointers, so the two templates cast to the record type for the right
 * destructor to run.
 */
#include "gamedata/definitions/definitions.h"

#include <cstdlib>

#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"

CGDef::~CGDef() {
  free(name);
  free(look);
}

int CGDef::SetName(const char* text) {
  // The old name goes before the copy is made, so text must not point into it.
  free(name);
  name = nullptr;
  if (!text) return 1;
  name = AllocString(text);
  return name ? 1 : 0;
}

CGLocationDef::~CGLocationDef() {
  free(beforeMessage);
  free(afterMessage);
}

CGItemDef::~CGItemDef() {
  free(message);
  // Freed whenever present, so a record whose RES flag was cleared later does not leak.
  delete res;
  delete spell;
}

namespace {

template <class T>
void FreeDefinitionList(CVPList* list) {
  if (!list) return;
  // Positions emptied by DeleteDefinition hold null, which delete ignores.
  for (int position = 1; position <= list->GetSize(); ++position) delete static_cast<T*>(list->GetAt(position - 1));
  delete list;
}

template <class T>
int DeleteDefinition(CVPList* list, int id) {
  if (!list) return 0;
  T* def = static_cast<T*>(list->Get(id));
  if (!def) return 0;
  // Emptied first so that the list keeps no pointer to a freed record.
  list->Set(id, nullptr);
  delete def;
  return 1;
}

}  // namespace

int DeleteCreatureDef(CVPList* list, int id) { return DeleteDefinition<CGCreatureDef>(list, id); }
int DeleteNPCDef(CVPList* list, int id) { return DeleteDefinition<CGNPCDef>(list, id); }

void FreeCreatureDefList(CVPList* list) { FreeDefinitionList<CGCreatureDef>(list); }
void FreeNPCDefList(CVPList* list) { FreeDefinitionList<CGNPCDef>(list); }
void FreeLocationDefList(CVPList* list) { FreeDefinitionList<CGLocationDef>(list); }
void FreeVehicleDefList(CVPList* list) { FreeDefinitionList<CGVehicleDef>(list); }
void FreeItemDefList(CVPList* list) { FreeDefinitionList<CGItemDef>(list); }
