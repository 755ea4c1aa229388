// Effects and powers: the numbered effects of effects.dat, of which the
// POWER kind applies its power to a character (the party side) or to a
// creature, as a terrain effect, over a circle of cells, or as theft.

#pragma once

#include <cstdint>

class CGame;
struct CGCreature;
struct CGCreaturePower;
struct CGEffect;

// Power kinds.
inline constexpr uint16_t kPowerLParalyze = 1;
inline constexpr uint16_t kPowerAParalyze = 2;
inline constexpr uint16_t kPowerTheft = 3;
inline constexpr uint16_t kPowerDarkness = 4;
inline constexpr uint16_t kPowerDamage = 5;
inline constexpr uint16_t kPowerPoison = 6;
inline constexpr uint16_t kPowerSleep = 7;
inline constexpr uint16_t kPowerStun = 8;
inline constexpr uint16_t kPowerHealSelf = 9;
inline constexpr uint16_t kPowerTransferHP = 10;
inline constexpr uint16_t kPowerSleepEx = 11;
inline constexpr uint16_t kPowerPenalty = 12;
inline constexpr uint16_t kPowerScript = 13;
inline constexpr uint16_t kPowerCircle = 14;
inline constexpr uint16_t kPowerDamagePC = 15;
inline constexpr uint16_t kPowerTest = 16;

// CGCreaturePower::flags
inline constexpr uint8_t kPowerDoInitialFX = 1;
inline constexpr uint8_t kPowerDoSave = 2;   // an already poisoned target saves anew
inline constexpr uint8_t kPowerFlag1 = 4;    // an area power hits only the user's enemies
inline constexpr uint8_t kPowerFlank = 8;    // an attack's power acts only on a flanked defender

// What a power on a character came to: failed, done (or no effect),
// resisted, took effect after a failed save, or found the target already
// affected. kGoOn is a step's own (the rest of the power runs): no power
// gives it.
enum class [[nodiscard]] PowerResult { kError, kDone, kResisted, kFailedSave, kAlready, kGoOn };
// A sleeper wakes after this many turns at the latest.
inline constexpr int kMaxSleepTurns = 64;

// ---- The effects table (all none without a table) ----
CGEffect* GetEffect(const CGame* game, uint16_t effectID);
// The power of a POWER effect, else none.
CGCreaturePower* GetEffectPower(const CGame* game, uint16_t effectID);
CGCreaturePower* GetEffectEntryPower(const CGEffect* effect);
// The effect bound to a tile by its value, and to the map tile at a cell.
CGEffect* GetTerrainEffect(const CGame* game, uint16_t tileID);
CGEffect* GetTerrainEffectAt(const CGame* game, int column, int row);
uint16_t GetTerrainEffectIDAt(const CGame* game, int column, int row);

// ---- Effects by ID ----
// DoPower's result for a POWER effect, kDone for another kind, kError for a
// missing effect ("ERROR (DoEffect): Effect %d undefined").
[[nodiscard]] PowerResult DoEffect(CGame* game, uint16_t effectID, CGCreature* user, CGCreature* target, uint8_t* result);
PowerResult DoEffectEntry(CGame* game, CGEffect* effect, CGCreature* user);
// DoPowerNPC's result, 1 for another kind, 0 (silently) for a missing effect.
int DoEffectNPC(CGame* game, uint16_t effectID, CGCreature* target, CGCreature* user, const uint8_t* modifier);

// ---- Powers ----
// On a character: the target is a character's body (none: the active
// character's). result, when given, is the caller's record: its first byte
// set keeps the target's name from being announced.
PowerResult DoPower(CGame* game, CGCreaturePower* power, CGCreature* user, CGCreature* target, uint8_t* result);
// On a creature; the modifier (two bytes, when given) adds to the save's
// difficulty and to the duration. 1 done, 0 error.
int DoPowerNPC(CGame* game, CGCreaturePower* power, CGCreature* target, CGCreature* user, const uint8_t* modifier);
// A THEFT power on a character's inventory: one unit of the first held item
// of its ID ranges from a rolled start. 1, 0 error.
int DoPowerTheft(CGame* game, CGCreaturePower* power, CGCreature* thief, CGCreature* victim);
// Area sides of DoAreaPowerCircle.
inline constexpr int kAreaPartySide = 1;
inline constexpr int kAreaCreatureSide = 2;
// The power a CIRCLE power names, on its centre and every target within its
// radius. 1, 0 error.
int DoAreaPowerCircle(CGame* game, int mode, CGCreaturePower* circle, CGCreature* centre, CGCreature* user,
                      const uint8_t* modifier);

// ---- Terrain effects ----
// The terrain's effect for the mover standing on it, held back by its
// frequency and turn rate. 1, 0 error.
int DoTerrainEffect(CGame* game, uint16_t effectID, CGCreature* user, CGCreature* target);
