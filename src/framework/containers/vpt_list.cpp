/*
 * Keeps items and type codes in parallel arrays, with firstFree_ as a mark that lets Add skip the
 * filled slots at the front.
 */
#include "framework/containers/vpt_list.h"

#include <new>

int CVPTList::Init(int n) {
  items_.reset();
  types_.reset();
  size_ = 0;
  firstFree_ = 0;
  if (n < 0) return 0;
  items_.reset(new (std::nothrow) void*[n]());
  types_.reset(new (std::nothrow) uint16_t[n]());
  if (!items_ || !types_) {
    items_.reset();
    types_.reset();
    return 0;
  }
  size_ = n;
  return 1;
}

int CVPTList::SetAt(int position, void* item, uint16_t type) {
  if (!IsPosition(position)) return 0;
  items_[position - 1] = item;
  types_[position - 1] = type;
  // Emptying a slot below the mark pulls it back: with firstFree_ 5, clearing position 3 sets it
  // to 2.
  if (!item && position - 1 < firstFree_) firstFree_ = position - 1;
  return 1;
}

int CVPTList::Add(int* position, void* item, uint16_t type) {
  for (int i = firstFree_; i < size_; ++i) {
    if (!items_[i]) {
      items_[i] = item;
      types_[i] = type;
      if (item) firstFree_ = i + 1;
      if (position) *position = i + 1;
      return 1;
    }
  }
  // No empty slot was found, so later calls fail without scanning again.
  firstFree_ = size_;
  return 0;
}

