// The RIFF WAVE reader: finds the PCM format and the "data" chunk of a wave
// file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio.h"

struct WaveFileInfo {
  plat::WaveFormat format;
  size_t dataOffset = 0;    // the "data" chunk's bytes within the file
  uint32_t dataLength = 0;  // cut to what the file holds
};

// 1 when every backend plays the format: PCM of 8 or 16 bits, mono or
// stereo, 1 to 1,000,000 samples a second. A sound that plays in a headless
// run must play in the window too.
int IsPlayableWaveFormat(const plat::WaveFormat& format);

// 1 for a PCM RIFF WAVE file with a "fmt " and a "data" chunk in a playable
// format, else 0. A PCM file in a format that cannot be played also gives 0,
// with that format in *refused when asked for.
int ParseWaveFile(const unsigned char* bytes, size_t size, WaveFileInfo* out,
                  plat::WaveFormat* refused = nullptr);
