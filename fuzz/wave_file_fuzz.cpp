// The wave-file reader on arbitrary bytes: whatever it accepts must lie
// inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WaveFileInfo info;
  if (!ParseWaveFile(data, size, &info)) return 0;
  if (info.dataOffset > size || info.dataLength > size - info.dataOffset) abort();
  unsigned sum = 0;  // touch every byte that would be played
  for (size_t i = 0; i < info.dataLength; ++i) sum += data[info.dataOffset + i];
  if (!info.format.channels || !info.format.samplesPerSec || !info.format.bitsPerSample) abort();
  return static_cast<int>(sum & 0);
}
