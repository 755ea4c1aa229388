// The overlay map both map displays keep: a map-sized array of 2-byte tile
// IDs (0 = none) laid over the map's own tiles.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/files/image_array.h"

// The tile ID at (x, y) of a grid of 2-byte cells (a map's or an overlay
// map); 0 without the grid, for other cell sizes or outside it.
uint16_t GetTileCell(const CBArray* grid, int x, int y);
// A zeroed overlay map of the map's size, or null.
std::unique_ptr<CBArray> NewOverlayMap(int mapWidth, int mapHeight);
// 0 without an overlay of 2-byte cells or outside it.
int SetOverlayCell(CBArray* overlay, int x, int y, uint16_t tileId);
// Moves the tile of (x1, y1) to (x2, y2), leaving 0 behind.
int MoveOverlayCell(CBArray* overlay, int x1, int y1, int x2, int y2);
