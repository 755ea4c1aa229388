/*
 * Decides whether the wind stops or slows a step, and sets the game's wind fields. The two queries
 * read the current wind and take a null game as no wind. StopWind and TakeMapWind pass the wind to
 * and from the map's data, and both need a game.
 */
#include "world/turns/wind.h"

#include "gamedata/maps/map_game_data.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"

namespace {

int NeedsWind(uint8_t windUse) { return windUse == 1 || windUse == 3; }

// Wind 2 blows towards direction 1 (east); 0 and calm match no direction from 0 to 3.
int BlowsTowards(uint8_t wind, uint8_t direction) { return wind == direction + 1; }

}  // namespace

int IsWindBlocked(const CGame* game, uint8_t windUse, uint8_t direction) {
  const uint8_t wind = game ? game->currentWind : kWindNone;
  if (NeedsWind(windUse)) return wind == kWindCalm;
  if (windUse == 2) return wind == kWindCalm || BlowsTowards(wind, direction);
  return 0;
}

int GetWindDelay(const CGame* game, uint8_t windUse, uint8_t direction) {
  const uint8_t wind = game ? game->currentWind : kWindNone;
  return NeedsWind(windUse) && BlowsTowards(wind, direction);
}

void StopWind(CGame* game) {
  // Stopping twice keeps the stored wind, since the second call finds none blowing.
  if (game->currentWind != kWindNone && game->mapGameData) game->mapGameData->wind = game->currentWind;
  SetCurrentWind(game, kWindNone);
}

void TakeMapWind(CGame* game) { SetCurrentWind(game, game->mapGameData ? game->mapGameData->wind : kWindNone); }

void SetWindSwitch(CGame* game, uint8_t on) {
  if (game) game->wind = on;
}

void SetCurrentWind(CGame* game, uint8_t wind) {
  // A map's WIND past calm names no wind: none blows.
  if (game) game->currentWind = wind <= kWindCalm ? wind : kWindNone;
}

void SetWindCountdown(CGame* game, uint8_t turns) {
  if (game) game->windCountdown = turns;
}
