// The object lists of the current map as a whole, in the steps of making a
// map's state from disk: the four lists loaded from their sources, then
// applied (bound to their definitions and put on the overlay and object maps).
#pragma once

class CGame;

// The creature, location, vehicle and item lists (their sources:
// object_list_sources.h). 1, 0 with "ERROR: Could not create ... list".
int LoadMapObjectLists(CGame* game);
// Applies locations, items, vehicles and creatures, in that order, so a
// creature stands on top of what lies on its cell. 1, 0 with "ERROR: Could
// not apply ... list" when a list is missing.
int ApplyMapObjectLists(CGame* game);

