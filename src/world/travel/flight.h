// Flight: a flying vehicle (definition type 3) flies one cell a quarter
// second in the direction last chosen, over everything, until the player
// lands it with L where its landing class may stand.
#pragma once

#include <cstdint>

// The vehicle definition types that travel by their own loop: a flyer
// (FlyVehicle) and a spacecraft (space_travel.h).
inline constexpr uint16_t kVehicleFlying = 3;
inline constexpr uint16_t kVehicleSpacecraft = 4;

class CGame;
struct CGVehicle;

// The class a flyer lands by: its flight terrain class (VLTERRAIN), or its
// movement class when that is 0.
unsigned LandingClass(const CGVehicle* vehicle);
// 1 landed or left (a posted quit), 0 on a failure.
int FlyVehicle(CGame* game, CGVehicle* vehicle);
