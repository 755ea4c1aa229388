// The game object the exported plug-in functions act on. The game's
// plug-in manager is made and deleted through the world's interface
// (LoadConfiguredPlugIns, DeletePlugInManager in world/game/script_runs.h).
#pragma once

#include "world/game/script_runs.h"

class CGame;

// While it is none, every exported function does nothing and fails.
void SetAPIContext(CGame* game);
CGame* GetAPIContext();
