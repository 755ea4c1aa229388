// The bytes become DATA1\input.dat in a directory of its own, read as a
// map's game-data lines, written back and read once more. A GINCLUDE: of
// input.dat reads the same bytes again as the included file.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "gamedata/maps/map_game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterDataSet("map_game_data_fuzz");
  FuzzWriteFile("DATA1/input.dat", data, size);

  auto record = LoadMapGameDat("DATA1\\input.dat", 1);
  if (!record) return 0;
  if (!SaveMapGameDat(record.get(), "written.dat")) abort();
  // What the writer wrote must read back into the same record.
  auto again = LoadMapGameDat("written.dat", 1);
  int food = record->food < 0 ? -1 : record->food;  // any negative value means "not set"
  if (!again || again->dark != record->dark || again->flags != record->flags || again->food != food ||
      again->encCount != record->encCount || again->exitObject != record->exitObject)
    abort();
  return 0;
}
