// Boarding a craft carried in the inventory or in the current vehicle's
// cargo: an escape craft when the vehicle is lost (mode 1, the old vehicle
// is destroyed), or a change of craft from the vehicle menu (mode 2, the old
// vehicle stays on the party's cell).
#pragma once

class CGame;

inline constexpr int kSecondaryCraftError = 0;
inline constexpr int kSecondaryCraftBoarded = 1;
inline constexpr int kSecondaryCraftRefused = 2;
inline constexpr int kSecondaryCraftNone = 3;
inline constexpr int kSecondaryCraftLost = 1;
inline constexpr int kSecondaryCraftChange = 2;

// kCraft* results.
int BoardSecondaryCraft(CGame* game, int mode);
