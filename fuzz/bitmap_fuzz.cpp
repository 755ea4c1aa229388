// The bytes become a bitmap file read through SDL's reader into 32-bit
// pixels; what it gives must be exactly width x height pixels.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"

#include "platform/bitmap_reader.h"

namespace {
const std::string kInputPath = FuzzTempFile("bitmap_fuzz");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  if (!plat::LoadBitmapPixels(kInputPath.c_str(), &width, &height, &pixels)) {
    if (!pixels.empty()) abort();
    return 0;
  }
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) abort();
  return 0;
}
