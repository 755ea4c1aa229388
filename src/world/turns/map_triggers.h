// The current map's triggers: its trigger list (TRIGGERLIST: of its game
// data, the data set's triglist<t>.dat) with the cells it marks on the
// object map and its zone triggers, and the running game's saved states
// laid over them.
#pragma once

class CGame;

// Frees the held triggers and zones and loads the map's. 1, also for
// TRIGGERLIST 0 (none); 0 when the list cannot be made or its saved states
// do not fit it.
int LoadMapTriggers(CGame* game);
