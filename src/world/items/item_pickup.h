// Units of an item that is not the character's (on the ground, in a
// container) added to the character's stack of its definition, with what
// the item holds: a vehicle through the add, the contents of a bag or a
// treasure table handed to the stack. A stack holds one such object, so an
// item that holds one is refused where the stack holds one already.
#pragma once

#include <cstdint>

class CGame;
struct CGItem;

// 1 added (the source holds nothing any more), 0 refused with the reason
// printed (nothing changed).
int AddTakenUnits(CGame* game, CGItem* source, CGItem* stack, int units, int16_t charges);
