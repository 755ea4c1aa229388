// CVPIList: pointer slots keyed by 16-bit IDs (0 = empty slot), 0-based, with
// a one-entry lookup cache. The slots below the start position are reserved
// for direct placement (SetAt); AddNext and AddAuto fill the slots from the
// start position on and wrap back to it. The list never frees its items.
#pragma once

#include <cstdint>
#include <memory>

class CVPIList {
 public:
  CVPIList() = default;
  CVPIList(const CVPIList&) = delete;
  CVPIList& operator=(const CVPIList&) = delete;

  // size empty slots; the next position starts at start (0 <= start <= size).
  // Failures go into the last-error text; the list then holds no slots. 1 / 0.
  int Init(int size, int start);
  int GetSize() const { return size_; }

  // Every store drops the lookup cache, so GetByID never returns an item that
  // was replaced or moved.
  int SetAt(int slot, int16_t id, void* item);
  // At the next position, which then advances; after the last slot it
  // returns to the start position (later adds overwrite from there).
  int AddNext(int16_t id, void* item);
  // At the next position without wrapping: 0 once it has reached the size.
  int Append(int16_t id, void* item);
  // Into the next empty slot at or after the next position, wrapping to the
  // start position, probing each slot from the start position on at most
  // once; the next position moves past the slot taken. 0 when none is empty.
  int AddAuto(int16_t id, void* item);
  // The slot the next add probes first: the one a wrapping add overwrites.
  int GetNextPos() const { return next_ >= size_ ? start_ : next_; }
  // Empties the slot without freeing its item; an empty slot counts as done.
  int RemoveAt(int slot);
  // size + n slots, the old ones kept; unchanged when the memory cannot be had.
  int Grow(int n);

  // The first slot from 0 holding the ID (to *slot when given). 1 / 0.
  int FindPos(int16_t id, int* slot) const;
  // The item under the ID, through the cache; null for ID 0 or an ID not held.
  void* GetByID(int16_t id);
  void* GetAt(int slot) const;
  int16_t GetIDAt(int slot) const;
  // The first slot holding the ID from start up to the last slot; a start
  // outside the slots prints a DBG line. 1 / 0.
  int GetPosLSForward(int16_t id, int* slot, int start) const;
  // The first slot holding the ID from start down to slot 0. 1 / 0.
  int GetPosLSBackward(int16_t id, int* slot, int start) const;
  // The lookup cache emptied, as a list just made has it: for a host that
  // keeps a list from game to game and compares it with the list as read.
  void ForgetLookup();

 private:
  int Search(int16_t id, int* slot, int start) const;
  void Store(int slot, int16_t id, void* item);
  int IsEmpty(int slot) const { return ids_[slot] == 0 && !items_[slot]; }
  int IsSlot(int slot) const { return slot >= 0 && slot < size_; }

  std::unique_ptr<void*[]> items_;
  std::unique_ptr<int16_t[]> ids_;
  int size_ = 0;
  int start_ = 0;
  int next_ = 0;
  void* cachedItem_ = nullptr;
  int16_t cachedId_ = 0;
};
