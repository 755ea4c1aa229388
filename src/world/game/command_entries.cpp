// The smallest true versions of the commands and world calls whose
// subsystems are not built yet (command_entries.h). A refused command costs
// no turn and ends with the prompt, as every command does.
#include "world/game/command_entries.h"

#include "world/game/game.h"
#include "world/game/game_hooks.h"

// Neighbouring cells: look, talk, steal, unlock, offer, move a creature.
int CGame::Look() { return IllegalCommand(); }
int CGame::LookAhead() { return IllegalCommand(); }
int CGame::Talk() { return IllegalCommand(); }
int CGame::Steal() { return IllegalCommand(); }
int CGame::Unlock() { return IllegalCommand(); }
int CGame::UnlockAhead() { return IllegalCommand(); }
int CGame::OfferGold() { return IllegalCommand(); }
int CGame::MoveNPC() { return IllegalCommand(); }
// Items and their use.
// The cheat and test keys.
int CGame::ToggleCheatMode() { return IllegalCommand(); }
int CGame::CheatMenu() { return IllegalCommand(); }
int CGame::ScriptConsoleKey() { return IllegalCommand(); }
int CGame::AdjustAnimationFrame(int) { return IllegalCommand(); }
int CGame::TestKey() { return IllegalCommand(); }
