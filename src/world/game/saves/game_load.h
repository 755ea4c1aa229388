// The load of a save as the state it makes, for the loads of the game
// object (game.h) and for the save round trip of the state check.
#pragma once

class CGame;

// What the running game holds reset, then CGame::LoadGameFrom and the
// party's body and wind set from the save: the state of the loaded game,
// before anything is drawn or any script runs. 1 / 0.
int LoadSavedGameState(CGame* game, const char* path);
