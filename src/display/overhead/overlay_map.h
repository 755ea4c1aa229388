// The overlay map both map displays keep: a map-sized array of 2-byte tile
// IDs (0 = none) laid over the map's own tiles; and CDisplayedMap, what both
// displays hold of the map they show.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/files/image_array.h"

class CGMap;

// The tile ID at (x, y) of a grid of 2-byte cells (a map's or an overlay
// map); 0 without the grid, for other cell sizes or outside it.
uint16_t GetTileCell(const CBArray* grid, int x, int y);
// A zeroed overlay map of the map's size, or null.
std::unique_ptr<CBArray> NewOverlayMap(int mapWidth, int mapHeight);
// 0 without an overlay of 2-byte cells or outside it.
int SetOverlayCell(CBArray* overlay, int x, int y, uint16_t tileId);
// Moves the tile of (x1, y1) to (x2, y2), leaving 0 behind.
int MoveOverlayCell(CBArray* overlay, int x1, int y1, int x2, int y2);

// The map a display shows, the overlay map laid over it (owned) and whether
// the view is dark: the part both map displays share. Each display asks for
// a new overlay map its own way (CreateOverlayMap).
class CDisplayedMap {
 public:
  CGMap* GetMap() const { return map_; }
  void SetDark(int flag) { dark_ = flag ? 1 : 0; }

  // ---- Overlay map ----
  int SetOverlayTile(int x, int y, uint16_t tileId);
  int MoveOverlayTile(int x1, int y1, int x2, int y2);
  // The display owns the array from here (until DropOverlayMap or SetMap).
  void SetOverlayMap(CBArray* overlay);
  CBArray* GetOverlayMap() const { return overlay_.get(); }
  // Forgets the array without freeing it; its owner keeps it.
  void DropOverlayMap() { (void)overlay_.release(); }

 protected:
  // Binds the map, frees the overlay map (the old map's never fits the new
  // one) and clears dark. 0, nothing changed, for a map without cells.
  int BindMap(CGMap* map);
  // A new zeroed overlay map of the map's size in place of the one held;
  // null, the old one kept, when it cannot be made.
  CBArray* NewOverlay();
  int InMap(int x, int y) const { return x >= 0 && y >= 0 && x < mapWidth_ && y < mapHeight_; }
  uint16_t MapTile(int x, int y) const { return GetTileCell(cells_, x, y); }
  uint16_t OverlayTile(int x, int y) const { return GetTileCell(overlay_.get(), x, y); }

  CGMap* map_ = nullptr;
  const CBArray* cells_ = nullptr;
  int mapWidth_ = 0, mapHeight_ = 0;
  int dark_ = 0;
  std::unique_ptr<CBArray> overlay_;
};
