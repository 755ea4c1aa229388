// The read-only cheats: the tile at the party, the game's turn variables,
// and the lists of the current map's objects and triggers with their
// consistency marks. Each gives 1, or 0 where said.
#pragma once

class CGame;

int CheatTileInfo(CGame* game);
int CheatListGameVariables(CGame* game);
// "List:", one line per occupied position, "Total: %d"; 0 without the list.
int CheatListCreatures(CGame* game);
int CheatListLocations(CGame* game);
int CheatListVehicles(CGame* game);
int CheatListItems(CGame* game);
// "None" without a trigger list; the cells' and zones' triggers, each
// missing from the list marked and not counted.
int CheatListTriggers(CGame* game);
