// The vehicles of the current map as the party sees them from its position:
// listed with their distances, counted and chosen by number.
#pragma once

#include <cstdint>

class CVPList;
struct CGVehicle;

// Kinds: 1 vehicles with hit points, 2 vehicles with a cargo capacity, any
// other all. One numbered line per vehicle with hit points or cargo and the
// distances east/west and south/north from x, y. The number listed.
int ListVehicles(const CVPList* vehicles, int kind, int x, int y);
CGVehicle* GetNthVehicle(const CVPList* vehicles, int kind, int n);
// Lists, asks "Which? " and gives the vehicle of the number typed (to *number
// when given); null for none listed, an empty answer or a number naming none.
CGVehicle* ChooseVehicle(const CVPList* vehicles, int kind, int x, int y, int* number);
