// CMDisplay's view blocking: from the viewer's cell, each of eight sweeps
// walks outwards; a sight-blocking tile blanks the rectangle beyond it out to
// the grid's edge or corner.
#include "display/overhead/map_display.h"
#include "display/maps/tile.h"

int CMDisplay::BlocksSight(int col, int row) const {
  const CTile* tile = screenTileObjects_[Cell(col, row)];
  return tile && tile->blockState == kBlockBlocked;
}

void CMDisplay::ClearScreenRect(int left, int top, int right, int bottom) {
  if (!HasScreenMaps()) return;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > columns_ - 1) right = columns_ - 1;
  if (bottom > rows_ - 1) bottom = rows_ - 1;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) BlankCell(Cell(col, row));
}

// Visits rows from startRow towards endRow and in each the columns from
// startCol towards endCol, moving by the given steps; a range that lies
// behind its start in the step's direction is empty.
void CMDisplay::Sweep(int startCol, int startRow, int endCol, int endRow, int colStep, int rowStep) {
  if (!HasScreenMaps()) return;
  if ((endCol - startCol) * colStep < 0 || (endRow - startRow) * rowStep < 0) return;
  if ((colStep == 0 && startCol != endCol) || (rowStep == 0 && startRow != endRow)) return;
  int left = 0, top = 0, right = columns_ - 1, bottom = rows_ - 1;
  for (int row = startRow;; row += rowStep) {
    for (int col = startCol;; col += colStep) {
      if (InGrid(col, row) && BlocksSight(col, row)) {
        if (colStep > 0) left = col + 1;
        if (colStep < 0) right = col - 1;
        if (rowStep > 0) top = row + 1;
        if (rowStep < 0) bottom = row - 1;
        ClearScreenRect(left, top, right, bottom);
      }
      if (col == endCol) break;
    }
    if (row == endRow) break;
  }
}

void CMDisplay::SweepViewBlocking(int startCol, int startRow, int endCol, int endRow) {
  auto sign = [](int d) { return d > 0 ? 1 : d < 0 ? -1 : 0; };
  Sweep(startCol, startRow, endCol, endRow, sign(endCol - startCol), sign(endRow - startRow));
}

// The sweeps go outwards from the centre by their direction, not by the
// order of their ends: on a small grid a sweep's start may lie at or beyond
// its end, and it is then empty instead of running back over the viewer.
int CMDisplay::ApplyViewBlocking() {
  const int cx = centreCol_, cy = centreRow_, w = columns_, h = rows_;
  Sweep(cx, cy - 1, cx, 1, 0, -1);              // N
  Sweep(cx + 1, cy - 1, w - 2, 1, 1, -1);       // NE
  Sweep(cx + 1, cy, w - 2, cy, 1, 0);           // E
  Sweep(cx + 1, cy + 1, w - 2, h - 2, 1, 1);    // SE
  Sweep(cx, cy + 1, cx, h - 2, 0, 1);           // S
  Sweep(cx - 1, cy + 1, 1, h - 2, -1, 1);       // SW
  Sweep(cx - 1, cy, 1, cy, -1, 0);              // W
  Sweep(cx - 1, cy - 1, 1, 1, -1, -1);          // NW
  return 1;
}

int CMDisplay::ApplyViewBlockingAt(int x, int y) {
  if (!InGrid(x, y)) return 0;
  const int w = columns_, h = rows_;
  if (y > 1) Sweep(x, y - 1, x, 0, 0, -1);                                // N
  if (x < w - 2 && y > 1) Sweep(x + 1, y - 1, w - 1, 0, 1, -1);          // NE
  if (x < w - 2) Sweep(x + 1, y, w - 1, y, 1, 0);                        // E
  if (x < w - 2 && y < h - 2) Sweep(x + 1, y + 1, w - 1, h - 1, 1, 1);   // SE
  if (y < h - 2) Sweep(x, y + 1, x, h - 1, 0, 1);                        // S
  if (x > 1 && y < h - 2) Sweep(x - 1, y + 1, 0, h - 1, -1, 1);          // SW
  if (x > 1) Sweep(x - 1, y, 0, y, -1, 0);                               // W
  if (x > 1 && y > 1) Sweep(x - 1, y - 1, 0, 0, -1, -1);                 // NW
  return 1;
}
