// Sight lines between two cells: does a sight-blocking tile (block state 2)
// stand between them? The end cells themselves never block.
#pragma once

#include <cstdint>

class CGame;
class CGMap;

inline constexpr uint8_t kSightClear = 1;
inline constexpr uint8_t kSightBlocked = 2;

// Between two cells of the current map, the shorter way across an edge whose
// border wraps. A line leaving the map over an edge that does not wrap is
// blocked. *result := kSightClear or kSightBlocked. 1.
int CheckLineOfSight(const CGame* game, uint8_t* result, int x1, int y1, int x2, int y2);
// The same between two screen cells of the overhead display, without wrapping,
// by the tiles the cells show. Nothing is written when the cells are the same. 1.
int CheckScreenLineOfSight(const CGame* game, uint8_t* result, int column1, int row1, int column2, int row2);

// The step from a to a + delta on an axis of size cells, the shorter way: a
// delta of half the size or more goes the other way round when the edge that
// way wraps (upperWraps: the edge past size - 1; lowerWraps: the one below 0).
int ShorterWrappedDelta(int delta, int size, int upperWraps, int lowerWraps);
// 1 when the map's border record in the slot (kBorderN ...) wraps.
int SightWraps(const CGMap* map, int slot);
