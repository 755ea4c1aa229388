/*
 * Writes a map's cell array to the save path built from the data set number and the map's id,
 * returning 1 on success and 0 on failure, with a console message unless the map itself is null.
 */
#include <string>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "gamedata/saves/save_area.h"
#include "framework/utilities/checked_numbers.h"

int SaveMap(const CGMap* map, int dataSet) {
  if (!map) return 0;
  const CBArray* cells = map->GetArray();
  if (!cells || !cells->GetBuffer()) {
    TDPrintLine("ERROR (SaveMap): Could not get map array for map %d", map->id);
    return 0;
  }
  const std::string path = FormatSaveCellsPath(FitCode<uint16_t>(dataSet), map->id);
  // The array file replaces the saved map only when whole.
  if (!cells->Save(path.c_str())) {
    TDPrintLine("ERROR (SaveMap): Could not save map %s", ShownSavePath(path).c_str());
    return 0;
  }
  return 1;
}
