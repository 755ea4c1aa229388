// The intervals of the turn-counted timers and the rescaling of their
// counters (turn_timers.h).
#include "world/turns/turn_timers.h"

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/game/terrain_effect_counts.h"

namespace {

// The speed factor of the vehicle the active character is in; none on foot.
const CGVehicleDef* BoardedVehicle(const CGame* game) {
  // A boarded vehicle whose definition is missing counts as being on foot here, so the intervals
  // stay unscaled instead of failing.
  const CGPC* pc = game->activeChar;
  return pc && pc->vehicle ? pc->vehicle->def : nullptr;
}

// The interval times the boarded vehicle's speed factor, cut toward zero.
int ScaledByVehicle(const CGame* game, int interval) {
  const CGVehicleDef* vehicle = BoardedVehicle(game);
  if (!vehicle) return interval;
  return ClampRealTo<int>(static_cast<float>(interval) * vehicle->speed);
}

// The four intervals in effect before a change, to rescale their counters from.
struct CTimerIntervals {
  int food = 0;
  int light = 0;
  int poison = 0;
  int terrain = 0;
};

// Call this before the first interval is overwritten: the rescaling needs the old values, and the
// game keeps no other copy of them.
CTimerIntervals NoteIntervals(const CGame* game) {
  CTimerIntervals noted;
  noted.food = game->foodPeriodOnMap;
  noted.light = game->lightTurnsOnMap;
  noted.poison = game->poisonRatesOnMap[kPoisonPartyRate];
  noted.terrain = game->terrainInterval.inEffect;
  return noted;
}

// Keeps the two terrain values in step: the second is one less than the rate, but 0 for a rate of
// 0, so that it can't wrap below zero in its byte.
void SetTerrainRate(CGame* game, int rate) {
  game->terrainInterval.inEffect = FitAmount<uint8_t>(rate);
  game->terrainInterval.inEffectLessOne = FitAmount<uint8_t>(rate > 0 ? rate - 1 : 0);
}

// The old intervals come from the note and the new ones from the game, so all four new intervals
// must be set before this runs.
void RescaleCounters(CGame* game, const CTimerIntervals& old) {
  game->foodCounter = ClampShort(RescaleTurnCounter(game->foodCounter, old.food, game->foodPeriodOnMap));
  game->lightTimer = FitAmount<uint8_t>(RescaleTurnCounter(game->lightTimer, old.light, game->lightTurnsOnMap));
  RescalePoisonTimer(game, old.poison);
  RescaleTerrainRatePoints(game, old.terrain);
}

// A vehicle's speed factor is any real number its file gives: the product is held to an int.
int Scaled(int interval, float factor) { return ClampRealTo<int>(static_cast<float>(interval) * factor); }

}  // namespace

// A map's own value of 0 counts and overrides the scenario's; only a negative one falls back to
// it. With 0 the food period in effect is 0 too, and CountMealTurn finds no meal due.
int GetMapMoveTime(const CGame* game) {
  if (!game) return 0;
  if (game->mapGameData && game->mapGameData->food >= 0) return game->mapGameData->food;
  return game->foodPeriod;
}

// Doubling both sides puts the half into whole numbers: counter 3 of interval 4 going to interval
// 6 gives (2 x 3 x 6 + 4) / 8 = 5, which is 4.5 rounded up. The product is formed in 64 bits so
// that it can't overflow an int. An interval below 1 has no proportion to keep and would divide by
// zero.
int RescaleTurnCounter(int counter, int oldInterval, int newInterval) {
  if (oldInterval < 1 || newInterval < 1) return counter;
  // trunc(counter x new / old + 0.5) without the float's rounding errors.
  const long long scaled = 2LL * counter * newInterval + oldInterval;
  return static_cast<int>(scaled / (2LL * oldInterval));
}

void SetTurnRatesForMap(CGame* game) {
  SetFoodPeriodForMap(game);
  SetLightRatesForMap(game);
  UpdatePoisonRate(game);
  UpdateTerrainRate(game);
}

