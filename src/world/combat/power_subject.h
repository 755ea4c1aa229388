// A power's user or target held by what finds it again: a character's body
// by its party slot, a creature by a reference that knows when it is gone.
// A script run by a power may delete a creature, or make another in its
// slot; the subject then gives none instead of a freed record.
#pragma once

#include <cstdint>

#include "framework/utilities/life_marks.h"

class CGame;
struct CGCreature;

class CPowerSubject {
 public:
  CPowerSubject() = default;
  CPowerSubject(CGame* game, CGCreature* creature);
  CGCreature* Get() const;
  int IsBody() const { return kind_ == kBody; }

 private:
  enum Kind : uint8_t { kNone, kBody, kCreature };
  CGame* game_ = nullptr;
  Kind kind_ = kNone;
  int slot_ = 0;  // bodies: the party slot, 0 = the active character
  CLiveRef<CGCreature> creature_;
};

