// The bytes become DATA1\MAPSET.dat beside a few fixed cell files; a handful
// of maps are loaded from it. A loaded map must hold 2-byte cells and borders
// that can be read; the sanitizers watch the reader and the map's frees.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"

#include "display/maps/map.h"
#include "framework/files/image_array.h"

namespace {

void WriteCells(const char* path, int width, int height, int bytesPerCell) {
  CBArray cells;
  if (!cells.Create(width, height, bytesPerCell)) abort();
  for (size_t i = 0; i < cells.ByteSize(); ++i) cells.GetBuffer()[i] = static_cast<unsigned char>(i % 7);
  if (!cells.Save(path)) abort();
}

// The cell files beside the set, written once.
void Prepare() {
  if (!FuzzEnterDataSet("map_set_fuzz")) return;
  mkdir("save", 0755);
  mkdir("save/Default1", 0755);
  WriteCells("DATA1/1.map", 3, 3, 2);
  WriteCells("DATA1/2.map", 5, 2, 2);
  WriteCells("DATA1/town.map", 3, 3, 2);
  WriteCells("DATA1/tpl.map", 3, 3, 2);
  WriteCells("DATA1/wide.map", 4, 4, 1);
  WriteCells("save/Default1/2.map", 5, 2, 2);
}

// The fields read land here, so that reading them is not optimised away.
unsigned g_sink = 0;

void Check(const CGMap& map) {
  const CBArray* cells = map.GetArray();
  int width = 0, height = 0, bytes = 0;
  if (!cells || !cells->GetBuffer()) abort();
  cells->GetSize(&width, &height, &bytes);
  if (bytes != 2 || width < 1 || height < 1) abort();
  for (const CGBorder* border : map.borders)
    if (border) {
      g_sink += border->lookBeyond + border->action + border->facing;
      if (border->message) g_sink += static_cast<unsigned>(strlen(border->message));
    }
  if (map.upBorder) g_sink += map.upBorder->targetMap;
  if (map.downBorder) g_sink += map.downBorder->targetMap;
  if (map.gameDataName) g_sink += static_cast<unsigned>(strlen(map.gameDataName));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare();
  FuzzWriteFile("DATA1/MAPSET.dat", data, size);
  for (uint16_t id : {0, 1, 2, 3, 7}) {
    CGMap* map = nullptr;
    if (LoadMap(&map, 1, id)) {
      if (!map || map->id != id) abort();
      Check(*map);
    }
    delete map;
  }
  return 0;
}
