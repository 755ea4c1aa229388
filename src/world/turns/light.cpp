// The light source and the darkness shown (light.h).
#include "world/turns/light.h"

#include "display/first_person/first_person_display.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/maps/map_game_data.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"

namespace {

uint8_t MapDarkness(const CGame* game) { return game->mapGameData ? game->mapGameData->dark : 0; }

// Both conditional readings need the points to be used up, so the lift has to be asked for before
// StartLightSource sets the new ones.
int LiftHolds(const CGame* game, CDarknessLift lift) {
  switch (lift) {
    case CDarknessLift::kWhenShownDark:
      return game->dark && game->lightPoints < 1;
    case CDarknessLift::kWhenMapDark:
      return MapDarkness(game) == 1 && game->lightPoints < 1;
    case CDarknessLift::kAlways:
      return 1;
  }
  return 0;
}

}  // namespace

int SetDark(CGame* game, int on) {
  if (!game) return 0;
  game->dark = on ? 1 : 0;
  // The flag is set even when the view in use has no display; the other view's display is not
  // told.
  if (IsFirstPerson(game)) {
    if (game->firstPerson) game->firstPerson->SetDark(on);
  } else if (game->overhead) {
    game->overhead->SetDark(on);
  }
  return 1;
}

// The flag alone changes here, with no call to a display.
void ForgetShownDark(CGame* game) {
  if (game) game->dark = 0;
}

void LiftDarknessForLight(CGame* game, CDarknessLift lift) {
  if (!game || !LiftHolds(game, lift)) return;
  SetDark(game, 0);
  RequestRedraw(game);
}

// Light points are an amount left to burn: never below 0.
static int16_t LightAmount(int16_t points) { return points > 0 ? points : 0; }

void StartLightSource(CGame* game, int16_t points, int16_t strength) {
  if (!game) return;
  game->lightPoints = LightAmount(points);
  game->lightStrength = strength;
  game->lightTimer = 0;
}

void SetLightPoints(CGame* game, int16_t points) {
  if (game) game->lightPoints = LightAmount(points);
}

int PutOutLightOnDarkMap(CGame* game) {
  if (!game || !MapDarkness(game) || game->lightPoints <= 0) return 0;
  game->lightPoints = 0;
  SetDark(game, 1);
  RequestRedraw(game);
  return 1;
}

int SetMapDarkness(CGame* game, int dark) {
  CGMapGameData* data = game ? game->mapGameData : nullptr;
  if (!data) return 0;
  // Only a map at 0 is darkened, so a value of 2 stays 2. Any points left keep the view as it is,
  // whatever the light's strength.
  if (dark && data->dark == 0) {
    data->dark = 1;
    if (game->lightPoints < 1) {
      SetDark(game, 1);
      RequestRedraw(game);
    }
  } else if (!dark && data->dark != 0) {
    data->dark = 0;
    SetDark(game, 0);
    RequestRedraw(game);
  }
  return 1;
}

void ShowDarknessOnArrival(CGame* game) {
  const uint8_t darkness = game ? MapDarkness(game) : 0;
  // Strength counts from darkness 2 up: at darkness 3 a light of strength 2 still leaves the view
  // dark, while at darkness 1 any burning light is enough.
  if (darkness != 0 && (game->lightPoints < 1 || (darkness > 1 && game->lightStrength < darkness)))
    SetDark(game, 1);
}

void ResetLight(CGame* game) { StartLightSource(game, 0, 0); }

// Unlike StartLightSource this leaves the timer alone, so the two saved values can be restored in
// either order.
void RestoreLightSource(CGame* game, int16_t points, int16_t strength) {
  if (!game) return;
  game->lightPoints = LightAmount(points);
  game->lightStrength = strength;
}

void RestoreLightTimer(CGame* game, uint8_t timer) {
  if (game) game->lightTimer = timer;
}

int UpdateLight(CGame* game) {
  if (!game) return 0;
  if (game->lightPoints > 0) {
    if (game->lightTurns) {
      // An interval of 0 on this map means the light does not burn down. With an interval of 4,
      // three calls only count and the fourth resets the timer and burns.
      if (game->lightTurnsOnMap == 0) return 1;
      if (++game->lightTimer < game->lightTurnsOnMap) return 1;
      game->lightTimer = 0;
    }
    // The last burn stops at 0: 3 points less 5 leaves 0. This call still returns before the
    // darkness below, so the view goes dark on the next one.
    const int left = game->lightPoints - game->lightPerBurnOnMap;
    game->lightPoints = FitAmount<int16_t>(left > 0 ? left : 0);
    if (game->dark) TDPrintLine("IT'S DARK!");
    return 1;
  }
  if (MapDarkness(game) == 0) return 1;
  if (!game->autoTurns) TDPrintLine("IT'S DARK!");
  SetDark(game, 1);
  RequestRedraw(game);
  return 1;
}
