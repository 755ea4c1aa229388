// The words a creature's behaviour is written in: its AI modes and the bits
// of whom it attacks, with the small tests on them every creature rule uses.
#pragma once

#include <cstdint>

#include "gamedata/objects/objects.h"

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
inline constexpr uint8_t kBody = 9;   // a character's body
inline constexpr uint8_t kFled = 10;  // left the map while fleeing
inline constexpr uint8_t kCornered = 11;
inline constexpr uint8_t kMerchant = 12;
inline constexpr uint8_t kTest = 13;
}  // namespace ai_mode

// CGCreature::attackTargets
inline constexpr uint8_t kTargetsSet = 1;          // written explicitly, saved with the creature
inline constexpr uint8_t kTargetsParty = 2;        // ATTACKSPCS
inline constexpr uint8_t kTargetsAll = 4;          // ATTACKSALL
inline constexpr uint8_t kTargetsPartyEnemies = 8; // ATTACKSPCENEMIES: the party's ally
inline constexpr uint8_t kTargetsDefenders = 16;   // ATTACKSDEFENDERS

inline bool AttacksParty(const CGCreature* c) { return c->attackTargets & kTargetsParty; }
inline bool AttacksAll(const CGCreature* c) { return c->attackTargets & kTargetsAll; }
inline bool IsPartyAlly(const CGCreature* c) { return c->attackTargets & kTargetsPartyEnemies; }
inline bool AttacksDefenders(const CGCreature* c) { return c->attackTargets & kTargetsDefenders; }
inline bool IsDefender(const CGCreature* c) { return c->flags1 & kCreatureFlagDefender; }
