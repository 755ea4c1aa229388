// CMDisplay: the grid's geometry, single screen cells, and the conversions
// between map positions and screen cells.
#include <cstring>

#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/app_shell.h"
#include "framework/utilities/checked_numbers.h"

void CMDisplay::GetScreenPos(int* x, int* y) const {
  if (x) *x = windowX_;
  if (y) *y = windowY_;
}

void CMDisplay::GetSize(int* columns, int* rows) const {
  if (columns) *columns = columns_;
  if (rows) *rows = rows_;
}

void CMDisplay::GetCentre(int* col, int* row) const {
  if (col) *col = centreCol_;
  if (row) *row = centreRow_;
}

void CMDisplay::GetPos(int* x, int* y) const {
  if (x) *x = viewX_;
  if (y) *y = viewY_;
}

// Changes the tile ID only. The cell's frame and tile object stay as they were until CreateSFMap
// turns the IDs into frames.
int CMDisplay::SetScreenTile(int col, int row, uint16_t tileId) {
  if (!HasScreenMaps() || !InGrid(col, row)) return 0;
  ScreenTiles()[Cell(col, row)] = tileId;
  return 1;
}

int CMDisplay::SetScreenTileRel(int dx, int dy, uint16_t tileId) {
  // A script's offsets may be any int: a cell past the int range is off the grid.
  return SetScreenTile(ClampToInt32(int64_t{centreCol_} + dx), ClampToInt32(int64_t{centreRow_} + dy), tileId);
}

// A cell is the map position minus the view plus the centre: with view (50, 40) and centre (5, 5),
// map (52, 39) is cell (7, 4). The sum is taken in 64 bits and clamped, so extreme positions fall
// off the grid instead of overflowing.
int CMDisplay::SetScreenTileAtMap(int x, int y, uint16_t tileId) {
  return SetScreenTile(ClampToInt32(int64_t{x} + centreCol_ - viewX_), ClampToInt32(int64_t{y} + centreRow_ - viewY_),
                       tileId);
}

// 0 stands both for an empty cell and for one off the grid.
uint16_t CMDisplay::GetScreenTile(int col, int row) const {
  return HasScreenMaps() && InGrid(col, row) ? ScreenTiles()[Cell(col, row)] : 0;
}

const unsigned char* CMDisplay::GetCellFrame(int col, int row) const {
  return HasScreenMaps() && InGrid(col, row) ? screenFrames_[Cell(col, row)] : nullptr;
}

CTile* CMDisplay::GetCellTile(int col, int row) const {
  return HasScreenMaps() && InGrid(col, row) ? screenTileObjects_[Cell(col, row)] : nullptr;
}

// A slot without a border counts as not wrapping, as does a display without a map.
int CMDisplay::BorderWraps(int slot) const {
  return map_ && map_->borders[slot] && map_->borders[slot]->lookBeyond == kLookWrap;
}

// Finds the cell that shows a map position, also when it is seen across a wrapping border. With
// map width 100, view x 98, centre 5 and 11 columns, x = 1 gives 1 + 5 - 98 = -92; a wrapping west
// border adds 100, which is column 8. One map size at most is added or taken off per axis, and col
// and row are left untouched on 0.
int CMDisplay::MapToScreen(int* col, int* row, int x, int y) const {
  int c = ClampToInt32(int64_t{x} + centreCol_ - viewX_), r = ClampToInt32(int64_t{y} + centreRow_ - viewY_);
  if (c < 0 && BorderWraps(kBorderW))
    c += mapWidth_;
  else if (c >= columns_ && BorderWraps(kBorderE))
    c -= mapWidth_;
  if (r < 0 && BorderWraps(kBorderN))
    r += mapHeight_;
  else if (r >= rows_ && BorderWraps(kBorderS))
    r -= mapHeight_;
  if (!InGrid(c, r)) return 0;
  if (col) *col = c;
  if (row) *row = r;
  return 1;
}

// Writes the position even when it lies beyond the map, and the result tells whether it is on it.
// Borders are not followed here, unlike in MapToScreen.
int CMDisplay::ScreenToMap(int* x, int* y, int col, int row) const {
  int mx = ClampToInt32(int64_t{col} + viewX_ - centreCol_), my = ClampToInt32(int64_t{row} + viewY_ - centreRow_);
  if (x) *x = mx;
  if (y) *y = my;
  return InMap(mx, my);
}

int CMDisplay::DrawCellImage(const void* pixels, int col, int row) const {
  if (!pixels || !InGrid(col, row)) return 0;
  return DisplayScaledBitmap(pixels, frameWidth_, frameHeight_, windowX_ + col * scale_ * frameWidth_,
                             windowY_ + row * scale_ * frameHeight_, scale_, scale_);
}

// Fractions must be at least 0 and below 1 to give a position on the map, as nothing is clamped.
// The product is truncated: 0.5 of a width of 75 gives 37.
void CMDisplay::SetPosByFraction(double fx, double fy) {
  viewX_ = static_cast<int>(mapWidth_ * fx);
  viewY_ = static_cast<int>(mapHeight_ * fy);
}

void CMDisplay::MovePos(int dx, int dy) {
  viewX_ = ClampToInt32(int64_t{viewX_} + dx);
  viewY_ = ClampToInt32(int64_t{viewY_} + dy);
  // One correction per axis is enough for steps up to one map size: on a width of 100, 98 + 5 =
  // 103 becomes 3. The view wraps whatever the borders say.
  if (viewX_ < 0)
    viewX_ += mapWidth_;
  else if (viewX_ >= mapWidth_)
    viewX_ -= mapWidth_;
  if (viewY_ < 0)
    viewY_ += mapHeight_;
  else if (viewY_ >= mapHeight_)
    viewY_ -= mapHeight_;
}
