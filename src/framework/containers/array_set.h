// CBArraySet: cell buffers of one common size under 16-bit IDs (0 = empty
// slot), in 0-based slots. Slots below the reserved count are never chosen by
// automatic placement. The set owns the buffers it holds (std::malloc'd
// blocks, freed with std::free), takes them over from CBArrays and lends them
// back.
#pragma once

#include <cstdint>
#include <memory>

class CBArray;

class CBArraySet {
 public:
  CBArraySet() = default;
  ~CBArraySet() { Free(); }
  CBArraySet(const CBArraySet&) = delete;
  CBArraySet& operator=(const CBArraySet&) = delete;

  // width, height, bytes per cell and capacity above 0, 0 <= reserved <
  // capacity. Failures go into the last-error text. 1 / 0.
  int Init(int width, int height, int bytesPerCell, int capacity, int reserved);
  void Free();  // every held buffer, then the tables
  void GetSize(int* width, int* height, int* bytesPerCell) const;
  int GetCapacity() const { return capacity_; }

  int FindId(int16_t id, int* slot) const;
  // Into the next empty slot from the cursor on, wrapping past the last slot
  // to the first unreserved one; the set then owns the buffer. 0 when full.
  int AddAuto(int16_t id, void* buffer);
  int SetAt(int slot, int16_t id, void* buffer);  // frees what the slot held
  void* Get(int16_t id) const;
  int GetById(int16_t id, void** buffer) const;
  // Without the free flag the buffer goes back to the caller (std::free it).
  int Remove(int16_t id, int freeBuffer);
  void* GetAt(int slot) const;
  int16_t GetIdAt(int slot) const;
  int RemoveAt(int slot, int freeBuffer);

  // Take the array's buffer over; it must hold one of the set's size. On
  // success the array forgets it; on failure it stays with the array.
  int AddArray(int16_t id, CBArray* array, int append);
  int SetArrayAt(int slot, int16_t id, CBArray* array);
  // Lends the slot's buffer to an array that holds none; the set keeps
  // owning it (the array never frees it).
  int GetArrayAt(int slot, CBArray* array) const;

 private:
  int IsSlot(int slot) const { return slot >= 0 && slot < capacity_; }
  int FitsSet(const CBArray& array) const;
  void Store(int slot, int16_t id, void* buffer);

  std::unique_ptr<void*[]> buffers_;
  std::unique_ptr<int16_t[]> ids_;
  int capacity_ = 0;
  int reserved_ = 0;
  int cursor_ = 0;
  int width_ = 0;
  int height_ = 0;
  int bytesPerCell_ = 0;
};
