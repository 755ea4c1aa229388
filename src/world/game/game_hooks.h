// The calls the game start makes into subsystems that are not built yet: the
// turn cycle, the triggers and the party. Each is the one function its
// subsystem will own; until then each does the least that is true: nothing
// fires, the prompt is shown. The script runners it calls are included.
#pragma once

#include <cstdint>

// The script runners and the turn script (RunScriptByID, CheckRunTurnScript,
// SetTurnScript, ...), which the world calls for its events.
#include "script/runners/script_runners.h"
#include "script/runners/turn_script.h"

class CGame;

// The map triggers of the party's cell. Without a trigger list nothing
// fires: 0 (no trigger fired).
int CheckBMapTriggers(CGame* game);
int CheckObjectTriggers(CGame* game);
int CheckPosAndAreaTriggers(CGame* game);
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
