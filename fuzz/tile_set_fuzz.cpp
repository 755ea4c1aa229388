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

// Larger sets would only measure the allocator.
constexpr long kMaxCount = 1 << 16;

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

// Whether every number on the FS: and TS: lines is small enough to allocate for.
bool SectionsAreSmall(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.rfind("FS:", 0) == 0 || line.rfind("TS:", 0) == 0)
      for (size_t at = 3; at < line.size();) {
        if (isdigit(static_cast<unsigned char>(line[at]))) {
          size_t digits = at;
          while (digits < line.size() && isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
          if (digits - at > 6 || std::stol(line.substr(at, digits - at)) > kMaxCount) return false;
          at = digits;
        } else {
          ++at;
        }
      }
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare();
  if (!SectionsAreSmall(data, size)) return 0;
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
