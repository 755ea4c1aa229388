// Showing, hiding and deleting an object of the current map by its kind
// (1 creature, 2 vehicle, 3 location, 4 item) and list position. A hidden
// object keeps its list place and position, off the object map.
#pragma once

#include <cstdint>

class CGame;

// State 0 and on top of its own cell. 1 shown (also for a kind outside 1
// to 4, and for an object already standing on its cell), 0 when the object
// is missing or cannot be pushed.
int ShowMapObject(CGame* game, uint16_t kind, uint16_t index);
// Hides the object (state 1) or, with remove, takes it out of its list and
// deletes it; then its own entry leaves its cell. 1 / 0.
int HideOrDeleteMapObject(CGame* game, uint16_t kind, uint16_t index, int remove);
