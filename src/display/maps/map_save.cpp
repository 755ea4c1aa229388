#include <cstdio>

#include "display/maps/map.h"
#include "framework/files/atomic_file.h"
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
  // The cells go to a temporary file that replaces the saved map only when whole.
  CAtomicFile output;
  if (!output.Begin(path) || !cells->Save(output.TemporaryPath()) || !output.Commit()) {
    TDPrintLine("ERROR (SaveMap): Could not save map %s", path);
    return 0;
  }
  return 1;
}