void SetFoodPeriodForMap(CGame* game) {
  if (!game) return;
  const int old = game->foodPeriodOnMap;
  game->foodPeriodOnMap = ClampShort(ScaledByVehicle(game, GetMapMoveTime(game)));
  game->foodCounter = ClampShort(RescaleTurnCounter(game->foodCounter, old, game->foodPeriodOnMap));
}

// Example: light turns 4, move time 3 and 2 per burn give 12 to 2, reduced to 6 to 1. On foot the
// interval is 6; with a vehicle factor of 0.5 it is 3, and a timer at 4 becomes 2.
void SetLightRatesForMap(CGame* game) {
  if (!game || game->lightTurns == 0) return;
  const int old = game->lightTurnsOnMap;
  int timing = FitAmount<uint8_t>(game->lightTurns * GetMapMoveTime(game));
  int perBurn = game->lightPerBurn;
  const int divisor = GreatestCommonDivisor(timing, perBurn);
  timing /= divisor;
  perBurn /= divisor;
  // The interval without the vehicle is kept apart, because SetIntervalsOnFoot goes back to it
  // when the vehicle is left.
  game->lightTimingOn = FitAmount<uint8_t>(timing);
  game->lightPerBurnOnMap = FitAmount<uint8_t>(perBurn);
  game->lightTurnsOnMap = FitAmount<uint8_t>(ScaledByVehicle(game, timing));
  game->lightTimer = FitAmount<uint8_t>(RescaleTurnCounter(game->lightTimer, old, game->lightTurnsOnMap));
}

// Example: duration 2, move time 3 and damage 4 give 6 to 4, reduced to an interval of 3 with
// damage factor 2. Only the party's interval then takes the vehicle's factor; the creatures' one
// doubles as the party's value on foot.
void UpdatePoisonRate(CGame* game) {
  if (!game || game->poisonDurationRate == 0) return;
  const int old = game->poisonRatesOnMap[kPoisonPartyRate];
  int rate = FitAmount<uint8_t>(game->poisonDurationRate * GetMapMoveTime(game));
  int damage = game->poisonDamageRate;
  const int divisor = GreatestCommonDivisor(rate, damage);
  rate /= divisor;
  damage /= divisor;
  game->poisonRatesOnMap[kPoisonCreatureRate] = FitAmount<uint8_t>(rate);
  game->poisonRatesOnMap[kPoisonDamageFactor] = FitAmount<uint8_t>(damage);
  game->poisonRatesOnMap[kPoisonPartyRate] = FitAmount<uint8_t>(ScaledByVehicle(game, rate));
  RescalePoisonTimer(game, old);
}

// Reads the new interval from the game, so the caller sets it first and passes in the one it
// replaced.
void RescalePoisonTimer(CGame* game, int oldRate) {
  if (!game || !game->activeChar || !game->activeChar->body) return;
  CGCreature* body = game->activeChar->body;
  body->poison = FitAmount<uint8_t>(RescaleTurnCounter(body->poison, oldRate, game->poisonRatesOnMap[kPoisonPartyRate]));
}

// Example: a delay of 3 with 2 already banked leaves 5 banked and no delay, and returns 3.
// CountTerrainEffectTurn later uses up the banked turns.
int CarryTerrainDelay(CGame* game) {
  if (!game) return 0;
  const int delay = game->terrainEffectDelay;
  if (delay != 0) {
    game->terrainEffect.bankedDelay = FitAmount<uint8_t>(game->terrainEffect.bankedDelay + delay);
    game->terrainEffectDelay = 0;
  }
  return delay;
}

// Example: move time 6 and effect rate 4 share the divisor 2, so the interval on foot is 3. A
// vehicle factor of 0.5 makes it 1.5, cut to 1, and the value one less is then 0: no due turn is
// skipped.
void UpdateTerrainRate(CGame* game) {
  if (!game || game->terrainEffect.rate == 0) return;
  const int old = game->terrainInterval.inEffect;
  const int moveTime = FitAmount<uint8_t>(GetMapMoveTime(game));
  const int base = moveTime / GreatestCommonDivisor(moveTime, game->terrainEffect.rate);
  const int rate = FitAmount<uint8_t>(ScaledByVehicle(game, base));
  game->terrainInterval.onMap = FitAmount<uint8_t>(base);
  game->terrainInterval.inEffect = FitAmount<uint8_t>(rate);
  game->terrainInterval.inEffectLessOne = FitAmount<uint8_t>(rate > 0 ? rate - 1 : 0);
  RescaleTerrainRatePoints(game, old);
}

