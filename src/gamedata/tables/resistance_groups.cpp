/*
 * Looks up and rolls resistances in a list where group n sits at index n - 1. FindResistance
 * returns a pointer into the group's own array for CheckResist to roll, so the list must outlive
 * that entry.
 */
#include "gamedata/tables/resistance_groups.h"

#include "framework/containers/counted_array.h"
#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "gamedata/rules/dice.h"

namespace {

const CCountedArray* GroupAt(const CVPList* list, uint16_t groupID) {
  return groupID >= 1 ? static_cast<const CCountedArray*>(list->GetAt(groupID - 1)) : nullptr;
}

const CResistanceEntry* Entries(const CCountedArray* group) {
  return static_cast<const CResistanceEntry*>(group->GetData());
}

}  // namespace

const CResistanceEntry* FindResistance(const CVPList* list, uint16_t groupID, uint16_t type) {
  if (!list || groupID == 0 || type == 0) return nullptr;
  const CCountedArray* group = GroupAt(list, groupID);
  if (!group) return nullptr;
  // Scans in stored order: with type 5 listed at 20 and again at 100, the entry of 20 is returned.
  for (int i = 0; i < group->GetCount(); ++i)
    if (Entries(group)[i].type == type) return &Entries(group)[i];
  return nullptr;
}

int CheckResist(const CResistanceEntry* entry) {
  if (!entry) return 0;
  if (entry->percent == 100) return 1;
  return PercentCheck(entry->percent);
}

int PrintResistanceGroup(const CVPList* list, uint16_t groupID) {
  // Tested before the list, so group 0 succeeds even when the list is null.
  if (groupID == 0) return 1;
  const CCountedArray* group = list ? GroupAt(list, groupID) : nullptr;
  if (!group) return 0;
  for (int i = 0; i < group->GetCount(); ++i)
    TDPrint("%s%d: %d", i ? ", " : "", Entries(group)[i].type, Entries(group)[i].percent);
  TDNewLine();
  return 1;
}
