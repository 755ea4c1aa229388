// Wave output: buffers of samples played on a device, reported back when done.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct WaveFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 22050;
  uint16_t blockAlign = 1;
  uint16_t bitsPerSample = 8;
};
struct WaveBuffer {
  const unsigned char* data = nullptr;
  uint32_t length = 0;
  uint64_t user = 0;  // the caller's word
};
using WaveDevice = int;  // 0 = none
// Called on another thread when a written buffer has finished playing (or was
// reset); the callback may write the buffer again.
using WaveDoneCallback = void (*)(WaveDevice device, WaveBuffer* buffer, void* context);
int WaveDeviceCount();
WaveDevice WaveOpen(const WaveFormat& format, WaveDoneCallback callback, void* context);
int WaveWrite(WaveDevice device, WaveBuffer* buffer);
// Stops playing; every queued buffer is reported done before it returns.
int WaveReset(WaveDevice device);
int WaveClose(WaveDevice device);
// Headless: what was written, in order (device, bytes).
struct PlayedSound {
  WaveDevice device;
  uint32_t length;
};
std::vector<PlayedSound> PlayedSounds();

}  // namespace plat
