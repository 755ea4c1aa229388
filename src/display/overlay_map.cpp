/*
 * Helpers for a map-sized grid of two-byte tile ids, which starts out all zero; a null overlay
 * makes the cell calls return 0.
 */
#include "display/overlay_map.h"

#include <new>

std::unique_ptr<CBArray> NewOverlayMap(int mapWidth, int mapHeight) {
  if (mapWidth < 1 || mapHeight < 1) return nullptr;
  std::unique_ptr<CBArray> overlay(new (std::nothrow) CBArray);
  if (!overlay || !overlay->Create(mapWidth, mapHeight, 2)) return nullptr;
  overlay->Fill(0);
  return overlay;
}

int SetOverlayCell(CBArray* overlay, int x, int y, uint16_t tileId) {
  return overlay ? overlay->SetCell(&tileId, x, y) : 0;
}

int MoveOverlayCell(CBArray* overlay, int x1, int y1, int x2, int y2) {
  uint16_t tile = 0;
  if (!overlay || !overlay->GetCell(&tile, x1, y1) || !overlay->SetCell(&tile, x2, y2)) return 0;
  // Cleared only after the target took the id, so a refused target loses nothing.
  tile = 0;
  return overlay->SetCell(&tile, x1, y1);
}
