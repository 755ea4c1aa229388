// Boarding a craft carried in the inventory or in the current vehicle's
// cargo: an escape craft when the vehicle is lost (mode 1, the old vehicle
// is destroyed), or a change of craft from the vehicle menu (mode 2, the old
// vehicle stays on the party's cell).
#pragma once

class CGame;

// The modes.
inline constexpr int kSecondaryCraftLost = 1;
inline constexpr int kSecondaryCraftChange = 2;

// Boarded; refused (the player may choose again); none there or none
// chosen; or failed.
enum class [[nodiscard]] CraftBoarding { kFailed = 0, kBoarded = 1, kRefused = 2, kNone = 3 };
[[nodiscard]] CraftBoarding BoardSecondaryCraft(CGame* game, int mode);
