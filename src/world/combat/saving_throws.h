// The saving throw against a power: a d100 roll plus the creature's save of
// the power's kind and, for a character, its skill bonus.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;
struct CGCreaturePower;
struct CGPC;

// Save types of powers.
inline constexpr uint8_t kSaveFort = 1;
inline constexpr uint8_t kSaveRef = 2;
inline constexpr uint8_t kSaveWill = 3;
// A roll of 100.
inline constexpr int kCriticalSave = 2147483647;

// The power's save type, else the default: the roll plus the creature's
// definition save of that type plus the character's skill bonus (when a
// character is given). A roll of 100 gives kCriticalSave, a roll of 1 gives 1.
// 0 for a missing power or creature or a type that is none of the three.
int GetPowerSave(CGame* game, const CGCreaturePower* power, uint8_t defaultType, CGCreature* creature, CGPC* pc);
// 1 when a save total evades a power of that difficulty. A total below 1
// (saves and bonuses can be negative) is a failed save, never an evasion.
int SaveEvades(int total, int difficulty);
