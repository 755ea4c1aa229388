/*
 * Stores item pointers in one array where a null pointer marks an empty slot. Positions passed in
 * and out count from 1, while the array and GetAt count from 0. Add scans for a null slot, and
 * AddGrow falls back to Resize, which swaps in a larger array.
 */
#include "framework/containers/vp_list.h"

#include <algorithm>
#include <limits>
#include <new>

#include "framework/text/text_console.h"

int CVPList::Init(int n) {
  slots_.reset();
  // Zeroed before any early return, so a failed Init leaves a size that matches the missing array.
  size_ = 0;
  if (n < 0) return 0;
  slots_.reset(new (std::nothrow) void*[n]());
  if (!slots_) return 0;
  size_ = n;
  return 1;
}

void* CVPList::Get(int position) const {
  if (position < 1 || position > size_) {
    // The index it names, worked wide: a position of the lowest int has none below it.
    TDPrintLine("ERROR (CVPList::Get): Position out of range: %lld", static_cast<long long>(position) - 1);
    return nullptr;
  }
  return slots_[position - 1];
}

void* CVPList::GetAt(int index) const {
  if (index < 0 || index >= size_) return nullptr;
  return slots_[index];
}

int CVPList::Set(int position, void* item) {
  if (position < 1 || position > size_) return 0;
  slots_[position - 1] = item;
  return 1;
}

int CVPList::Add(int* position, void* item) {
  for (int i = 0; i < size_; ++i) {
    if (!slots_[i]) {
      slots_[i] = item;
      if (position) *position = i + 1;
      return 1;
    }
  }
  return 0;
}

int CVPList::AddGrow(int* position, void* item, int growBy) {
  if (Add(position, item)) return 1;
  // Tested by subtraction because size_ + growBy itself could overflow int.
  if (growBy < 1 || size_ > std::numeric_limits<int>::max() - growBy) return 0;
  int oldSize = size_;
  if (!Resize(oldSize + growBy)) return 0;
  // With 4 used slots and growBy 2, the item goes to index 4 and position 5 is reported.
  slots_[oldSize] = item;
  if (position) *position = oldSize + 1;
  return 1;
}

int CVPList::Resize(int n) {
  if (n < 0) return 0;
  std::unique_ptr<void*[]> slots(new (std::nothrow) void*[n]());
  if (!slots) return 0;
  std::copy_n(slots_.get(), std::min(size_, n), slots.get());
  slots_ = std::move(slots);
  size_ = n;
  return 1;
}

int CVPList::CountUsed() const {
  return static_cast<int>(std::count_if(slots_.get(), slots_.get() + size_, [](void* p) { return p != nullptr; }));
}
