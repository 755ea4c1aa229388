/*
 * Moves whole map records in and out of a list keyed by map ID, passing ownership between the
 * caller's unique_ptr and the list's raw pointers.
 */
#include "world/maps/buffered_map.h"
#include "framework/utilities/checked_numbers.h"

int PutMapBuffer(CVPIList* list, uint16_t mapId, std::unique_ptr<CMapBuffer>* buffer) {
  if (!list || !buffer || !*buffer || mapId == 0) return 0;
  auto id = FitCode<int16_t>(mapId);
  if (list->FindPos(id, nullptr)) return 0;  // its holder must be flushed or taken first
  if (!list->AddAuto(id, buffer->get())) return 0;
  // Given up only once the list has accepted the pointer; on every earlier return the caller still
  // owns the record.
  buffer->release();
  return 1;
}

std::unique_ptr<CMapBuffer> TakeMapBuffer(CVPIList* list, uint16_t mapId) {
  int slot = 0;
  if (!list || mapId == 0 || !list->FindPos(FitCode<int16_t>(mapId), &slot)) return nullptr;
  std::unique_ptr<CMapBuffer> buffer(static_cast<CMapBuffer*>(list->GetAt(slot)));
  // The slot must let go of the record, or the list and the caller would both own it.
  list->RemoveAt(slot);
  return buffer;
}

void FreeMapBufferList(CVPIList* list) {
  if (!list) return;
  for (int slot = 0; slot < list->GetSize(); ++slot) {
    auto* buffer = static_cast<CMapBuffer*>(list->GetAt(slot));
    if (!buffer) continue;
    list->RemoveAt(slot);
    delete buffer;
  }
}
