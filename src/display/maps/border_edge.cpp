/*
 * Chooses the tiles for a position off the map by switching on the border record's look-beyond
 * mode, leaving zeros for whatever no case sets.
 */
#include "display/maps/border_edge.h"

#include "display/maps/map.h"
#include "display/overhead/overlay_map.h"

EdgeTiles LookBeyondEdge(const CGBorder* border, int slot, const CBArray* cells, const CBArray* overlay, int x,
                         int y) {
  EdgeTiles edge;
  int width = 0, height = 0;
  if (cells) cells->GetSize(&width, &height, nullptr);
  // Null cells leave both sizes 0 and end here too, so WrapCoordinate below never divides by zero.
  if (!border || width < 1 || height < 1) return edge;
  switch (border->lookBeyond) {
    case kLookFill:
      edge.tile = border->fillTile;
      break;
    case kLookWrap: {
      int wx = WrapCoordinate(x, width), wy = WrapCoordinate(y, height);
      edge.tile = GetTileCell(cells, wx, wy);
      edge.overlayTile = GetTileCell(overlay, wx, wy);
      break;
    }
    case kLookEcho:
      // Beside an edge the other coordinate still lies inside the map, so it is used unchanged.
      if (slot == kBorderN)
        edge.tile = GetTileCell(cells, x, 0);
      else if (slot == kBorderE)
        edge.tile = GetTileCell(cells, width - 1, y);
      else if (slot == kBorderS)
        edge.tile = GetTileCell(cells, x, height - 1);
      else if (slot == kBorderW)
        edge.tile = GetTileCell(cells, 0, y);
      break;
    default:
      break;
  }
  return edge;
}
