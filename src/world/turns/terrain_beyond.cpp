#include "world/turns/terrain_beyond.h"

#include "display/maps/border_edge.h"
#include "display/maps/map.h"
#include "framework/utilities/checked_numbers.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"

namespace {

// One map extent towards the map, as a wrapping look shows the cells there.
int WrapOnce(int value, int size) {
  if (value < 0) return value + size;
  if (value >= size) return value - size;
  return value;
}

}  // namespace

int GetTerrainBeyond(const CGame* game, int* column, int* row, uint16_t* tile) {
  if (tile) *tile = 0;
  if (!game || !game->map || !game->mapTiles || !column || !row) return 1;
  if (OnMap(game, *column, *row)) {
    if (tile) *tile = GetMapTile(game, *column, *row);
    return 0;
  }
  const int slot = GetEdgeRegion(game, *column, *row) - 1;
  const CGBorder* border = game->map->borders[slot];
  if (!border) return 1;
  if (border->lookBeyond == kLookWrap) {
    const int wrappedColumn = WrapOnce(*column, game->mapWidth), wrappedRow = WrapOnce(*row, game->mapHeight);
    // Further out than one extent no wrap reaches: the cell is not on the map.
    if (!OnMap(game, wrappedColumn, wrappedRow)) return 1;
    *column = wrappedColumn;
    *row = wrappedRow;
    if (tile) *tile = GetMapTile(game, wrappedColumn, wrappedRow);
    return 0;
  }
  // A border without a look shows nothing there, and the cell is as far off
  // the map as any other: callers that place or hit something on a cell
  // take 0 to mean a cell they may use.
  if (border->lookBeyond == kLookFill || border->lookBeyond == kLookEcho)
    if (tile) *tile = LookBeyondEdge(border, slot, game->map->GetArray(), nullptr, *column, *row).tile;
  return 1;
}

int GetTerrainBeyondShort(const CGame* game, int16_t* column, int16_t* row, uint16_t* tile) {
  if (!column || !row) {
    if (tile) *tile = 0;
    return 1;
  }
  int wideColumn = *column, wideRow = *row;
  const int result = GetTerrainBeyond(game, &wideColumn, &wideRow, tile);
  *column = FitCode<int16_t>(wideColumn);
  *row = FitCode<int16_t>(wideRow);
  return result;
}
