// References that know when their object is gone.
//
// An object that a script may free (a map object, an item anywhere, an area
// iterator) carries a CLifeMark: while it lives, its address is listed with
// a serial number that no other object ever gets. A CLiveRef keeps the
// address and the serial and looks both up at each use, so a reference to
// a freed object, or to a new object made where an old one lay, finds
// nothing; the freed memory itself is never read. A holder keeps a CLiveRef
// across anything that may delete and calls Get() again after it.
//
// A CLiveRef also keeps the map context it was taken in (map_context.h): a
// reference made before the party was moved to another map, or into or out
// of a battle, finds nothing after it, though its object lives on in the
// map buffers.
#pragma once

#include <cstdint>

#include "framework/utilities/map_context.h"

class CLifeMark {
 public:
  // The owner is the object the mark is a member of (its `this`).
  explicit CLifeMark(const void* owner);
  ~CLifeMark();
  CLifeMark(const CLifeMark&) = delete;
  // A copy of an object's fields keeps the target's own life.
  CLifeMark& operator=(const CLifeMark&) { return *this; }

 private:
  const void* owner_;
};

// A reference to an object of a kind that carries a CLifeMark, valid while
// the object lives and the party is on the map it was taken on. Objects of
// other kinds are never freed while a script runs: they are taken as they
// are while the context holds.
template <class T>
class CLiveRef {
 public:
  CLiveRef() = default;
  CLiveRef(T* object) { Set(object); }  // NOLINT: a reference is made from its object
  CLiveRef& operator=(T* object) {
    Set(object);
    return *this;
  }
  void Set(T* object) {
    object_ = object;
    serial_ = object ? CarriedSerialOf(object) : 0;
    context_ = CMapContext();
  }
  void Clear() { Set(nullptr); }
  // The object while it lives, else null.
  T* Get() const {
    if (!object_ || context_.IsLeft() || CarriedSerialOf(object_) != serial_) return nullptr;
    return object_;
  }
  // The object was set and is gone since.
  int IsGone() const { return object_ && !Get(); }
  // The same object (both gone counts as neither).
  int Is(const T* object) const { return object && Get() == object; }

 private:
  T* object_ = nullptr;
  uint64_t serial_ = 0;  // the object's own serial when it was taken; 0 where none was listed
  CMapContext context_;
};
