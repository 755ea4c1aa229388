// The turn-counted timers' intervals: food, the burning light, poison and
// the terrain effect's frequency. Each interval in effect is the scenario's
// rate times the current map's move time and, while the active character
// is in a vehicle, times the vehicle's speed factor (cut toward zero, kept
// in a byte where the game holds a byte). Whenever an interval changes,
// its running counter is rescaled to it, rounded half up.
#pragma once

#include <cstdint>

class CGame;

// CGame::terrainEffect and CGame::terrainInterval: the terrain effect
// (world/game/terrain_effect_counts.h), its ID in CGame::terrainEffectID;
// CGame::terrainEffectDelay is the delay before the effect may act again.
// CGame::poisonRatesOnMap: the creatures' interval, the damage factor and
// the party's interval.
inline constexpr int kPoisonCreatureRate = 0;
inline constexpr int kPoisonDamageFactor = 1;
inline constexpr int kPoisonPartyRate = 2;

// The current map's move time: its game data's FOOD, else the scenario's.
int GetMapMoveTime(const CGame* game);
// counter x newInterval / oldInterval rounded half up; unchanged when
// either interval is below 1.
int RescaleTurnCounter(int counter, int oldInterval, int newInterval);

// All four for the map just entered.
void SetTurnRatesForMap(CGame* game);
void SetFoodPeriodForMap(CGame* game);
void SetLightRatesForMap(CGame* game);
// POISONRATE on this map: duration x move time and the damage, reduced by
// their greatest common divisor; the party's interval also by the vehicle.
void UpdatePoisonRate(CGame* game);
// The active body's poison counter follows a new party interval.
void RescalePoisonTimer(CGame* game, int oldRate);
// A pending delay of the terrain effect is banked in its delay points. The
// delay it had.
int CarryTerrainDelay(CGame* game);
// The terrain effect's frequency on this map (nothing while it has none).
void UpdateTerrainRate(CGame* game);
void RescaleTerrainRatePoints(CGame* game, int oldRate);
// The frequency's rate value and intervals 0.
void ResetTerrainRate(CGame* game);
