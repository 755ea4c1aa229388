/*
 * Reads, writes and moves 2-byte tile IDs in map-sized grids, and holds the map and overlay state
 * of a display. BindMap comes first, since it sets the size that new overlays are made with and
 * that positions are checked against. Cell access checks the cell size before any ID is copied,
 * and a missing grid fails that check as well.
 */
#include "display/overhead/overlay_map.h"

#include <new>

#include "display/maps/map.h"

namespace {

// Tile IDs go in and out of the cells as uint16_t: any other cell size would
// copy past them.
bool HasTileCells(const CBArray* grid) {
  int bytesPerCell = 0;
  if (grid) grid->GetSize(nullptr, nullptr, &bytesPerCell);
  return bytesPerCell == 2;
}

}  // namespace

uint16_t GetTileCell(const CBArray* grid, int x, int y) {
  uint16_t tile = 0;
  if (HasTileCells(grid)) grid->GetCell(&tile, x, y);  // leaves 0 outside
  return tile;
}

std::unique_ptr<CBArray> NewOverlayMap(int mapWidth, int mapHeight) {
  if (mapWidth < 1 || mapHeight < 1) return nullptr;
  std::unique_ptr<CBArray> overlay(new (std::nothrow) CBArray);
  if (!overlay || !overlay->Create(mapWidth, mapHeight, 2)) return nullptr;
  overlay->Fill(0);
  return overlay;
}

int SetOverlayCell(CBArray* overlay, int x, int y, uint16_t tileId) {
  return HasTileCells(overlay) ? overlay->SetCell(&tileId, x, y) : 0;
}

int MoveOverlayCell(CBArray* overlay, int x1, int y1, int x2, int y2) {
  uint16_t tile = 0;
  // The target is written before the source is cleared, so a target outside the grid leaves the
  // tile where it was.
  if (!HasTileCells(overlay) || !overlay->GetCell(&tile, x1, y1) || !overlay->SetCell(&tile, x2, y2)) return 0;
  tile = 0;
  return overlay->SetCell(&tile, x1, y1);
}

int CDisplayedMap::BindMap(CGMap* map) {
  // Checked before any member changes, so a refused map leaves the old one bound with its overlay.
  if (!map || !map->GetArray() || !map->GetArray()->GetBuffer()) return 0;
  map_ = map;
  cells_ = map->GetArray();
  mapWidth_ = map->GetWidth();
  mapHeight_ = map->GetHeight();
  overlay_.reset();
  dark_ = 0;
  return 1;
}

CBArray* CDisplayedMap::NewOverlay() {
  std::unique_ptr<CBArray> overlay = NewOverlayMap(mapWidth_, mapHeight_);
  if (!overlay) return nullptr;
  // Assigning frees the overlay held until now, so pointers from GetOverlayMap must be fetched
  // again.
  overlay_ = std::move(overlay);
  return overlay_.get();
}

int CDisplayedMap::SetOverlayTile(int x, int y, uint16_t tileId) {
  return InMap(x, y) ? SetOverlayCell(overlay_.get(), x, y, tileId) : 0;
}

int CDisplayedMap::MoveOverlayTile(int x1, int y1, int x2, int y2) {
  return InMap(x1, y1) && InMap(x2, y2) ? MoveOverlayCell(overlay_.get(), x1, y1, x2, y2) : 0;
}

void CDisplayedMap::SetOverlayMap(CBArray* overlay) {
  // Resetting to the array already held would free it and keep the dangling pointer.
  if (overlay_.get() != overlay) overlay_.reset(overlay);
}
