// The current map's vehicles: the vehicle list of the game object, each
// vehicle at the position of its ID. Kind 2 on the object map, drawn with
// its definition's tile (VTILE on first-person maps) unfiltered.
#pragma once

#include <cstdint>

class CGame;
struct CGQMapEntry;
struct CGVehicle;

// Frees the old list and loads the map's (LoadMapObjectList). 1 / 0.
int LoadVehicleList(CGame* game);
// Binds every vehicle and its cargo and places those on the map; failures
// are reported per vehicle. 1.
int ApplyVehicleList(CGame* game);
CGVehicle* CreateVehicle(CGame* game, uint16_t definitionID);  // on no list or map
CGVehicle* CreateApplyVehicle(CGame* game, uint16_t definitionID, int x, int y);
int SetUpVehicle(CGame* game, CGVehicle* vehicle, uint16_t definitionID);
int PushVehicleToMap(CGame* game, CGVehicle* vehicle);
// An existing vehicle (one just left, for instance) joins the list under a
// new ID at x, y. 1; 0 with the vehicle still the caller's.
int PlaceVehicle(CGame* game, CGVehicle* vehicle, int x, int y);
// The vehicle on top of the cell, else null.
CGVehicle* GetVehicleAt(const CGame* game, int x, int y, int wrap);
CGVehicle* GetVehicle(const CGame* game, const CGQMapEntry* entry);
