// The smallest true versions of the commands and world calls whose
// subsystems are not built yet (command_entries.h). A refused command costs
// no turn and ends with the prompt, as every command does.
#include "world/game/command_entries.h"

#include "world/game/game.h"
#include "world/game/game_hooks.h"

int PartyCommand(CGame* game) { return game ? game->IllegalCommand() : 0; }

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
int CGame::Use(int) { return IllegalCommand(); }
int CGame::View() { return IllegalCommand(); }
// Travel: vehicles, locations, levels.
int CGame::Board() { return IllegalCommand(); }
int CGame::ExitVehicle() { return IllegalCommand(); }
int CGame::LaunchLand() { return IllegalCommand(); }
int CGame::Enter() { return IllegalCommand(); }
int CGame::Descend() { return IllegalCommand(); }
int CGame::Climb() { return IllegalCommand(); }
int CGame::Jump() { return IllegalCommand(); }
// Rest, yell and the screen lock.
int CGame::Rest() { return IllegalCommand(); }
int CGame::Yell() { return IllegalCommand(); }
int CGame::ToggleScreenLock() { return IllegalCommand(); }
int CGame::ScreenLockOptions() { return IllegalCommand(); }
// The cheat and test keys.
int CGame::ToggleCheatMode() { return IllegalCommand(); }
int CGame::CheatMenu() { return IllegalCommand(); }
int CGame::ScriptConsoleKey() { return IllegalCommand(); }
int CGame::AdjustAnimationFrame(int) { return IllegalCommand(); }
int CGame::TestKey() { return IllegalCommand(); }
