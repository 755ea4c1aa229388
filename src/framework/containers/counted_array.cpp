/*
 * Allocates zeroed element blocks and tears down lists whose items are counted arrays.
 */
#include "framework/containers/counted_array.h"

#include <cstddef>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"

void* CCountedArray::Create(int count, int elementSize) {
  data_.reset();
  count_ = 0;
  if (count < 1 || elementSize < 1) return nullptr;
  data_.reset(new (std::nothrow) unsigned char[static_cast<size_t>(count) * static_cast<size_t>(elementSize)]());
  if (!data_) return nullptr;
  // Set after the allocation, so the count stays 0 whenever there is no block.
  count_ = count;
  return data_.get();
}

void FreeCountedArrayList(std::unique_ptr<CVPList> list) {
  if (!list) return;
  // The cast gives delete the real type, so each array's block is freed with it.
  for (int index = 0; index < list->GetSize(); ++index) delete static_cast<CCountedArray*>(list->GetAt(index));
}

void FreeCountedArrayIList(std::unique_ptr<CVPIList> list) {
  if (!list) return;
  for (int slot = 0; slot < list->GetSize(); ++slot) delete static_cast<CCountedArray*>(list->GetAt(slot));
}
