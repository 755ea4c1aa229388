// A repair store's dialogue over the party's vehicles.
#pragma once

#include <cstdint>

class CVPList;
struct CGInventory;
struct CGRepStore;

// The repair dialogue over the map's vehicles and those carried in the
// inventory, listed with their distance from the party at (column, row);
// *money is lowered by what is paid. 1.
int RepairAtStore(const CGRepStore& store, int32_t* money, float factor, const CVPList* vehicles,
                  const CGInventory* inventory, int column, int row);
