// Wave output of the SDL backend: every device is one voice, the voices are
// mixed into one SDL audio stream; buffers of one voice play first in first out.
#pragma once

#include "platform/audio.h"

namespace plat::sdl_audio {

int DeviceCount();
WaveDevice Open(const WaveFormat& format, WaveDoneCallback callback, void* context);
int Write(WaveDevice device, WaveBuffer* buffer);
int Reset(WaveDevice device);
int Close(WaveDevice device);
// Closes every voice and the SDL audio device.
void ShutdownAll();

}  // namespace plat::sdl_audio
