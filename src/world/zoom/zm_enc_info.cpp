/*
 * Keeps the counts per creature kind in a fixed row of slots and manages the list of group records
 * built on them. Positions run from 1 while the storage runs from 0, and a slot may be empty, so
 * callers walk 1 to GetSize() and test each result. The list holds its infos as untyped pointers,
 * so the functions here cast them back and delete them by hand.
 */
#include "world/zoom/zm_enc_info.h"

#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"

CZMEncSpec* CZMEncSpecList::GetAt(int position) const {
  if (position < 1 || position > GetSize()) return nullptr;
  return slots_[static_cast<size_t>(position - 1)].get();
}

CZMEncSpec* CZMEncSpecList::Add(uint16_t defID, int16_t count) {
  // The first gap is taken, and the same definition is not looked for: a caller wanting one entry
  // per kind searches before adding.
  for (auto& slot : slots_) {
    if (slot) continue;
    slot = std::make_unique<CZMEncSpec>();
    slot->defID = defID;
    slot->count = count;
    return slot.get();
  }
  return nullptr;
}

int CZMEncSpecList::GetUsed() const {
  int used = 0;
  for (const auto& slot : slots_) used += slot != nullptr;
  return used;
}

int CZMEncSpecList::Total() const {
  int total = 0;
  for (const auto& slot : slots_)
    if (slot) total += slot->count;
  return total;
}

void FreeZMEncList(CVPILinkedList* list) {
  if (!list) return;
  // Only the item is deleted here, so node->next can still be read; the nodes go with the list.
  for (CVPINode* node = list->GetHead(); node; node = node->next) delete static_cast<CZMEncInfo*>(node->item);
  delete list;
}

int RemoveZMEncInfo(CVPILinkedList* list, int16_t id) {
  if (!list) return 0;
  for (CVPINode* node = list->GetHead(); node; node = node->next) {
    if (node->id != id) continue;
    // Remove takes the node out of the list, so the loop must end here and not step on through
    // node->next.
    auto* info = static_cast<CZMEncInfo*>(list->Remove(id));
    delete info;
    return 1;
  }
  return 0;
}

void PrintZMEncList(const CVPILinkedList* list) {
  TDPrintLine("List:");
  if (!list) {
    TDPrintLine("Empty");
    return;
  }
  for (const CVPINode* node = list->GetHead(); node; node = node->next) {
    const auto* info = static_cast<const CZMEncInfo*>(node->item);
    if (!info) continue;
    TDPrintLine("%d:", node->id);
    TDPrintLine("Orig Total: %d", info->initialTotal);
    if (!info->specs) continue;
    for (int position = 1; position <= info->specs->GetSize(); ++position)
      if (const CZMEncSpec* spec = info->specs->GetAt(position)) TDPrintLine("Spec %d: %d", spec->defID, spec->count);
  }
}
