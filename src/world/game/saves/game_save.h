// Saving the running game into save\Default<n>, and the save directory of
// a new game.
#pragma once

#include "world/game/game_codes.h"

class CGame;

// Writes the running game, in the order a load relies on: version.dat,
// save.dat, the party's files (or pc.dat), the current map's changed cells,
// its map<m>.dat, trigger states, stack order and zoom-map encounters.
// "Saving map %d" as a debug line. The files are staged beside the running
// save and replace it in one step: a save cut off at any moment leaves the
// old save or the new one. 1 / 0.
int SaveGame(CGame* game);
// Whether a save can hold the current map: one a load enters again from the
// map set. The battle field built on the spot for a first-person battle
// (map 0) is none; a save made on it could never be loaded, so SaveGame
// refuses it and a map change saves nothing of it.
int CanSaveCurrentMap(const CGame* game);
// Whether the player's saves are refused on the current map: its SAVE is 0,
// a battle runs on it, or a save cannot hold it.
int IsSaveRefusedHere(const CGame* game);
// A failed save in the player's words: "The game could not be saved: <why>",
// why being the system's reason of the write that failed (clean-ups keep
// it). StartSaveReport clears the reason before the steps of a save. 0.
void StartSaveReport();
int ReportGameNotSaved();
// A fresh save\Default<n> (the old one deleted) with version.dat. A new game
// calls it inside a CSaveStage, so the old save goes only when the new game
// has been written and loaded. 1 / 0.
int PrepNewGame(CGame* game);
// An old save converted to the scenario's version (none: save\Default<n>)
// beside the running save, then loaded on request, and only once loaded put
// in the running save's place: loaded; declined (the load too, "Canceled"),
// not needed or not possible; or failed ("ERROR: Failed to load saved game"
// when the load failed). Unless loaded, save\Default<n> is as it was and the
// conversion is gone.
[[nodiscard]] GameLoad ConvertSaveAndLoad(CGame* game, const char* path);
