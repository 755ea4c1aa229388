// The calls the game start and the triggers make into subsystems that are
// not built yet: the turn cycle, the party, effects and locations. Each is
// the one function its subsystem will own; until then each does the least
// that is true: nothing happens, the prompt is shown. The script runners it calls are included.
#pragma once

#include <cstdint>

// The script runners and the turn script (RunScriptByID, CheckRunTurnScript,
// SetTurnScript, ...), which the world calls for its events.
#include "script/runners/script_runners.h"
#include "script/runners/turn_script.h"

class CGame;

struct CGCreature;

// What the map triggers (world/turns/map_triggers.h) ask of the effects,
// the terrain timers and the locations, none of which is built yet:
// The terrain effect of the map tile at a cell; 0 (none) while no tile is
// bound to an effect.
uint16_t GetTerrainEffectIDAt(const CGame* game, int column, int row);
// Runs a terrain effect for a mover. No effect reaches here yet: 1.
int DoTerrainEffect(CGame* game, uint16_t effectID, CGCreature* user, CGCreature* target);
// The terrain effect in progress ends (its ID, delay points and rate
// points 0, the terrain rate reset). None is ever in progress yet.
void EndTerrainEffect(CGame* game);
// The step use of the location on top of the mover's cell. Locations are
// not used yet: 1, nothing happens.
int UseLocationTrigger(CGame* game, CGCreature* mover);
// Finishes an interrupted pass over the creatures and shows "CMD: ". No
// creature acts yet, so only the prompt is shown. 1.
int ResumeTurnAndPrompt(CGame* game);
// "CMD: " without a line end, the main display's pause count reset. 1.
int PromptCommand(CGame* game);
// 1 when the active character has no hit points and no party member lives.
int CheckPartyDead(const CGame* game);
// The end of play when the party died. The death screen comes with the
// turn cycle; until then play only stops. 1.
int ShowPartyDeath(CGame* game);
// The party sidebar; there is no party display yet. 1.
int UpdatePartyDisplay(CGame* game);
