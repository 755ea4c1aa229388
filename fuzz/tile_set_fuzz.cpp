// The bytes become DATA1\TILESET.dat beside a few frame files (frame 5 of the
// wrong size); the frame set and tile set are loaded from it. Every tile must
// have 1 to 256 frames; the sanitizers watch the readers and the frees.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/files/image_array.h"

namespace {

void WriteFrame(const char* path, int width, int height) {
  CBArray frame;
  if (!frame.Create(width, height, 4)) abort();
  frame.Fill(0x5A);
  if (!frame.Save(path)) abort();
}

// The frame files beside the set, written once.
void Prepare() {
  if (!FuzzEnterDataSet("tile_set_fuzz")) return;
  for (int id = 1; id <= 4; ++id) WriteFrame(("DATA1/" + std::to_string(id) + ".til").c_str(), 2, 2);
  WriteFrame("DATA1/5.til", 3, 2);
  WriteFrame("DATA1/VM1.til", 2, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare();
  for (const char* prefix : {"", "VM"}) {
    std::string path = std::string("DATA1/") + prefix + "TILESET.dat";
    FuzzWriteFile(path, data, size);
    CTileSet* tiles = nullptr;
    CBArraySet* frames = nullptr;
    if (LoadScenarioFSTS(&tiles, &frames, 1, prefix)) {
      if (!tiles || !frames) abort();
      for (int slot = 0; slot < tiles->GetCapacity(); ++slot)
        if (const CTile* tile = tiles->GetAt(slot))
          if (tile->GetFrameCount() < 1 || tile->GetFrameCount() > 256) abort();
      tiles->Find(1);
      tiles->Find(40000);
    } else if (tiles || frames) {
      abort();
    }
    delete tiles;
    delete frames;
  }
  return 0;
}
