// The smallest true versions of the commands and world calls whose
// subsystems are not built yet (command_entries.h). A refused command costs
// no turn and ends with the prompt, as every command does.
#include "world/game/command_entries.h"

#include "world/game/game.h"
#include "world/game/game_hooks.h"

