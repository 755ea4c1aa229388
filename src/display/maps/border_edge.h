// What a cell beyond a map's edges shows, by the border record of its region:
// the one rule both map displays draw the world past the edges with.
#pragma once

#include <cstdint>

class CBArray;
class CGBorder;

struct EdgeTiles {
  uint16_t tile = 0;         // the map tile shown
  uint16_t overlayTile = 0;  // the overlay map's tile there, 0 for none
};

// (x, y) lies in region slot (BorderSlotAt) beyond the map of these cells.
// FILL shows the fill tile; WRAP the map's and the overlay's tiles where the
// position wraps to; ECHO the map's tile on the nearest edge (never the
// overlay's), and nothing in the corner regions. No record, another
// look-beyond or an empty map: nothing.
EdgeTiles LookBeyondEdge(const CGBorder* border, int slot, const CBArray* cells, const CBArray* overlay, int x,
                         int y);
