// The bytes become a VTSET.dat read by LoadCreateVTileSet. Every tile it
// gives is asked for its frame in every view slot, distance and facing, must
// copy into a larger table unchanged, and the set is shown through a
// first-person view of a small map of its tiles.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/files/image_array.h"
#include "framework/containers/vpi_list.h"

namespace {

const std::string& Directory() {
  static const std::string directory = [] {
    std::string made = FuzzTempDir("vtile_set_fuzz");
    return made;
  }();
  return directory;
}

// Frames 1 to 8, each a box that fits the view at every depth.
CVPIList* Frames() {
  static CVPIList* frames = [] {
    auto* set = new CVPIList;
    if (!set->Init(8, 0)) abort();
    for (int id = 1; id <= 8; ++id) {
      auto* frame = new VFrame;
      if (!frame->Init(1)) abort();
      auto* box = new CVFBox;
      box->Set(id, id, 2 * id, 2 * id);
      frame->SetAt(1, box, kVFBox);
      set->AddNext(static_cast<int16_t>(id), frame);
    }
    return set;
  }();
  return frames;
}

void CheckTile(const CVTile& tile) {
  uint16_t frame = 0;
  for (int slot = 0; slot <= 6; ++slot)
    for (int distance = 0; distance <= 12; ++distance)
      for (int facing = 0; facing <= 4; ++facing)
        for (int counter : {0, 5, 23}) tile.GetFrameForSlot(&frame, counter, slot, distance, facing);
  CVTile copy;
  if (!copy.InitByCopy(tile, tile.GetRows() + 1, tile.GetColumns() + 1)) return;
  for (int row = 0; row < tile.GetRows(); ++row)
    for (int column = 0; column < tile.GetColumns(); ++column)
      if (copy.GetFrameAt(row, column) != tile.GetFrameAt(row, column)) abort();
  if (copy.GetCondCount() != tile.GetCondCount() || copy.blockState != tile.blockState) abort();
}

void ShowView(CVPIList* tiles) {
  CGMap map;
  CBArray* cells = map.CreateArray();
  if (!cells || !cells->Create(3, 4, 2)) abort();
  cells->Fill(0);
  int used = 0;
  for (int slot = 0; slot < tiles->GetSize() && used < 12; ++slot) {
    if (!tiles->GetAt(slot)) continue;
    uint16_t id = static_cast<uint16_t>(tiles->GetIDAt(slot));
    cells->SetCell(&id, used % 3, used / 3);
    ++used;
  }
  map.startX = 1;
  map.startY = 3;
  map.startFacing = 0;
  CMVDisplay display;
  display.SetRows(4);
  if (!display.SetArea(0, 0, 1)) abort();
  display.SetTileSet(tiles, Frames());
  if (!display.SetMap(&map)) abort();
  for (int facing = 0; facing < 4; ++facing) {
    display.SetPos(1, 3, facing);
    display.CreateSTMap();
    display.Render();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = Directory();
  FuzzWriteFile(directory + "/VTSET.dat", data, size);

  CVPIList* set = LoadCreateVTileSet(directory.c_str(), "VTSET.dat");
  if (!set) return 0;
  for (int slot = 0; slot < set->GetSize(); ++slot)
    if (auto* tile = static_cast<const CVTile*>(set->GetAt(slot))) CheckTile(*tile);
  ShowView(set);
  FreeVTileSet(set);
  return 0;
}
