// CVPTList: pointer slots with a 16-bit type code each, 1-based positions
// (vector-frame entities, store definitions). It never frees its items.
#pragma once

#include <cstdint>
#include <memory>

class CVPTList {
 public:
  CVPTList() = default;
  CVPTList(const CVPTList&) = delete;
  CVPTList& operator=(const CVPTList&) = delete;

  // n empty slots (item null, type 0); without slots on failure. 1 / 0.
  int Init(int n);
  int GetSize() const { return size_; }
  // 0 outside 1..size; the old item is not freed.
  int SetAt(int position, void* item, uint16_t type);
  // The first slot without an item; its position to *position when given.
  int Add(int* position, void* item, uint16_t type);
  // Inline: a frame's drawing asks for every entity's type and item.
  void* GetAt(int position) const { return IsPosition(position) ? items_[position - 1] : nullptr; }
  uint16_t GetTypeAt(int position) const { return IsPosition(position) ? types_[position - 1] : 0; }  // 0 outside 1..size

 private:
  int IsPosition(int position) const { return position >= 1 && position <= size_; }

  std::unique_ptr<void*[]> items_;
  std::unique_ptr<uint16_t[]> types_;
  int size_ = 0;
  int firstFree_ = 0;  // every slot before it holds an item: a frame's entities are added by the thousand
};
