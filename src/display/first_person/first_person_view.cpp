// CMVDisplay: the view grids, filled from the map around the viewer and from
// the borders beyond its edges.
#include "display/first_person/first_person_display.h"
#include "display/maps/border_edge.h"
#include "display/maps/map.h"
#include "display/overhead/overlay_map.h"

namespace {

// Map cell of view column c at depth d, from the viewer's facing.
struct FacingStep {
  int columnX, columnY;  // per column, from the left column
  int depthX, depthY;    // per depth
};
constexpr FacingStep kFacingSteps[4] = {
    {1, 0, 0, -1},  // north: (x - 1 + c, y - d)
    {0, 1, 1, 0},   // east: (x + d, y - 1 + c)
    {-1, 0, 0, 1},  // south: (x + 1 - c, y + d)
    {0, -1, -1, 0}, // west: (x - d, y + 1 - c)
};

}  // namespace

int CMVDisplay::CreateSTMap() {
  if (dark_) return 1;
  if (facing_ > 3 || !map_ || gridRows_ == 0) return 0;
  const FacingStep& step = kFacingSteps[facing_];
  // The left column's cell at depth 0.
  int leftX = viewX_ - step.columnX, leftY = viewY_ - step.columnY;
  for (int column = 0; column < columns_; ++column) {
    for (int depth = 0; depth < gridRows_; ++depth) {
      long long x = leftX + static_cast<long long>(step.columnX) * column + static_cast<long long>(step.depthX) * depth;
      long long y = leftY + static_cast<long long>(step.columnY) * column + static_cast<long long>(step.depthY) * depth;
      uint16_t tile = 0, overlay = 0;
      if (InMap(static_cast<int>(x), static_cast<int>(y))) {
        tile = MapTile(static_cast<int>(x), static_cast<int>(y));
        overlay = OverlayTile(static_cast<int>(x), static_cast<int>(y));
      } else {
        GetEdgeTile(static_cast<int>(x), static_cast<int>(y), &tile, &overlay);
      }
      mapGrid_[GridIndex(column, depth)] = tile;
      overlayGrid_[GridIndex(column, depth)] = overlay;
    }
  }
  return 1;
}

void CMVDisplay::GetEdgeTile(int x, int y, uint16_t* tile, uint16_t* overlayTile) const {
  *tile = 0;
  *overlayTile = 0;
  if (!map_ || mapWidth_ < 1 || mapHeight_ < 1) return;
  int slot = BorderSlotAt(x, y, mapWidth_, mapHeight_);
  if (slot < 0) return;  // inside the map
  EdgeTiles edge = LookBeyondEdge(map_->borders[slot], slot, cells_, overlay_.get(), x, y);
  *tile = edge.tile;
  *overlayTile = edge.overlayTile;
}

void CMVDisplay::GetViewTiles(int column, int depth, uint16_t* tile, uint16_t* overlayTile) const {
  bool inside = column >= 0 && column < columns_ && depth >= 0 && depth < gridRows_;
  if (tile) *tile = inside ? mapGrid_[GridIndex(column, depth)] : 0;
  if (overlayTile) *overlayTile = inside ? overlayGrid_[GridIndex(column, depth)] : 0;
}
