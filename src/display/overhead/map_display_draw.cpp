// CMDisplay: the screen tile map from the map and its borders, the frame map
// for the animation step, drawing cell by cell, and the animation.
#include "display/maps/border_edge.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/overhead/overlay_map.h"
#include "display/maps/tile.h"
#include "framework/app_shell.h"
#include "framework/containers/array_set.h"
#include "platform/framebuffer.h"

// Fills the tile IDs for the current view, the first of the two steps to a picture. CreateSFMap
// has to follow before the new view can show.
int CMDisplay::CreateSTMap() {
  if (!map_ || !HasScreenMaps()) return 0;
  uint16_t* screen = ScreenTiles();
  // With every ID 0, CreateSFMap gives each cell the blank frame, so a dark view needs no other
  // handling.
  if (dark_) {
    screenTiles_->Fill(0);
    return 1;
  }
  for (int row = 0; row < rows_; ++row)
    for (int col = 0; col < columns_; ++col) {
      // The centre cell shows the view position itself, and the other cells lie around it.
      int x = viewX_ + col - centreCol_, y = viewY_ + row - centreRow_;
      uint16_t tile;
      if (InMap(x, y)) {
        tile = OverlayTile(x, y);
        if (!tile) tile = MapTile(x, y);
      } else {
        // Slots count from 0 and regions from 1, so GetEdgeTile takes the 1 off again.
        int slot = BorderSlotAt(x, y, mapWidth_, mapHeight_);
        tile = GetEdgeTile(x, y, map_->borders[slot], slot + 1);
      }
      screen[Cell(col, row)] = tile;
    }
  return 1;
}

uint16_t CMDisplay::GetEdgeTile(int x, int y, const CGBorder* border, int region) const {
  // Regions count from 1 in slot order; an overlay tile shows in place of the map's.
  EdgeTiles edge = LookBeyondEdge(border, region - 1, cells_, overlay_.get(), x, y);
  return edge.overlayTile ? edge.overlayTile : edge.tile;
}

// Looks up each cell's tile object and its frame for the current animation counter. This
// overwrites what ApplyTileOL laid over the cells, so the overlay has to be applied again
// afterwards.
int CMDisplay::CreateSFMap() {
  if (!HasScreenMaps()) return 0;
  const uint16_t* screen = ScreenTiles();
  size_t cells = screenFrames_.size();
  for (size_t i = 0; i < cells; ++i) {
    // The blank frame stays for ID 0, an unknown tile or a frame missing from the set. A tile
    // whose frame is missing is still recorded as the cell's object.
    const unsigned char* frame = blank_.GetBuffer();
    CTile* tile = nullptr;
    if (screen[i] != 0 && tiles_) {
      tile = tiles_->Find(screen[i]);
      uint16_t frameId;
      if (tile && tile->GetFrame(animation_.GetCounter(), &frameId))
        if (const unsigned char* found = FindFrame(frames_, frameId)) frame = found;
    }
    screenTileObjects_[i] = tile;
    screenFrames_[i] = frame;
  }
  return 1;
}

int CMDisplay::DisplayFrames() {
  if (!HasScreenMaps()) return 0;
  // While nothing else drew on the grid since the last display, a cell that
  // shows the same frame still shows its pixels.
  const int kept = plat::IsAreaKept(drawnKeep_) && drawnFrames_.size() == screenFrames_.size();
  int ok = 1;
  for (int row = 0; row < rows_; ++row)
    for (int col = 0; col < columns_; ++col) {
      const int cell = Cell(col, row);
      if (kept && drawnFrames_[cell] == screenFrames_[cell]) continue;
      if (!DrawCellImage(screenFrames_[cell], col, row)) ok = 0;
    }
  // Dropped before the result is known: after a failed cell the next call finds no kept area and
  // draws the whole grid.
  drawnKeep_ = 0;
  if (ok) {
    drawnFrames_ = screenFrames_;
    drawnKeep_ = plat::KeepArea(windowX_, windowY_, columns_ * scale_ * frameWidth_, rows_ * scale_ * frameHeight_);
  }
  return ok;
}

int CMDisplay::Display() { return fsbMode_ ? DisplayFSBuffer() : DisplayFrames(); }

// In buffer mode only the buffer is filled. Otherwise the cells' frame pointers turn blank while
// tile IDs and objects stay, so the next CreateSFMap brings the picture back.
int CMDisplay::Clear() {
  if (fsbMode_) {
    if (!fsBuffer_) return 0;
    if (blank_.GetBuffer())
      fsBuffer_->FillPattern(blank_.GetBuffer(), bytesPerPixel_);
    else
      fsBuffer_->Fill(0);
    return DisplayFSBuffer();
  }
  if (!HasScreenMaps()) return 0;
  for (auto& frame : screenFrames_) frame = blank_.GetBuffer();
  return DisplayFrames();
}

// Returns 1 without drawing when the tick brings no step. Otherwise the order matters: new frames
// first, then the overlay on top of them, then the buffer rendered from both.
int CMDisplay::Animate(int tick) {
  if (!animation_.Step(tick)) return 1;
  if (!CreateSFMap()) return 0;
  ApplyTileOL();
  if (fsbMode_) return RenderFSBuffer() && DisplayFSBuffer();
  return DisplayFrames();
}

// Starts from the tile IDs already in the grid, so CreateSTMap must run first after the view or
// map changes. The tile-overlay rectangle is not laid on again here.
int CMDisplay::FullRedraw() {
  if (!CreateSFMap()) return 0;
  if (fsbMode_) return RenderFSBuffer() && DisplayFSBuffer();
  return DisplayFrames();
}
