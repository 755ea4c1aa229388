// Where a group's creatures stand on the zoom map.
#include <cstdlib>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/rules/facing.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/zoom/zm_group.h"
#include "world/zoom/zoom_map_defs.h"

// Fills the row farthest from the start first and works back to depth 0. Within a row the cells
// swing out from the middle by growing steps: offsets 0, -1, 1, -2, 2 and so on. A map 10 wide
// without options has rows of 8, so 10 creatures put 8 at depth 1 and the last two at depth 0,
// offsets 0 and -1.
std::vector<CZMCell> ZMGroupRowCells(int width, int height, int total, int side, const CZMRowOptions* options) {
  std::vector<CZMCell> cells;
  int x0 = 0, y0 = 0;
  if (width < 4 || height < 4 || total < 1 || !GetZMSideStart(width, height, side, &x0, &y0)) return cells;
  // Taken as an unsigned 16-bit number: a negative width makes one long row.
  uint16_t rowWidth = FitCode<uint16_t>(width - 2 + (options ? 2 * options->widthAdjust : 0));
  if (rowWidth == 0) rowWidth = 1;
  // Division rounded up: with rows of 8, a total of 8 gives 7 / 8 + 1 = 1 row and a total of 9
  // gives 2.
  const int rows = (total - 1) / rowWidth + 1;
  // With 3 rows a y0 of 9 becomes 7; a y0 of 1 is held at 0.
  if (options && options->back) y0 = y0 >= rows - 1 ? y0 - (rows - 1) : 0;
  int depth = rows - 1, offset = 0, step = 1;
  for (int n = 1; n <= total; ++n) {
    switch (side) {
      case kFacingNorth: cells.push_back({x0 + offset, y0 + depth}); break;
      case kFacingEast: cells.push_back({x0 - depth, y0 + offset}); break;
      case kFacingSouth: cells.push_back({x0 - offset, y0 - depth}); break;
      default: cells.push_back({x0 + depth, y0 - offset}); break;  // west
    }
    if (step >= rowWidth) {
      --depth;
      offset = 0;
      step = 1;
    } else {
      // n counts on across rows, so after a row of odd width the next one swings to the other side
      // first.
      offset = n % 2 ? offset - step : offset + step;
      ++step;
    }
  }
  return cells;
}

std::vector<CZMCell> ZMGroupFormationCells(int width, int height, const std::vector<CZMCell>& formation, int total,
                                           int side) {
  std::vector<CZMCell> cells;
  if (total < 1 || side < 0 || side > 3) return cells;
  // One corner per side, each a quarter turn on from the last, and the offsets turn with it. On a
  // 10 x 10 map the pair (2, 1) lands at (2, 1), (8, 2), (7, 8) and (1, 7) for sides 0 to 3.
  const CZMCell corners[4] = {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}};
  const CZMCell corner = corners[side];
  for (const CZMCell& pair : formation) {
    // Extra formation cells are left unused. A formation shorter than total gives fewer cells than
    // creatures, so the caller must check the size.
    if (static_cast<int>(cells.size()) >= total) break;
    switch (side) {
      case 0: cells.push_back({corner.x + pair.x, corner.y + pair.y}); break;
      case 1: cells.push_back({corner.x - pair.y, corner.y + pair.x}); break;
      case 2: cells.push_back({corner.x - pair.x, corner.y - pair.y}); break;
      default: cells.push_back({corner.x + pair.y, corner.y - pair.x}); break;
    }
  }
  return cells;
}

// The cell is changed only on success. Nothing is reserved: until a creature stands on the chosen
// cell, the same call picks it again.
int FitZMCell(const CGame* game, CZMCell* cell) {
  if (!game || !cell || game->mapWidth < 1 || game->mapHeight < 1) return 0;
  const int w = game->mapWidth, h = game->mapHeight;
  // The party's own cell counts as taken too.
  auto isFree = [game](int x, int y) {
    return !GetCreatureAt(game, x, y, 0) && !(x == game->partyColumn && y == game->partyRow);
  };
  const int cx = cell->x < 0 ? 0 : (cell->x >= w ? w - 1 : cell->x);
  const int cy = cell->y < 0 ? 0 : (cell->y >= h ? h - 1 : cell->y);
  // Rings of growing distance around the nearest cell inside, each walked
  // row by row, so the choice is the same every time.
  const int reach = w > h ? w : h;
  // The longer side is reach enough: no cell of the map lies farther than that minus 1 from the
  // start, so a failed search has tried them all.
  for (int ring = 0; ring <= reach; ++ring) {
    for (int y = cy - ring; y <= cy + ring; ++y) {
      for (int x = cx - ring; x <= cx + ring; ++x) {
        // Only the rim of the square is tested, its inside having been covered by smaller rings.
        // Diagonal steps count as 1, so ring 1 is the 8 neighbours.
        if (std::abs(x - cx) != ring && std::abs(y - cy) != ring) continue;
        if (x < 0 || y < 0 || x >= w || y >= h || !isFree(x, y)) continue;
        cell->x = x;
        cell->y = y;
        return 1;
      }
    }
  }
  return 0;
}
