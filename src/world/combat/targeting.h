// The targeting prompt of ranged actions, which offers the cell picked last
// again, and the projectile line that animates a shot cell by cell.
#pragma once

#include <cstdint>

#include "world/combat/attack.h"

class CGame;

// The cursor of the ranged-target prompt within range, starting on the cell
// picked last on this map (when it is still in range and sight). A pick is
// kept as the last target and written to *x, *y (map cell, not wrapped).
// 1 picked or cancelled (*cancelled says which; a cancel keeps the last
// target); 0 when an out is missing or the cursor cannot be drawn.
int SelectTargetKeepLast(CGame* game, int16_t* x, int16_t* y, uint8_t* cancelled, int range);
// The party's ranged attack at a picked cell, under the verb (none:
// "ATTACK"). kFailed, kNoTurn when cancelled, else the attack's result.
[[nodiscard]] PartyAttack SelectAndAttackTarget(CGame* game, const char* verb);
// A projectile from one map cell to another in a colour type (LINEBROWN 16
// to LINEWHITE 23 a dash along the line, 24 a vertical dash, 0 the small
// cross, any other type that overlay mark), the shorter way across wrapping
// edges, each cell on the view shown for 100 ms in turn. Nothing is drawn
// while the map display is off. 1 / 0.
int DrawProjectileLine(CGame* game, int x1, int y1, int x2, int y2, uint16_t colour);
