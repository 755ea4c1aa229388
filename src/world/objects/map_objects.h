// The object lists of the current map: loading them for a map entered from
// the data set (or the save directory) and applying them, that is binding
// each object to its definition and putting the objects that are on the map
// onto the object map and the overlay.
#pragma once

class CGame;

// The creature, location, vehicle and item lists of the current map: from
// save\Default<n>\map<m>.dat when the map was saved, else from the map's own
// game-data file or DATA<n>\map<m>.dat. A kind with no section gets an
// empty list. 1, 0 with "ERROR: Could not create ... list".
int LoadMapObjectLists(CGame* game);
// Binds and places locations, items, vehicles and creatures, in that order.
// 1, 0 with "ERROR: Could not apply ... list".
int ApplyMapObjectLists(CGame* game);
