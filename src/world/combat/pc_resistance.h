// The charge-based resistances of a character against a power or effect: a
// carried resistance item (by its charges or units) or resistance points.
#pragma once

#include <cstdint>

class CGame;
struct CGPC;

// The first entry of the resistance in the character's list (the active
// character for null) decides: an item entry while the item is held, using a
// charge of it; a points entry for its cost in points. A chance below 100 is
// rolled. 1 when the effect is resisted, with "<effect> resisted by <what>".
int CheckPCResistance(CGame* game, uint16_t resistanceID, const char* effectText, CGPC* pc);
