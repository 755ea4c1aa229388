// A creature walking onto a cell: a vehicle standing there is run down and
// destroyed; any other object stops it.
#pragma once

class CGame;

// 0 when the cell can be entered (nothing on it, or a vehicle that was just
// destroyed: the hit sound and picture, "%s has been destroyed!", the
// vehicle off its cell and out of its list), 1 when a creature, location or
// item stands on top. An entry of another kind, or a vehicle the list does
// not hold, is reported and gives 0.
int QMapCollisionMoveEffect(CGame* game, int column, int row);
