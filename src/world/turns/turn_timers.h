// The game's time: the turn-counted timers, the automatic turns and the
// extra turns. CGame's food counter and food period in effect, the light,
// poison and terrain intervals in effect, autoTurns, fastAutoTurns and
// extraTurns are written here (the light timer also by the light as it
// burns, light.h), and so is the terrain effect's state: its ID, its delay
// and its counts.
//
// The timers' intervals: food, the burning light, poison and the terrain
// effect's frequency. Each interval in effect is the scenario's rate times
// the current map's move time and, while the active character is in a
// vehicle, times the vehicle's speed factor (cut toward zero, kept in a byte
// where the game holds a byte). Whenever an interval changes, its running
// counter is rescaled to it, rounded half up.
#pragma once

#include <cstdint>

class CGame;
struct CGPCTurnState;
struct CTerrainEffectCounts;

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
// The terrain effect counts a turn of the party on terrain with the effect
// (a power of that frequency and turn rate): 1 when the power acts now, 0
// while the effect's delay, its banked delay or its frequency holds it back.
// An effect other than the one counting starts its counts anew.
int CountTerrainEffectTurn(CGame* game, uint16_t effectID, uint8_t frequency, uint8_t turnRate);
// The party has left the terrain effect: no effect, delay or counts.
void ClearTerrainEffect(CGame* game);
// A split party's member taking its turn brings the terrain effect's state it
// kept (HandOverTurn).
void TakeTerrainEffectState(CGame* game, const CGPCTurnState& state);

// The intervals in effect times a vehicle's speed factor, on boarding it
// (from the intervals on foot), and back to those on foot on leaving; the
// counters follow.
void ScaleIntervalsForVehicle(CGame* game, float speed);
void SetIntervalsOnFoot(CGame* game);
// What a running game leaves for the one loaded or started after it: the
// food period in effect back to FOOD, the food counter, the intervals in
// effect and the terrain effect's state 0 (the light's per burn 1, the
// poison's damage factor 1), no automatic or extra turns. The light timer
// goes with the light (ResetLight).
void ResetTurnTimers(CGame* game);

// The meal counter counts a turn: 1 when a meal is due (and the counter
// starts again), 0 before and while the food period in effect is 0.
int CountMealTurn(CGame* game);
// save.dat's FOOD line: the period in effect and the counter.
void RestoreFood(CGame* game, int16_t periodOnMap, int16_t counter);

// The automatic turns: the party's turns that pass without a command (a
// delay, slow movement, a stun), the fast ones among them passing with a
// shorter pause. Counts are bytes and hold at 255.
void SetAutoTurns(CGame* game, uint8_t turns);
// At least turns.
void RaiseAutoTurns(CGame* game, uint8_t turns);
// turns more (a script's Set PCDELAY+ may give fewer).
void AddAutoTurns(CGame* game, int turns);
// Slow movement: turns more, all of them fast.
void AddSlowTurns(CGame* game, int turns);
// One automatic turn taken: 0 when none was left. TakeFastTurn also takes
// one of the fast ones: 1 when there was one.
int TakeAutoTurn(CGame* game);
int TakeFastTurn(CGame* game);
void ClearFastTurns(CGame* game);
// No automatic turns, fast or not.
void ClearAutoTurns(CGame* game);
// Negated time (a negate-time item, XTURNS): turns in which the world's
// timers stand still; one passes with each of the party's turns.
void SetExtraTurns(CGame* game, uint8_t turns);
// A loaded save's terrain effect: its delay and its ID.
void RestoreTerrainEffectDelay(CGame* game, uint8_t delay);
void RestoreTerrainEffectID(CGame* game, uint16_t effectID);
// A loaded save's terrain effect counts (TESPOINTS after the ID).
void RestoreTerrainEffectCounts(CGame* game, const CTerrainEffectCounts& counts);
void PassExtraTurn(CGame* game);
