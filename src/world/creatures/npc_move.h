// One step of a creature: the checks of wind, map edges, terrain, objects and
// the party, the move on the object and overlay maps, the terrain delay, and
// the move-effect script of a creature that steps onto the party.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;

// A step to a neighbouring cell (which may lie beyond a wrapping edge).
// 1 the step counts as made (also a fleeing creature leaving the map, and
// a RETREAT creature refused at an edge that does not wrap), 0 refused.
// The move-effect script may remove the creature: the caller fetches it
// again before touching it.
int NPCMove(CGame* game, CGCreature* creature, int targetColumn, int targetRow);
// Whether the cell diagonally next to the creature, toward the target,
// holds a COUNTER terrain effect (a merchant's counter).
int IsCounterDiagonal(const CGame* game, int targetX, int targetY, int creatureX, int creatureY);
// Whether the border of a side (0 N, 1 E, 2 S, 3 W) carries a crossing over
// to the opposite edge.
int BorderCrossingWraps(const CGame* game, int side);
