// The current map's random encounters: its table (ENCTABLE: of its game
// data, the data set's enctab<e>.dat), made with the map's state.
#pragma once

class CGame;

// The table of the current map replaces the one held: none for ENCTABLE: 0;
// the count saved in ENCCOUNT carried over. 1, also without a table; 0 when
// the table file cannot be loaded (the map then has none).
int CreateRandomEncTable(CGame* game);
