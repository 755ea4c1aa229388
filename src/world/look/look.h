// What the party sees at a map position, unlocking a door with a key, and
// the full record of one creature for the cheat tools.
#pragma once

class CGame;
struct CGCreature;

// Describes the position: the split party's other members there, the
// objects of the cell from the top down (running their look scripts), or
// the tile. Ends with the prompt. 1 done, 0 error (a message was printed).
int LOOK(CGame* game, int column, int row);
// The door on top of the cell opened with a key of the active character's
// inventory. 1 done (unlocked with the turn ended, or refused with the
// prompt), 0 error.
int DoUnlock(CGame* game, int column, int row);
// "NAME: ...", condition, hit points, attack, saves, resistance and powers. 1.
int ShowCreatureInfo(const CGame* game, const CGCreature* creature);
