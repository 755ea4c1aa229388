#include "world/turns/line_of_sight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"

namespace {

// One axis of a line: the position, its step, and how a cell past either
// end of the axis is treated.
struct CSightAxis {
  double position = 0;
  double step = 0;
  int size = 0;
  int upperWraps = 0;
  int lowerWraps = 0;
};

// Advances the axis one step and gives its cell, brought back across an
// edge that wraps; -1 when the cell lies beyond an edge that does not.
int AdvanceAxis(CSightAxis* axis) {
  axis->position += axis->step;
  int cell = static_cast<int>(std::floor(axis->position + 0.5));
  if (cell >= axis->size && axis->upperWraps) {
    axis->position -= axis->size;
    cell -= axis->size;
  } else if (cell < 0 && axis->lowerWraps) {
    axis->position += axis->size;
    cell += axis->size;
  }
  return cell >= 0 && cell < axis->size ? cell : -1;
}

// Steps from the start along (dx, dy), one cell a step on the longer axis;
// blocked(column, row) is asked of every cell between the two ends, -1 for a
// cell off the axis. kSightClear or kSightBlocked.
template <class Blocked>
uint8_t WalkLine(CSightAxis x, CSightAxis y, int dx, int dy, Blocked blocked) {
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 0) return kSightClear;  // round a whole wrapping map to the start
  x.step = static_cast<double>(dx) / steps;
  y.step = static_cast<double>(dy) / steps;
  for (int i = 1; i < steps; ++i) {
    int column = AdvanceAxis(&x);
    int row = AdvanceAxis(&y);
    if (column < 0 || row < 0 || blocked(column, row)) return kSightBlocked;
  }
  return kSightClear;
}


int TileBlocksSight(const CTile* tile) { return tile && tile->blockState == kBlockBlocked; }

}  // namespace

int SightWraps(const CGMap* map, int slot) {
  return map && map->borders[slot] && map->borders[slot]->lookBeyond == kLookWrap;
}

int ShorterWrappedDelta(int delta, int size, int upperWraps, int lowerWraps) {
  // Going back round crosses the edge on the other side.
  if (delta > 0 && delta >= size / 2 && lowerWraps) return delta - size;
  if (delta < 0 && delta <= -(size / 2) && upperWraps) return delta + size;
  return delta;
}

int CheckLineOfSight(const CGame* game, uint8_t* result, int x1, int y1, int x2, int y2) {
  if (!result) return 1;
  if (x1 == x2 && y1 == y2) {
    *result = kSightClear;
    return 1;
  }
  const CGMap* map = game ? game->map : nullptr;
  if (!map || !game->mapTiles || game->mapWidth <= 0 || game->mapHeight <= 0) {
    *result = kSightBlocked;
    return 1;
  }
  CSightAxis x{.position = double(x1), .size = game->mapWidth, .upperWraps = SightWraps(map, kBorderE),
               .lowerWraps = SightWraps(map, kBorderW)};
  CSightAxis y{.position = double(y1), .size = game->mapHeight, .upperWraps = SightWraps(map, kBorderS),
               .lowerWraps = SightWraps(map, kBorderN)};
  const int dx = ShorterWrappedDelta(x2 - x1, x.size, x.upperWraps, x.lowerWraps);
  const int dy = ShorterWrappedDelta(y2 - y1, y.size, y.upperWraps, y.lowerWraps);
  CTileSet* tiles = game->overheadTiles;
  *result = WalkLine(x, y, dx, dy, [&](int column, int row) {
    return tiles && TileBlocksSight(tiles->Find(GetMapTile(game, column, row)));
  });
  return 1;
}

int CheckScreenLineOfSight(const CGame* game, uint8_t* result, int column1, int row1, int column2, int row2) {
  if (!result || (column1 == column2 && row1 == row2)) return 1;
  const CMDisplay* display = game ? game->overhead : nullptr;
  if (!display) {
    *result = kSightBlocked;
    return 1;
  }
  int columns = 0, rows = 0;
  display->GetSize(&columns, &rows);
  CSightAxis x{.position = double(column1), .size = columns};
  CSightAxis y{.position = double(row1), .size = rows};
  *result = WalkLine(x, y, column2 - column1, row2 - row1,
                     [&](int column, int row) { return TileBlocksSight(display->GetCellTile(column, row)); });
  return 1;
}
