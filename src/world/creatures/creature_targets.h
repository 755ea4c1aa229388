// Whom a creature may attack: the search of its surroundings for a target
// (closest-target mode) and the rules that decide on one cell.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;

// The first target on the square rings around the searcher, from ring 1 to
// the map's find-enemy distance (a HOSTILE searcher's AIDIST when smaller):
// each ring's four cells straight out (north, east, south, west), then its
// sides clockwise. *isParty (when given) is cleared first and set when the
// target is a party body. None when nothing is found or the radius is below 1.
CGCreature* FindCreatureTarget(CGame* game, CGCreature* searcher, uint8_t* isParty);
// The creature on the cell (brought onto the map across a wrapping edge)
// that the searcher may attack, or none; a party body sets *isParty.
CGCreature* GetCreatureTargetAt(CGame* game, const CGCreature* searcher, int x, int y, uint8_t* isParty);
