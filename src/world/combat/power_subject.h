// A power's user or target held by what finds it again: a character's body
// by its party slot, a creature by its ID. A script run by a power may delete
// a creature; the subject then gives none instead of a freed record.
#pragma once

#include <cstdint>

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
  int slot_ = 0;      // bodies: the party slot, 0 = the active character
  uint16_t id_ = 0;   // creatures: the ID, their position in the list
  CGCreature* seen_ = nullptr;
};

