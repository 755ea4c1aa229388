// The AI modes of creatures and their definitions (CGCreature::aiMode,
// CGCreatureDef::aiMode): the data files name them, the map lists and rule
// conditions read them, the creature rules act on them. Each mode is one row
// of ai_mode_list.h, which gives its words and its turn.
#pragma once

#include <cstdint>

// What looking at a creature says of its mode (the list's behaviour column).
enum class AIBehaviourShown : uint8_t { kNone, kStaying, kRetreating, kAttacking };

// One constant per row of ai_mode_list.h, and kCount, the number of modes.
namespace ai_mode {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) \
  inline constexpr uint8_t k##constant = code;
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE

inline constexpr uint8_t kCodes[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) code,
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};
inline constexpr uint8_t kCount = sizeof kCodes;

// The tables built from the list are indexed by code: each row sits at its code.
constexpr bool CodesArePositions() {
  for (uint8_t i = 0; i < kCount; ++i)
    if (kCodes[i] != i) return false;
  return true;
}
static_assert(CodesArePositions(), "ai_mode_list.h: the rows must be in the order of their codes, from 0");

inline constexpr bool kHostileColumn[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) hostile,
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};

inline constexpr bool kPeacefulColumn[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) peaceful,
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};

struct CModeTraits {
  bool retreat;
  bool keepsWounded;
  AIBehaviourShown behaviour;
};
inline constexpr CModeTraits kTraitColumns[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour)                                                                                              \
  {retreat, keepsWounded, AIBehaviourShown::k##behaviour},
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};

inline constexpr uint8_t kProvokedColumn[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) k##provoked,
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};
}  // namespace ai_mode

// Whether a mode is hostile (the list's hostile column); false for a code
// that is no mode.
inline bool IsHostileAIMode(int code) { return code >= 0 && code < ai_mode::kCount && ai_mode::kHostileColumn[code]; }
// Whether a creature in the mode is no enemy (the list's peaceful column);
// a code that is no mode is peaceful, as it takes no turn.
inline bool IsPeacefulAIMode(int code) { return code < 0 || code >= ai_mode::kCount || ai_mode::kPeacefulColumn[code]; }
// The mode a provoked creature takes (the list's provoked column); ATTACK
// for a code that is no mode.
inline uint8_t ProvokedAIMode(int code) {
  return code >= 0 && code < ai_mode::kCount ? ai_mode::kProvokedColumn[code] : ai_mode::kAttack;
}
// Whether a creature in the mode is retreating (the retreat column); false
// for a code that is no mode.
inline bool IsRetreatAIMode(int code) { return code >= 0 && code < ai_mode::kCount && ai_mode::kTraitColumns[code].retreat; }
// Whether a creature wounded to its retreat threshold keeps the mode (the
// keeps-wounded column); false for a code that is no mode.
inline bool KeepsModeWounded(int code) {
  return code >= 0 && code < ai_mode::kCount && ai_mode::kTraitColumns[code].keepsWounded;
}
// What looking at a creature in the mode says of it (the behaviour column).
inline AIBehaviourShown ShownAIBehaviour(int code) {
  return code >= 0 && code < ai_mode::kCount ? ai_mode::kTraitColumns[code].behaviour : AIBehaviourShown::kNone;
}

// AIATTACKTYPE (the scenario's and a map's): how hostile creatures pick
// whom to attack. The values are the data's; a map's unset takes the
// scenario's.
namespace ai_attack_type {
inline constexpr uint8_t kUnset = 0;
inline constexpr uint8_t kNormal = 1;
inline constexpr uint8_t kClosest = 2;
inline constexpr uint8_t kZoom = 3;
}  // namespace ai_attack_type
