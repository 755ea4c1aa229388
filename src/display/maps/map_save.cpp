#include <cstdio>

#include "display/maps/map.h"
#include "framework/text/text_console.h"

int SaveMap(const CGMap* map, int dataSet) {
  if (!map) return 0;
  const CBArray* cells = map->GetArray();
  if (!cells || !cells->GetBuffer()) {
    TDPrintLine("ERROR (SaveMap): Could not get map array for map %d", map->id);
    return 0;
  }
  char path[512];
  GetSavedMapPath(path, sizeof path, dataSet, map->id);
  // The array file replaces the saved map only when whole.
  if (!cells->Save(path)) {
    TDPrintLine("ERROR (SaveMap): Could not save map %s", path);
    return 0;
  }
  return 1;
}
