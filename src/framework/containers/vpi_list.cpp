/*
 * Keeps two parallel arrays, items and their IDs, that share one slot index. Writes to single
 * slots go through Store, which also empties the lookup cache that GetByID fills. The adding
 * methods share next_, which may rest at size_ after Append or AddAuto, so each of them tests it
 * before use. Searches by ID are linear scans.
 */
#include "framework/containers/vpi_list.h"

#include <algorithm>
#include <limits>
#include <new>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"

int CVPIList::Init(int size, int start) {
  items_.reset();
  ids_.reset();
  size_ = start_ = next_ = 0;
  ForgetLookup();
  if (size < 0 || start < 0 || start > size) {
    SetLastErrorText("CVPIList::Init: Invalid size %d or start position %d", size, start);
    return 0;
  }
  items_.reset(new (std::nothrow) void*[size]());
  if (!items_) {
    SetLastErrorText("CVPIList::Init: Failed to create container list");
    return 0;
  }
  ids_.reset(new (std::nothrow) int16_t[size]());
  if (!ids_) {
    items_.reset();
    SetLastErrorText("CVPIList::Init: Failed to create ID list");
    return 0;
  }
  size_ = size;
  start_ = next_ = start;
  return 1;
}

void CVPIList::ForgetLookup() {
  cachedId_ = 0;
  cachedItem_ = nullptr;
}

void CVPIList::Store(int slot, int16_t id, void* item) {
  items_[slot] = item;
  ids_[slot] = id;
  ForgetLookup();
}

int CVPIList::SetAt(int slot, int16_t id, void* item) {
  if (!IsSlot(slot)) return 0;
  Store(slot, id, item);
  return 1;
}

int CVPIList::AddNext(int16_t id, void* item) {
  if (next_ >= size_) next_ = start_;
  // Still at the end after the wrap only when start_ equals size_, so there is no slot to cycle
  // through.
  if (next_ >= size_) return 0;
  Store(next_, id, item);
  if (++next_ >= size_) next_ = start_;
  return 1;
}

int CVPIList::Append(int16_t id, void* item) {
  if (next_ >= size_) return 0;
  Store(next_++, id, item);
  return 1;
}

int CVPIList::AddAuto(int16_t id, void* item) {
  // With size 5, start 2 and next 4, the probes visit slots 4, 2 and 3, then give up.
  for (int probes = size_ - start_; probes > 0; --probes) {
    if (next_ >= size_) next_ = start_;
    int slot = next_++;
    if (IsEmpty(slot)) {
      Store(slot, id, item);
      return 1;
    }
  }
  return 0;
}

int CVPIList::RemoveAt(int slot) {
  if (!IsSlot(slot)) return 0;
  if (IsEmpty(slot)) return 1;
  Store(slot, 0, nullptr);
  return 1;
}

int CVPIList::Grow(int n) {
  // The subtraction keeps size_ + n from overflowing.
  if (n < 0 || size_ > std::numeric_limits<int>::max() - n) return 0;
  int size = size_ + n;
  std::unique_ptr<void*[]> items(new (std::nothrow) void*[size]());
  std::unique_ptr<int16_t[]> ids(new (std::nothrow) int16_t[size]());
  // Both new arrays must exist before either old one is replaced, so a failure leaves the list as
  // it was.
  if (!items || !ids) return 0;
  std::copy_n(items_.get(), size_, items.get());
  std::copy_n(ids_.get(), size_, ids.get());
  items_ = std::move(items);
  ids_ = std::move(ids);
  // next_ is kept: if Append had filled the list, its next call takes the first new slot.
  size_ = size;
  return 1;
}

int CVPIList::Search(int16_t id, int* slot, int start) const {
  for (int i = start; i < size_; ++i) {
    // With duplicate IDs the lowest slot from start wins, and ID 0 matches a slot whose ID is 0.
    if (ids_[i] == id) {
      if (slot) *slot = i;
      return 1;
    }
  }
  return 0;
}

int CVPIList::FindPos(int16_t id, int* slot) const { return Search(id, slot, 0); }

void* CVPIList::GetByID(int16_t id) {
  // Zero is also the key of an emptied cache, so it is turned away before the cache test.
  if (id == 0) return nullptr;
  if (id == cachedId_) return cachedItem_;
  int slot;
  if (!FindPos(id, &slot)) return nullptr;
  cachedId_ = id;
  cachedItem_ = items_[slot];
  return cachedItem_;
}

void* CVPIList::GetAt(int slot) const { return IsSlot(slot) ? items_[slot] : nullptr; }

int16_t CVPIList::GetIDAt(int slot) const { return IsSlot(slot) ? ids_[slot] : 0; }

int CVPIList::GetPosLSForward(int16_t id, int* slot, int start) const {
  if (!IsSlot(start)) {
    TDPrintLine("DBG (CVPIList::GetPosLSForward): Invalid start position %d", start);
    return 0;
  }
  return Search(id, slot, start);
}

int CVPIList::GetPosLSBackward(int16_t id, int* slot, int start) const {
  if (!IsSlot(start)) return 0;
  for (int i = start; i >= 0; --i) {
    if (ids_[i] == id) {
      if (slot) *slot = i;
      return 1;
    }
  }
  return 0;
}
