/*
 * Owns a map's cells and border records and fills the cells from disk. LoadMap asks
 * LoadCreateMapMS first and turns to the plain file only when that fails without refusing saved
 * cells. The plain path builds a CGMap, gives it an array and has LoadMapCells fill it. Slots may
 * share one border record, so the destructor frees them through FreeBorders and FreeUDBorders.
 */
#include "display/maps/map.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "framework/app_shell.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/text/text_console.h"
#include "gamedata/saves/save_area.h"

CGBorder::~CGBorder() { std::free(message); }

CGMap::CGMap() { SetAllBorders(nullptr); }

CGMap::~CGMap() {
  std::free(gameDataName);
  FreeBorders();
  FreeUDBorders();
}

CBArray* CGMap::CreateArray() {
  if (cells) return nullptr;
  cells.reset(new (std::nothrow) CBArray);
  return cells.get();
}

int BorderSlotAt(int x, int y, int width, int height) {
  int column = x < 0 ? 0 : x < width ? 1 : 2;
  int row = y < 0 ? 0 : y < height ? 1 : 2;
  // Rows follow y and columns follow x: on a 10 x 10 map (-1, 5) gives row 1, column 0, so
  // kBorderW.
  static const int kSlots[3][3] = {{kBorderNW, kBorderN, kBorderNE},
                                   {kBorderW, -1, kBorderE},
                                   {kBorderSW, kBorderS, kBorderSE}};
  return kSlots[row][column];
}

int WrapCoordinate(int value, int size) {
  // The remainder keeps the sign of value: with size 20, -1 stays -1 and is raised to 19, while
  // -20 gives 0.
  int wrapped = value % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}

int CGMap::GetWidth() const {
  int width = 0;
  if (cells) cells->GetSize(&width, nullptr, nullptr);
  return width;
}

int CGMap::GetHeight() const {
  int height = 0;
  if (cells) cells->GetSize(nullptr, &height, nullptr);
  return height;
}

void CGMap::SetAllBorders(CGBorder* border) {
  // The slots still holding the new record must not free it.
  for (CGBorder*& slot : borders)
    if (slot == border) slot = nullptr;
  FreeBorders();
  for (CGBorder*& slot : borders) slot = border;
}

void CGMap::FreeBorders() {
  for (int at = 0; at < kBorderSlotCount; ++at) {
    CGBorder* border = borders[at];
    if (!border) continue;
    // Empties each slot sharing this record before the delete, so later passes skip them and it is
    // freed once.
    for (CGBorder*& slot : borders)
      if (slot == border) slot = nullptr;
    delete border;
  }
}

void CGMap::FreeUDBorders() {
  // One record may serve both directions; dropping the second pointer first keeps it from being
  // deleted twice.
  if (downBorder == upBorder) downBorder = nullptr;
  delete upBorder;
  upBorder = nullptr;
  delete downBorder;
  downBorder = nullptr;
}

int LoadMapCells(CBArray* cells, const char* path) {
  // Read into a local array, so a refused file leaves the caller's cells as they were.
  CBArray loaded;
  if (!cells || !loaded.Load(path)) return 0;
  int width = 0, height = 0, bytesPerCell = 0;
  loaded.GetSize(&width, &height, &bytesPerCell);
  // A file of a save being loaded is named as the player named the save.
  const std::string shown = ShownSavePath(path);
  if (bytesPerCell != 2) {
    TDPrintLine("ERROR: Map file %s has %d bytes per cell, not 2", shown.c_str(), bytesPerCell);
    SetLastErrorText("%d bytes per cell, not 2", bytesPerCell);
    return 0;
  }
  // No map is larger than the engine's largest: what it plays it also
  // writes, and a save holds the cells of none larger.
  if (width > kMaxDimension || height > kMaxDimension) {
    TDPrintLine("ERROR: Map file %s is %d x %d cells, larger than %d x %d", shown.c_str(), width, height, kMaxDimension,
                kMaxDimension);
    SetLastErrorText("%d x %d cells, larger than %d x %d", width, height, kMaxDimension, kMaxDimension);
    return 0;
  }
  *cells = std::move(loaded);
  return 1;
}

int LoadCreateMapPlain(CGMap** out, int dataSet, uint16_t mapId) {
  if (!out) return 0;
  char path[512];
  snprintf(path, sizeof path, "DATA%d\\%d.map", dataSet, mapId);
  std::unique_ptr<CGMap> map(new (std::nothrow) CGMap);
  if (!map || !map->CreateArray() || !LoadMapCells(map->GetArray(), path)) {
    TDPrintLine("ERROR: Could not load %s", path);
    return 0;
  }
  map->id = mapId;
  *out = map.release();
  return 1;
}

int LoadMap(CGMap** out, int dataSet, uint16_t mapId) {
  if (!out) return 0;
  int savedRefused = 0;
  if (LoadCreateMapMS(out, dataSet, mapId, &savedRefused)) return 1;
  // Damaged saved cells end the load here; going on would put the data set's map in their place.
  if (savedRefused) return 0;
  return LoadCreateMapPlain(out, dataSet, mapId);
}
