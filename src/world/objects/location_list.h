// The current map's locations: the location list of the game object, each
// location at the position of its ID, read from the data set on every load.
// Kind 3 on the object map; the entry's mark is the definition's entry
// value (its step trigger).
#pragma once

#include <cstdint>

class CGame;
struct CGLocation;
struct CGQMapEntry;

// Frees the old list and reads the data set's (LoadMapObjectListData). 1 / 0.
int LoadLocationList(CGame* game);
// Binds and places every location; failures are reported per location. 1.
int ApplyLocationList(CGame* game);
// A new location at x, y, in the list and on the map; null on failure.
CGLocation* CreateApplyLocation(CGame* game, uint16_t definitionID, int x, int y);
int SetUpLocation(CGame* game, CGLocation* location, uint16_t definitionID);
int PushLocationToMap(CGame* game, CGLocation* location);
CGLocation* GetLocationAt(const CGame* game, int x, int y, int wrap);
CGLocation* GetLocation(const CGame* game, const CGQMapEntry* entry);
// 1 when the top of the cell is a location whose definition is NOBASETILE:
// its picture replaces the ground, so the ground's effect and cost do not
// reach through it.
int IsGroundCoveredAt(const CGame* game, int column, int row);
