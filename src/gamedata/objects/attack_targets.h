// Whom a creature attacks (CGCreature::attackTargets), read from the map
// files and acted on by every creature rule, with the small tests on it.
#pragma once

#include <cstdint>

#include "gamedata/objects/objects.h"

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
