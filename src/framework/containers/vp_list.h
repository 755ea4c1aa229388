// CVPList: a fixed number of pointer slots with 1-based positions. The list
// owns its slot array, never the items: their owner deletes them first.
#pragma once

#include <memory>

class CVPList {
 public:
  CVPList() = default;
  CVPList(const CVPList&) = delete;
  CVPList& operator=(const CVPList&) = delete;

  // n empty slots (the old slots are dropped). 0 on a negative n or when the
  // memory cannot be had; the list then holds no slots.
  int Init(int n);
  int GetSize() const { return size_; }
  // The slot array itself (size entries), for callers that walk it.
  void** GetSlots() { return slots_.get(); }

  // 1-based; outside 1..size prints an error and gives null.
  void* Get(int position) const;
  // 0-based; null outside, silently.
  void* GetAt(int index) const;
  // 1-based; 0 outside. The old item is not freed.
  int Set(int position, void* item);
  // The first empty slot from the start; its 1-based position goes to
  // *position when given. 0 when every slot is used.
  int Add(int* position, void* item);
  // Add; when full, the list first grows by growBy empty slots and the item
  // takes the first of them. 0 when growBy < 1 or the memory cannot be had.
  int AddGrow(int* position, void* item, int growBy);
  // n slots: the first min(size, n) kept, the rest empty. 1 / 0.
  int Resize(int n);
  int CountUsed() const;

 private:
  std::unique_ptr<void*[]> slots_;
  int size_ = 0;
};