void RescaleTerrainRatePoints(CGame* game, int oldRate) {
  if (!game) return;
  uint8_t& points = game->terrainEffect.frequency;
  points = FitAmount<uint8_t>(RescaleTurnCounter(points, oldRate, game->terrainInterval.inEffect));
}

// With the rate at 0, UpdateTerrainRate returns at once, so a later map change doesn't bring the
// intervals back.
void ResetTerrainRate(CGame* game) {
  if (!game) return;
  game->terrainEffect.rate = 0;
  game->terrainInterval.onMap = 0;
  game->terrainInterval.inEffect = 0;
  game->terrainInterval.inEffectLessOne = 0;
}

// The delay is counted down first, then the banked turns, then the skips. Example: frequency 2
// with no turn rate acts on turn 1, waits on turns 2 and 3 and acts on turn 4. If the interval in
// effect is 3, each action also adds 2 skips, so turns 4 and 7 pass without effect and turn 10
// acts.
int CountTerrainEffectTurn(CGame* game, uint16_t effectID, uint8_t frequency, uint8_t turnRate) {
  if (!game) return 0;
  if (game->terrainEffectDelay > 0) {
    --game->terrainEffectDelay;
    return 0;
  }
  game->terrainEffectDelay = frequency;
  uint8_t& banked = game->terrainEffect.bankedDelay;
  uint8_t& skip = game->terrainEffect.frequency;
  if (game->terrainEffectID == effectID) {
    // One round is the delay plus the turn that ends it, frequency + 1 turns. With frequency 2 and
    // 5 banked, this round is held back and 2 stay banked.
    if (banked >= frequency + 1) {
      banked = FitAmount<uint8_t>(banked - (frequency + 1));
      return 0;
    }
    if (skip > 0) {
      --skip;
      return 0;
    }
  } else {
    if (game->terrainEffectID) banked = skip = 0;
    game->terrainEffectID = effectID;
    // The rate must be stored before UpdateTerrainRate, which does nothing while it is 0. The
    // skips added below then use the new effect's interval.
    game->terrainEffect.rate = turnRate;
    if (turnRate) UpdateTerrainRate(game);
    else ResetTerrainRate(game);
  }
  skip = FitAmount<uint8_t>(skip + game->terrainInterval.inEffectLessOne);
  return 1;
}

void ClearTerrainEffect(CGame* game) {
  if (!game || !game->terrainEffectID) return;
  game->terrainEffectID = 0;
  game->terrainEffectDelay = 0;
  game->terrainEffect.bankedDelay = 0;
  game->terrainEffect.frequency = 0;
  ResetTerrainRate(game);
}

void TakeTerrainEffectState(CGame* game, const CGPCTurnState& state) {
  if (!game) return;
  game->terrainEffectDelay = state.terrainDelay;
  game->terrainEffectID = state.terrainEffect;
  game->terrainEffect.bankedDelay = state.delayPoints;
  game->terrainEffect.frequency = state.ratePoints;
}

// Multiplies what is in effect now, so a second call would apply the factor twice. Example: food
// period 10 and counter 7 with factor 0.5 become 5 and 4 (3.5 rounded up).
void ScaleIntervalsForVehicle(CGame* game, float speed) {
  if (!game) return;
  const CTimerIntervals old = NoteIntervals(game);
  game->foodPeriodOnMap = ClampShort(Scaled(game->foodPeriodOnMap, speed));
  game->lightTurnsOnMap = FitAmount<uint8_t>(Scaled(game->lightTurnsOnMap, speed));
  game->poisonRatesOnMap[kPoisonPartyRate] = FitAmount<uint8_t>(Scaled(game->poisonRatesOnMap[kPoisonPartyRate], speed));
  SetTerrainRate(game, Scaled(game->terrainInterval.inEffect, speed));
  RescaleCounters(game, old);
}

