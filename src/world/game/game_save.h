// Saving the running game into save\Default<n>.
#pragma once

class CGame;

// Writes the running game: version.dat, the character, the current map's
// changed cells, its map<m>.dat, trigger states and stack order. save.dat,
// the party's files and the zoom-map encounter saves join this with the
// saved games. "Saving map %d" as a debug line. 1 / 0.
int SaveGame(CGame* game);
