/*
 * Keeps tiles, each with a list of frame IDs stepped through by a counter, in a fixed array of
 * slots searched by 16-bit ID. Init has to succeed before anything can be stored, since capacity
 * is 0 until then. Storing goes through Store, which takes ownership of the tile and drops a
 * cached lookup that the change makes stale. Find scans the slots, falls back to the default ID
 * and remembers its last answer.
 */
#include "display/maps/tile.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/app_shell.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"

CTile::~CTile() { std::free(name_); }

int CTile::InitFrames(int count) {
  // The upper limit is what the 16-bit frameCount_ can hold; an existing list is never replaced.
  if (count < 1 || count > INT16_MAX || frames_) return 0;
  frames_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(count)]());
  if (!frames_) return 0;
  frameCount_ = FitAmount<int16_t>(count);
  return 1;
}

int CTile::SetFrame(int index, uint16_t frameId) {
  if (index < 0 || index >= frameCount_) return 0;
  frames_[index] = frameId;
  return 1;
}

int CTile::GetFrame(int counter, uint16_t* frameId) const {
  if (frameCount_ < 1 || counter < 0 || !frameId) return 0;
  *frameId = frames_[counter % frameCount_];
  return 1;
}

int CTile::SetName(const char* text) {
  std::free(name_);
  name_ = nullptr;
  if (!text) return 1;
  name_ = AllocString(text);
  return name_ ? 1 : 0;
}

int CTile::Copy(const CTile& other) {
  if (frames_ || &other == this) return 0;
  if (other.frameCount_ > 0) {
    if (!InitFrames(other.frameCount_)) return 0;
    std::memcpy(frames_.get(), other.frames_.get(), sizeof(uint16_t) * static_cast<size_t>(frameCount_));
  }
  if (!SetName(other.name_)) return 0;
  blockState = other.blockState;
  terrain = other.terrain;
  value = other.value;
  return 1;
}

// ---- CTileSet ------------------------------------------------------------------

void CTileSet::Free() {
  for (int slot = 0; slot < capacity_; ++slot) delete tiles_[slot];
  tiles_.reset();
  ids_.reset();
  capacity_ = reserved_ = cursor_ = 0;
  highestId_ = defaultId_ = 0;
  ForgetLookup();
}

int CTileSet::Init(int capacity, int reserved, uint16_t defaultId) {
  if (capacity <= 0 || reserved < 0 || reserved >= capacity) return 0;
  // Refused arguments leave the old contents alone; past this point they are gone, and capacity_
  // stays 0 until both arrays exist.
  Free();
  tiles_.reset(new (std::nothrow) CTile*[static_cast<size_t>(capacity)]());
  if (!tiles_) {
    SetLastErrorText("ERROR (CTileSet::Init): Failed to create container array");
    return 0;
  }
  ids_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(capacity)]());
  if (!ids_) {
    tiles_.reset();
    SetLastErrorText("ERROR (CTileSet::Init): Failed to create IDs array");
    return 0;
  }
  capacity_ = capacity;
  reserved_ = reserved;
  cursor_ = reserved;
  defaultId_ = defaultId;
  return 1;
}

void CTileSet::Forget(const CTile* tile) {
  // Matched by tile, not ID, because the default tile may be cached under an ID the set lacks.
  if (tile && cacheTile_ == tile) ForgetLookup();
}

void CTileSet::Store(int slot, uint16_t id, CTile* tile) {
  // A cached lookup of this ID (perhaps answered by the default tile) is stale now.
  if (id == cacheId_) ForgetLookup();
  // Storing the tile a slot already holds must not delete it.
  if (tiles_[slot] != tile) {
    Forget(tiles_[slot]);
    delete tiles_[slot];
  }
  tiles_[slot] = tile;
  ids_[slot] = id;
  if (id > highestId_) highestId_ = id;
}

int CTileSet::Add(uint16_t id, CTile* tile) {
  if (cursor_ >= capacity_) return 0;
  Store(cursor_++, id, tile);
  return 1;
}

int CTileSet::AddInFreeSlot(uint16_t id, CTile* tile) {
  if (cursor_ >= capacity_) return 0;
  // Each slot from reserved_ up is tried once. With capacity 5, reserved 2 and the cursor at 4,
  // the order is 4, 2, 3.
  for (int looks = capacity_ - reserved_; looks > 0; --looks) {
    int slot = cursor_;
    cursor_ = cursor_ + 1 < capacity_ ? cursor_ + 1 : reserved_;
    if (ids_[slot] == 0 && !tiles_[slot]) {
      Store(slot, id, tile);
      return 1;
    }
  }
  return 0;
}

int CTileSet::SetAt(int slot, uint16_t id, CTile* tile) {
  if (!IsSlot(slot)) return 0;
  Store(slot, id, tile);
  return 1;
}

int CTileSet::FindSlot(uint16_t id) const {
  for (int slot = 0; slot < capacity_; ++slot)
    if (ids_[slot] == id) return slot;
  return -1;
}

CTile* CTileSet::Find(uint16_t id) {
  if (id == cacheId_) return cacheTile_;
  int slot = FindSlot(id);
  if (slot < 0 && defaultId_ != 0) slot = FindSlot(defaultId_);
  if (slot < 0) return nullptr;
  cacheId_ = id;
  cacheTile_ = tiles_[slot];
  return cacheTile_;
}

int CTileSet::Remove(uint16_t id, int destroy) {
  // ID 0 marks an empty slot, so it is not searched for.
  if (id == 0) return 1;
  int slot = FindSlot(id);
  return slot < 0 ? 1 : RemoveAt(slot, destroy);
}

int CTileSet::RemoveAt(int slot, int destroy) {
  if (!IsSlot(slot)) return 0;
  CTile* tile = tiles_[slot];
  if (!tile && ids_[slot] == 0) return 1;
  // The cache is cleared before the delete so that Find cannot return a dead pointer. With destroy
  // 0 the caller takes over the tile.
  Forget(tile);
  if (destroy) delete tile;
  tiles_[slot] = nullptr;
  ids_[slot] = 0;
  return 1;
}