// Takes the stored values on foot rather than dividing by the speed, since the cut toward zero
// can't be undone.
void SetIntervalsOnFoot(CGame* game) {
  if (!game) return;
  const CTimerIntervals old = NoteIntervals(game);
  game->foodPeriodOnMap = ClampShort(GetMapMoveTime(game));
  game->lightTurnsOnMap = game->lightTimingOn;
  game->poisonRatesOnMap[kPoisonPartyRate] = game->poisonRatesOnMap[kPoisonCreatureRate];
  SetTerrainRate(game, game->terrainInterval.onMap);
  RescaleCounters(game, old);
}

void ResetTurnTimers(CGame* game) {
  if (!game) return;
  game->foodPeriodOnMap = game->foodPeriod;
  game->foodCounter = 0;
  game->lightTimingOn = 0;
  game->lightPerBurnOnMap = 1;
  // An old interval of 0 makes the next rescaling leave the light timer as it is.
  game->lightTurnsOnMap = 0;
  game->poisonRatesOnMap[kPoisonCreatureRate] = 0;
  game->poisonRatesOnMap[kPoisonDamageFactor] = 1;
  game->poisonRatesOnMap[kPoisonPartyRate] = 0;
  game->terrainEffectDelay = 0;
  game->terrainEffectID = 0;
  game->terrainEffect = CTerrainEffectCounts();
  game->terrainInterval = CTerrainIntervals();
  ClearAutoTurns(game);
  game->extraTurns = 0;
}

int CountMealTurn(CGame* game) {
  if (!game || game->foodPeriodOnMap <= 0) return 0;
  // Rescaling can round the counter up to the period itself: 9 of 10 becomes 4 of 4. The next turn
  // then counts 5, so the test must accept more than an exact match.
  if (++game->foodCounter < game->foodPeriodOnMap) return 0;
  game->foodCounter = 0;
  return 1;
}

// Both values are taken as saved, without rescaling the counter to the period.
void RestoreFood(CGame* game, int16_t periodOnMap, int16_t counter) {
  if (!game) return;
  game->foodPeriodOnMap = periodOnMap;
  game->foodCounter = counter;
}

void SetAutoTurns(CGame* game, uint8_t turns) {
  if (game) game->autoTurns = turns;
}

void RaiseAutoTurns(CGame* game, uint8_t turns) {
  if (game && game->autoTurns < turns) game->autoTurns = turns;
}

void AddAutoTurns(CGame* game, int turns) {
  if (game) game->autoTurns = AddClamped<uint8_t>(game->autoTurns, turns);
}

// Both counts rise together because the fast turns are part of the automatic ones, not extra to
// them.
void AddSlowTurns(CGame* game, int turns) {
  if (!game) return;
  game->autoTurns = AddClamped<uint8_t>(game->autoTurns, turns);
  game->fastAutoTurns = AddClamped<uint8_t>(game->fastAutoTurns, turns);
}

// Leaves the fast count alone; the caller takes from that separately with TakeFastTurn.
int TakeAutoTurn(CGame* game) {
  if (!game || !game->autoTurns) return 0;
  --game->autoTurns;
  return 1;
}

int TakeFastTurn(CGame* game) {
  if (!game || !game->fastAutoTurns) return 0;
  --game->fastAutoTurns;
  return 1;
}

void ClearFastTurns(CGame* game) {
  if (game) game->fastAutoTurns = 0;
}

void ClearAutoTurns(CGame* game) {
  if (!game) return;
  game->autoTurns = 0;
  game->fastAutoTurns = 0;
}

void SetExtraTurns(CGame* game, uint8_t turns) {
  if (game) game->extraTurns = turns;
}

void RestoreTerrainEffectDelay(CGame* game, uint8_t delay) {
  if (game) game->terrainEffectDelay = delay;
}

void RestoreTerrainEffectID(CGame* game, uint16_t effectID) {
  if (game) game->terrainEffectID = effectID;
}

void RestoreTerrainEffectCounts(CGame* game, const CTerrainEffectCounts& counts) {
  if (game) game->terrainEffect = counts;
}

// The test for 0 keeps the unsigned count from wrapping round to its highest value.
void PassExtraTurn(CGame* game) {
  if (game && game->extraTurns) --game->extraTurns;
}
