/*
 * Reads a RIFF WAVE image that is already in memory and copies none of its sound bytes. The parser
 * walks the chunks once, fills a local result from the first format chunk and the first data
 * chunk, and stops when it has both. The playable test comes after that, so a refused format can
 * be told apart from a broken file. The caller's result is written on success alone.
 */
#include "framework/sound/wave_file.h"

#include <cstring>

#include "platform/audio.h"

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Numbers are put together low byte first, so neither the alignment of the bytes nor the host's
// byte order matters.
uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The "fmt " body: PCM, or the extensible form whose sub-format is PCM.
int ReadFormat(const unsigned char* body, uint32_t size, plat::WaveFormat* format) {
  if (size < 16) return 0;
  uint16_t tag = Read16(body);
  if (tag == kFormatExtensible) {
    // cbSize (22) at 16, then valid bits, channel mask and the sub-format GUID at 24.
    if (size < 40 || Read16(body + 16) < 22 || Read16(body + 24) != kFormatPcm) return 0;
    // Stored as plain PCM, so the playable test needs to know one tag only.
    tag = kFormatPcm;
  }
  if (tag != kFormatPcm) return 0;
  format->formatTag = tag;
  format->channels = Read16(body + 2);
  format->samplesPerSec = Read32(body + 4);
  format->avgBytesPerSec = Read32(body + 8);
  format->blockAlign = Read16(body + 12);
  format->bitsPerSample = Read16(body + 14);
  return format->channels && format->samplesPerSec && format->bitsPerSample;
}
}  // namespace

int IsPlayableWaveFormat(const plat::WaveFormat& format) {
  return format.formatTag == kFormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         (format.channels == 1 || format.channels == 2) && format.samplesPerSec >= 1 &&
         format.samplesPerSec <= 1000000;
}

int ParseWaveFile(const unsigned char* bytes, size_t size, WaveFileInfo* out, plat::WaveFormat* refused) {
  if (!bytes || !out || size < 12) return 0;
  if (memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0) return 0;
  WaveFileInfo info;
  int haveFormat = 0, haveData = 0;
  // Chunks are word-aligned: an odd-sized body is followed by a pad byte.
  for (uint64_t pos = 12; pos + 8 <= size && !(haveFormat && haveData);) {
    const unsigned char* head = bytes + pos;
    uint32_t chunkSize = Read32(head + 4);
    uint64_t body = pos + 8;
    // The loop condition keeps body at or below size, so this cannot wrap below zero.
    uint64_t available = size - body;
    if (memcmp(head, "fmt ", 4) == 0 && !haveFormat) {
      if (chunkSize > available || !ReadFormat(bytes + body, chunkSize, &info.format)) return 0;
      haveFormat = 1;
    } else if (memcmp(head, "data", 4) == 0 && !haveData) {
      info.dataOffset = static_cast<size_t>(body);
      // A data chunk may claim more than is there: a claim of 1000 with 600 bytes left gives 600.
      info.dataLength = static_cast<uint32_t>(chunkSize < available ? chunkSize : available);
      haveData = 1;
    }
    // A 5-byte body at 20 puts the next chunk at 26. In 64 bits the sum cannot wrap, so the
    // position grows on each pass.
    pos = body + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat || !haveData) return 0;
  if (!IsPlayableWaveFormat(info.format)) {
    if (refused) *refused = info.format;
    return 0;
  }
  *out = info;
  return 1;
}
