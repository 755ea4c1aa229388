// CMDisplay: the overlay map (tile IDs drawn in place of the map's) and the
// tile-overlay rectangle (tile objects laid over screen cells).
#include <cstring>
#include <new>

#include "display/overhead/map_display.h"
#include "display/overhead/overlay_map.h"
#include "display/maps/tile.h"

CBArray* CMDisplay::CreateOverlayMap() { return overlay_ ? overlay_.get() : NewOverlay(); }

int CMDisplay::SetTileOL(CTile* const* tiles, int x1, int y1, int x2, int y2, CBArraySet* frames) {
  ForgetDrawn();  // a new overlay set may stand where a freed one was drawn
  if (!tiles) {
    overlayTiles_ = nullptr;
    overlayFrames_ = nullptr;
    return 1;
  }
  if (!InGrid(x1, y1) || x2 < x1 || y2 < y1 || !InGrid(x2, y2)) return 0;
  overlayTiles_ = tiles;
  overlayX1_ = x1;
  overlayY1_ = y1;
  overlayX2_ = x2;
  overlayY2_ = y2;
  overlayFrames_ = frames ? frames : frames_;
  return 1;
}

int CMDisplay::ApplyTileOL() {
  if (!overlayTiles_) return 1;
  if (!HasScreenMaps()) return 0;
  int index = 0;
  for (int row = overlayY1_; row <= overlayY2_; ++row)
    for (int col = overlayX1_; col <= overlayX2_; ++col) {
      CTile* tile = overlayTiles_[index++];
      uint16_t frameId;
      if (!tile || !tile->GetFrame(animation_.GetCounter(), &frameId)) continue;
      const unsigned char* frame = FindFrame(overlayFrames_, frameId);
      if (!frame) continue;
      int cell = Cell(col, row);
      screenTileObjects_[cell] = tile->blockState == kBlockOverlayDefault ? nullptr : tile;
      screenFrames_[cell] = frame;
    }
  return 1;
}
