// Space travel: a spacecraft (definition type 4) leaves the map for the
// space screen (DATA<n>\space.til) with the places of space.dat: it orbits a
// body, warps to coordinates for a unit of fuel, collides with obstacles,
// and lands on a body's surface map by a scan over it.
#pragma once

#include <cstdint>

class CBArray;
class CGame;
struct CGVehicle;

// Fixed sounds of the sound set.
inline constexpr uint16_t kSoundEngine = 30;
inline constexpr uint16_t kSoundLaunch = 31;
inline constexpr uint16_t kSoundWarpPrepare = 32;
inline constexpr uint16_t kSoundWarp = 33;

// 1 landed, left or ended (an explosion or a collision leaves the screen
// image up: the game is over), 0 on a failure.
int TravelInSpace(CGame* game, CGVehicle* vehicle);
// The landing scan over the current map (a planet's surface) until L. 1 / 0.
int LandFromOrbit(CGame* game, CGVehicle* vehicle);
// "FUEL=", "XPOS=", "YPOS=", "ZPOS=" with their values on the sidebar.
int ShowSpaceStatus(CGame* game, int32_t fuel, int32_t x, int32_t y, int32_t z);
int ShowSpaceImage(CGame* game, CBArray* image);
int BlankSpaceImage(CGame* game, CBArray* image);
