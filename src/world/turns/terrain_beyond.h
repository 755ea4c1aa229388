// The tile at a position that may lie past the current map's edge, as the
// border record of its edge region shows it; a position beyond a wrapping
// look is carried onto the map in place.
#pragma once

#include <cstdint>

class CGame;

// 0 when the position is on the map, directly or after a wrap (by one map
// extent, written back); 1 when it lies beyond the map: no border record,
// a FILL or ECHO look, no look at all, or a position a wrap by one extent
// does not bring onto the map. *tile (when given) gets the cell's tile, the
// fill tile, the echoed edge tile (0 in the corners) or 0.
int GetTerrainBeyond(const CGame* game, int* column, int* row, uint16_t* tile);
// The same for 16-bit positions.
int GetTerrainBeyondShort(const CGame* game, int16_t* column, int16_t* row, uint16_t* tile);
