// CCountedArray: a count and a zero-filled block of that many elements, owned
// (formation offsets, resistance groups).
#pragma once

#include <memory>

class CVPList;
class CVPIList;

class CCountedArray {
 public:
  CCountedArray() = default;
  CCountedArray(const CCountedArray&) = delete;
  CCountedArray& operator=(const CCountedArray&) = delete;

  // count x elementSize zero bytes (the old block freed); the block, or null
  // (count 0) when a size is below 1 or the memory cannot be had.
  void* Create(int count, int elementSize);
  int GetCount() const { return count_; }
  void* GetData() const { return data_.get(); }

 private:
  int count_ = 0;
  std::unique_ptr<unsigned char[]> data_;
};

// The only containers that free what they hold: every counted array in the
// list is deleted, then the list itself.
void FreeCountedArrayList(std::unique_ptr<CVPList> list);
void FreeCountedArrayIList(std::unique_ptr<CVPIList> list);
