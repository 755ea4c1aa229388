// Flight: a flying vehicle (definition type 3) flies one cell a quarter
// second in the direction last chosen, over everything, until the player
// lands it with L where its landing class may stand.
#pragma once

class CGame;
struct CGVehicle;

// The class a flyer lands by: its flight terrain class (VLTERRAIN), or its
// movement class when that is 0.
unsigned LandingClass(const CGVehicle* vehicle);
// 1 landed or left (a posted quit), 0 on a failure.
int FlyVehicle(CGame* game, CGVehicle* vehicle);
