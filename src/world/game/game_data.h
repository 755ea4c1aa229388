// The scenario data a game loads when it starts and frees when it ends:
// the configuration, the definition lists, the rule tables and the sound set.
#pragma once

class CGame;

// In order: scenario.dat and version.dat, the definitions of creatures,
// NPCs, locations, vehicles and items, Terrain.dat, TerrainInfo.dat,
// treasure.dat, treasureex.dat, effects.dat, resistance.dat, classes.dat
// with its RACES and GENDER sections, cspells.dat, then the sound set. A file
// that cannot be read leaves its table absent (its reader says why) and
// loading goes on. 1.
int LoadGameData(CGame* game);
// Frees all of it, each pointer none afterwards, and the loaded turn script.
void FreeGameData(CGame* game);
