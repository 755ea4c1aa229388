// The bytes become DATA1\input.dat in a directory of its own, read as a
// map's game-data lines, written back and read once more. A GINCLUDE: of
// input.dat reads the same bytes again as the included file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gamedata/map_game_data.h"

namespace {

const char* InputPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/map_game_data_fuzz_XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    if (mkdir("DATA1", 0755) != 0) abort();
    return std::string("DATA1/input.dat");
  }();
  return path.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = InputPath();
  FILE* out = fopen(path, "wb");
  if (!out) return 0;
  fwrite(data, 1, size, out);
  fclose(out);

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
