// The light source the party carries and the darkness the map is shown in:
// CGame::dark (the view is shown dark), lightPoints, lightStrength and
// lightTimer are written here and nowhere else. A spell of light, a lit
// item, the script commands SetLightSource and SetDarkness, the Darkness
// power, the cheats and a loaded game all go through these. The intervals
// the light burns at, and the rescaling of its timer when they change, are
// the turn timers' (turn_timers.h).
#pragma once

#include <cstdint>

class CGame;

// What a new light looks at before it lifts the darkness. The commands that
// light one differ here, and each keeps its own reading:
enum class CDarknessLift : uint8_t {
  // A spell of light and a lit item: the view is shown dark and no light
  // points remain.
  kWhenShownDark,
  // The script's SetLightSource: the map's own DARK value is 1 and no light
  // points remain. Its author reads the map's darkness, not the view's: a
  // light put out by the script leaves the view lit until the next world
  // turn, and a view the cheat made dark on a lit map is not the script's.
  kWhenMapDark,
  // The cheat's light: the darkness goes whatever the map and the points.
  kAlways,
};

// The game's dark flag and the active display's darkness. 1, 0 without a game.
int SetDark(CGame* game, int on);
// A display that takes a new map shows it lit; the flag follows it.
void ForgetShownDark(CGame* game);
// The darkness lifted for a light about to burn, when the lift's reading
// holds: the view lit and a redraw asked for.
void LiftDarknessForLight(CGame* game, CDarknessLift lift);
// A light source starts burning: its points and strength, its timer at 0.
void StartLightSource(CGame* game, int16_t points, int16_t strength);
// The light points alone (the cheat's light, a put-out light); strength and
// timer stay.
void SetLightPoints(CGame* game, int16_t points);
// The Darkness power: on a dark map a burning light goes out and the view
// goes dark. 1 when it did, 0 when there was no light to put out.
int PutOutLightOnDarkMap(CGame* game);
// SetDarkness: the map's DARK value 1 (shown dark unless a light burns) or 0
// (shown lit). A map already so is left alone. 1, 0 without map game data.
int SetMapDarkness(CGame* game, int dark);
// A map just entered: shown dark when it is dark and the light is out or,
// on a darker map, too weak.
void ShowDarknessOnArrival(CGame* game);
// No light (a game about to be loaded or started): points, strength and
// timer 0.
void ResetLight(CGame* game);
// save.dat's LIGHT and LIGHTTIMER lines.
void RestoreLightSource(CGame* game, int16_t points, int16_t strength);
void RestoreLightTimer(CGame* game, uint8_t timer);
// Burns the light source; without light on a dark map the view goes dark
// ("IT'S DARK!" unless automatic turns run). 1.
int UpdateLight(CGame* game);
