// The AI modes of creatures and their definitions (CGCreature::aiMode,
// CGCreatureDef::aiMode): the data files name them, the map lists and rule
// conditions read them, the creature rules act on them.
#pragma once

#include <cstdint>

namespace ai_mode {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kInactive = 1;
inline constexpr uint8_t kStatic = 2;
inline constexpr uint8_t kHostile = 3;
inline constexpr uint8_t kFollow = 4;
inline constexpr uint8_t kWander = 5;
inline constexpr uint8_t kRetreat = 6;
inline constexpr uint8_t kEnraged = 7;
inline constexpr uint8_t kAttack = 8;
inline constexpr uint8_t kBody = 9;   // a character's body: the mode of its private definition
inline constexpr uint8_t kFled = 10;  // left the map while fleeing
inline constexpr uint8_t kCornered = 11;
inline constexpr uint8_t kMerchant = 12;
inline constexpr uint8_t kTest = 13;
}  // namespace ai_mode

// AIATTACKTYPE (the scenario's and a map's): how hostile creatures pick
// whom to attack. The values are the data's; a map's unset takes the
// scenario's.
namespace ai_attack_type {
inline constexpr uint8_t kUnset = 0;
inline constexpr uint8_t kNormal = 1;
inline constexpr uint8_t kClosest = 2;
inline constexpr uint8_t kZoom = 3;
}  // namespace ai_attack_type
