// The RIFF WAVE reader: finds the PCM format and the "data" chunk of a wave
// file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

struct WaveFileInfo {
  plat::WaveFormat format;
  size_t dataOffset = 0;    // the "data" chunk's bytes within the file
  uint32_t dataLength = 0;  // cut to what the file holds
};

// 1 for a PCM RIFF WAVE file with a "fmt " and a "data" chunk, else 0.
int ParseWaveFile(const unsigned char* bytes, size_t size, WaveFileInfo* out);
