// The map context a command began in.
//
// A script may move the party to another map, or into or out of a battle,
// while a command holds an object of the map it began on; that object lives
// on in the map buffers, and a command that went on with it would act on a
// map the party is not on. Every map set-up begins a new context. A live
// reference (life_marks.h) is made in its context and finds nothing in
// another; a holder of what is no marked object (a map's list, a table, an
// index) keeps a CMapContext and asks it after the run. What the party
// carries from map to map (an item of its inventory) is held by a
// CCarriedRef, which knows only whether its object lives.
#pragma once

#include <cstdint>

// The serial of the current map context; never 0.
uint64_t CurrentContextSerial();
// A map is being set up (entered from disk, back from the buffers, a battle
// map made): what was held in the context before is held no longer.
void BeginNewContext();

class CMapContext {
 public:
  CMapContext() : serial_(CurrentContextSerial()) {}
  // The party has left the map (or the battle) the holder began on.
  int IsLeft() const { return serial_ != CurrentContextSerial(); }
  int Holds() const { return !IsLeft(); }

 private:
  uint64_t serial_;
};

// The serial of the live marked object at the address, whatever the
// context; 0 when none is listed there.
uint64_t CarriedSerialOf(const void* object);

// A reference to a marked object that goes with the party, valid in every
// context while the object lives.
template <class T>
class CCarriedRef {
 public:
  explicit CCarriedRef(T* object) : object_(object), serial_(object ? CarriedSerialOf(object) : 0) {}
  // The object while it lives, else null.
  T* Get() const { return object_ && serial_ && CarriedSerialOf(object_) == serial_ ? object_ : nullptr; }

 private:
  T* object_;
  uint64_t serial_;
};
