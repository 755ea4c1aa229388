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

namespace {

// The speed factor of the vehicle the active character is in; none on foot.
const CGVehicleDef* BoardedVehicle(const CGame* game) {
  const CGPC* pc = game->activeChar;
  return pc && pc->vehicle ? pc->vehicle->def : nullptr;
}

// The interval times the boarded vehicle's speed factor, cut toward zero.
int ScaledByVehicle(const CGame* game, int interval) {
  const CGVehicleDef* vehicle = BoardedVehicle(game);
  if (!vehicle) return interval;
  return ClampRealTo<int>(static_cast<float>(interval) * vehicle->speed);
}

}  // namespace

int GetMapMoveTime(const CGame* game) {
  if (!game) return 0;
  if (game->mapGameData && game->mapGameData->food >= 0) return game->mapGameData->food;
  return game->foodPeriod;
}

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

void SetLightRatesForMap(CGame* game) {
  if (!game || game->lightTurns == 0) return;
  const int old = game->lightTurnsOnMap;
  int timing = LowByte(game->lightTurns * GetMapMoveTime(game));
  int perBurn = game->lightPerBurn;
  const int divisor = GreatestCommonDivisor(timing, perBurn);
  timing /= divisor;
  perBurn /= divisor;
  game->lightTimingOn = LowByte(timing);
  game->lightPerBurnOnMap = LowByte(perBurn);
  game->lightTurnsOnMap = LowByte(ScaledByVehicle(game, timing));
  game->lightTimer = LowByte(RescaleTurnCounter(game->lightTimer, old, game->lightTurnsOnMap));
}

void UpdatePoisonRate(CGame* game) {
  if (!game || game->poisonDurationRate == 0) return;
  const int old = game->poisonRatesOnMap[kPoisonPartyRate];
  int rate = LowByte(game->poisonDurationRate * GetMapMoveTime(game));
  int damage = game->poisonDamageRate;
  const int divisor = GreatestCommonDivisor(rate, damage);
  rate /= divisor;
  damage /= divisor;
  game->poisonRatesOnMap[kPoisonCreatureRate] = LowByte(rate);
  game->poisonRatesOnMap[kPoisonDamageFactor] = LowByte(damage);
  game->poisonRatesOnMap[kPoisonPartyRate] = LowByte(ScaledByVehicle(game, rate));
  RescalePoisonTimer(game, old);
}

void RescalePoisonTimer(CGame* game, int oldRate) {
  if (!game || !game->activeChar || !game->activeChar->body) return;
  CGCreature* body = game->activeChar->body;
  body->poison = LowByte(RescaleTurnCounter(body->poison, oldRate, game->poisonRatesOnMap[kPoisonPartyRate]));
}

int CarryTerrainDelay(CGame* game) {
  if (!game) return 0;
  const int delay = game->terrainEffectDelay;
  if (delay != 0) {
    game->terrainEffect.bankedDelay = LowByte(game->terrainEffect.bankedDelay + delay);
    game->terrainEffectDelay = 0;
  }
  return delay;
}

void UpdateTerrainRate(CGame* game) {
  if (!game || game->terrainEffect.rate == 0) return;
  const int old = game->terrainInterval.inEffect;
  const int moveTime = LowByte(GetMapMoveTime(game));
  const int base = moveTime / GreatestCommonDivisor(moveTime, game->terrainEffect.rate);
  const int rate = LowByte(ScaledByVehicle(game, base));
  game->terrainInterval.onMap = LowByte(base);
  game->terrainInterval.inEffect = LowByte(rate);
  game->terrainInterval.inEffectLessOne = LowByte(rate > 0 ? rate - 1 : 0);
  RescaleTerrainRatePoints(game, old);
}

void RescaleTerrainRatePoints(CGame* game, int oldRate) {
  if (!game) return;
  uint8_t& points = game->terrainEffect.frequency;
  points = LowByte(RescaleTurnCounter(points, oldRate, game->terrainInterval.inEffect));
}

void ResetTerrainRate(CGame* game) {
  if (!game) return;
  game->terrainEffect.rate = 0;
  game->terrainInterval.onMap = 0;
  game->terrainInterval.inEffect = 0;
  game->terrainInterval.inEffectLessOne = 0;
}
