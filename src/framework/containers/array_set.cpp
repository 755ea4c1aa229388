/*
 * Keeps two parallel tables, buffers and ids, indexed by slot, and moves ownership of cell buffers
 * between callers and slots. Every way of placing a buffer ends in Store, which frees what the
 * slot held before. Buffers that come from a CBArray pass a size check first, and the array is
 * detached once its buffer is stored. Init has to succeed before anything can be stored: until
 * then the capacity is 0 and no slot is valid.
 */
#include "framework/containers/array_set.h"

#include <cstdlib>
#include <new>

#include "framework/app_shell.h"
#include "framework/files/image_array.h"

int CBArraySet::Init(int width, int height, int bytesPerCell, int capacity, int reserved) {
  Free();
  if (width <= 0 || height <= 0 || bytesPerCell <= 0 || capacity <= 0 || reserved < 0 ||
      reserved >= capacity)
    return 0;
  buffers_.reset(new (std::nothrow) void*[static_cast<size_t>(capacity)]());
  if (!buffers_) {
    SetLastErrorText("ERROR (CBArraySet::Init): Failed to create container array");
    return 0;
  }
  ids_.reset(new (std::nothrow) int16_t[static_cast<size_t>(capacity)]());
  if (!ids_) {
    buffers_.reset();
    SetLastErrorText("ERROR (CBArraySet::Init): Failed to create IDs array");
    return 0;
  }
  // Set only once both tables exist, so after a failed Init the capacity is 0 and Free does not
  // walk a missing table.
  capacity_ = capacity;
  reserved_ = reserved;
  cursor_ = reserved;
  width_ = width;
  height_ = height;
  bytesPerCell_ = bytesPerCell;
  return 1;
}

void CBArraySet::Free() {
  for (int slot = 0; slot < capacity_; ++slot) std::free(buffers_[slot]);
  buffers_.reset();
  ids_.reset();
  capacity_ = reserved_ = cursor_ = 0;
}

void CBArraySet::GetSize(int* width, int* height, int* bytesPerCell) const {
  if (width) *width = width_;
  if (height) *height = height_;
  if (bytesPerCell) *bytesPerCell = bytesPerCell_;
}

int CBArraySet::FindId(int16_t id, int* slot) const {
  if (!slot) return 0;
  // The lowest slot wins when an id occurs twice.
  for (int at = 0; at < capacity_; ++at)
    if (ids_[at] == id) {
      *slot = at;
      return 1;
    }
  return 0;
}

void CBArraySet::Store(int slot, int16_t id, void* buffer) {
  // Storing the buffer the slot already holds must not free it, or the slot would point at freed
  // memory.
  if (buffers_[slot] != buffer) std::free(buffers_[slot]);
  buffers_[slot] = buffer;
  ids_[slot] = id;
}

int CBArraySet::AddAuto(int16_t id, void* buffer) {
  // Appending in AddArray can move the cursor up to the capacity, which is no valid index.
  if (cursor_ >= capacity_) return 0;
  for (int probes = capacity_ - reserved_; probes > 0; --probes) {
    int slot = cursor_;
    // With capacity 5 and 2 reserved, the cursor runs 2, 3, 4, 2, and the three probes try each
    // unreserved slot once.
    cursor_ = cursor_ + 1 < capacity_ ? cursor_ + 1 : reserved_;
    // A buffer stored under id 0 still occupies its slot.
    if (ids_[slot] == 0 && !buffers_[slot]) {
      Store(slot, id, buffer);
      return 1;
    }
  }
  return 0;
}

int CBArraySet::SetAt(int slot, int16_t id, void* buffer) {
  if (!IsSlot(slot)) return 0;
  Store(slot, id, buffer);
  return 1;
}

void* CBArraySet::Get(int16_t id) const {
  int slot;
  return FindId(id, &slot) ? buffers_[slot] : nullptr;
}

int CBArraySet::GetById(int16_t id, void** buffer) const {
  int slot;
  if (!buffer || !FindId(id, &slot)) return 0;
  *buffer = buffers_[slot];
  return 1;
}

int CBArraySet::Remove(int16_t id, int freeBuffer) {
  int slot;
  // An id that is not held counts as already removed.
  if (!FindId(id, &slot)) return 1;
  return RemoveAt(slot, freeBuffer);
}

void* CBArraySet::GetAt(int slot) const { return IsSlot(slot) ? buffers_[slot] : nullptr; }

int16_t CBArraySet::GetIdAt(int slot) const { return IsSlot(slot) ? ids_[slot] : 0; }

int CBArraySet::RemoveAt(int slot, int freeBuffer) {
  if (!IsSlot(slot)) return 0;
  if (freeBuffer) std::free(buffers_[slot]);
  buffers_[slot] = nullptr;
  ids_[slot] = 0;
  return 1;
}

int CBArraySet::FitsSet(const CBArray& array) const {
  int width, height, bytesPerCell;
  array.GetSize(&width, &height, &bytesPerCell);
  return array.GetBuffer() && width == width_ && height == height_ && bytesPerCell == bytesPerCell_;
}

int CBArraySet::AddArray(int16_t id, CBArray* array, int append) {
  if (!array || !FitsSet(*array)) return 0;
  void* buffer = array->GetBuffer();
  if (append) {
    if (cursor_ >= capacity_) return 0;
    // Unlike AddAuto, this neither probes nor wraps: a filled slot at the cursor is overwritten.
    Store(cursor_++, id, buffer);
  } else if (!AddAuto(id, buffer)) {
    return 0;
  }
  array->Detach();
  return 1;
}

int CBArraySet::SetArrayAt(int slot, int16_t id, CBArray* array) {
  if (!IsSlot(slot) || !array || !FitsSet(*array)) return 0;
  Store(slot, id, array->GetBuffer());
  array->Detach();
  return 1;
}

int CBArraySet::GetArrayAt(int slot, CBArray* array) const {
  if (!IsSlot(slot) || !buffers_[slot] || !array || array->GetBuffer()) return 0;
  return array->SetSize(width_, height_, bytesPerCell_) && array->Attach(buffers_[slot]);
}
