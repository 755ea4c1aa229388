/*
 * Plays short buffers through the audio backend on SDL's dummy driver and checks what its
 * done-callback reports. The playing tests open a voice with a Recorder as context, write buffers
 * whose memory the test itself keeps alive, wait in WaitFor or call Reset until the reports are
 * in, then close the voice. The Recorder is shared between the test thread and the thread that
 * runs the callback, so its mutex guards it while reports may still come.
 */
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace {

namespace audio = plat::sdl_audio;

// What the done-callbacks saw, from whichever thread ran them.
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<plat::WaveBuffer*> done;
  std::vector<std::thread::id> threads;
  int rewrites = 0;  // a looping buffer is written again this many times

  static void OnDone(plat::WaveDevice device, plat::WaveBuffer* buffer, void* context) {
    auto* self = static_cast<Recorder*>(context);
    std::lock_guard<std::mutex> lock(self->mutex);
    self->done.push_back(buffer);
    self->threads.push_back(std::this_thread::get_id());
    if (self->rewrites > 0) {
      // The counter drops before the write, so the chain ends. The mutex is still held and is not
      // recursive: this works only as long as Write returns without running OnDone on this same
      // thread.
      --self->rewrites;
      audio::Write(device, buffer);
    }
    self->changed.notify_all();
  }
  // Generous: the dummy driver plays in real time.
  bool WaitFor(size_t count) {
    // The count is of all reports since the Recorder was made, as done is never emptied. A report
    // that came before the wait began counts too; false means 20 seconds went by.
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return done.size() >= count; });
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return done.size();
  }
};

plat::WaveFormat Format(int channels, uint32_t rate, int bits) {
  plat::WaveFormat format;
  format.channels = static_cast<uint16_t>(channels);
  format.samplesPerSec = rate;
  format.bitsPerSample = static_cast<uint16_t>(bits);
  // Bytes in one frame across all channels: 2 channels of 16 bits give 4, so 44100 Hz is 176400
  // bytes a second.
  format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  return format;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the first call into the backend, because SDL reads the variable when its audio
    // starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (audio::DeviceCount() < 1) GTEST_SKIP() << "no SDL audio driver";
  }
  void TearDown() override { audio::ShutdownAll(); }
  // 20 ms of sound in the format.
  static std::vector<unsigned char> Samples(const plat::WaveFormat& format) {
    // The division may leave half a frame: 11025 Hz in 8-bit stereo is 22050 / 50 = 441 bytes,
    // with frames of 2.
    std::vector<unsigned char> bytes(format.avgBytesPerSec / 50);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 13);
    return bytes;
  }
};

TEST_F(SdlAudioTest, BuffersOfAVoiceFinishInOrderOnAThreadOfTheirOwn) {
  Recorder recorder;
  plat::WaveFormat format = Format(1, 22050, 16);
  plat::WaveDevice device = audio::Open(format, Recorder::OnDone, &recorder);
  ASSERT_NE(device, 0);
  std::vector<unsigned char> samples = Samples(format);
  plat::WaveBuffer buffers[3];
  for (plat::WaveBuffer& buffer : buffers) {
    buffer.data = samples.data();
    buffer.length = static_cast<uint32_t>(samples.size());
    ASSERT_EQ(audio::Write(device, &buffer), 1);
  }
  ASSERT_TRUE(recorder.WaitFor(3));
  // Read without the lock: all three buffers have been reported and none is written again, so no
  // callback is left to change the vectors.
  EXPECT_EQ(recorder.done, (std::vector<plat::WaveBuffer*>{&buffers[0], &buffers[1], &buffers[2]}));
  for (std::thread::id thread : recorder.threads) EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(audio::Close(device), 1);
  EXPECT_EQ(audio::Write(device, &buffers[0]), 0);
}

TEST_F(SdlAudioTest, VoicesOfEveryFormatPlayTogether) {
  struct Case {
    int channels;
    uint32_t rate;
    int bits;
  } cases[] = {{1, 8000, 8}, {2, 11025, 8}, {1, 44100, 16}, {2, 48000, 16}, {1, 7333, 16}};
  Recorder recorder;
  std::vector<std::vector<unsigned char>> samples;
  // Sized at once, since the addresses of its elements are handed to Write and must not move.
  std::vector<plat::WaveBuffer> buffers(std::size(cases));
  std::vector<plat::WaveDevice> devices;
  for (size_t i = 0; i < std::size(cases); ++i) {
    plat::WaveFormat format = Format(cases[i].channels, cases[i].rate, cases[i].bits);
    plat::WaveDevice device = audio::Open(format, Recorder::OnDone, &recorder);
    ASSERT_NE(device, 0) << i;
    devices.push_back(device);
    samples.push_back(Samples(format));
    samples.back().push_back(0x55);  // a partial frame at the end
    // Taken after the extra byte, which may reallocate the block. Later growth of the outer vector
    // moves the inner ones but leaves their blocks in place.
    buffers[i].data = samples.back().data();
    buffers[i].length = static_cast<uint32_t>(samples.back().size());
  }
  // Written only once every voice is open, so that their sounds overlap.
  for (size_t i = 0; i < devices.size(); ++i) ASSERT_EQ(audio::Write(devices[i], &buffers[i]), 1);
  ASSERT_TRUE(recorder.WaitFor(devices.size()));
  for (plat::WaveDevice device : devices) EXPECT_EQ(audio::Close(device), 1);
}

TEST_F(SdlAudioTest, ResetReportsEveryQueuedBufferBeforeItReturns) {
  Recorder recorder;
  plat::WaveFormat format = Format(2, 44100, 16);
  plat::WaveDevice device = audio::Open(format, Recorder::OnDone, &recorder);
  ASSERT_NE(device, 0);
  // 1764000 bytes; four such buffers last 40 s, so Reset finds them unfinished.
  std::vector<unsigned char> samples(format.avgBytesPerSec * 10);  // 10 s each
  plat::WaveBuffer buffers[4];
  for (plat::WaveBuffer& buffer : buffers) {
    buffer.data = samples.data();
    buffer.length = static_cast<uint32_t>(samples.size());
    ASSERT_EQ(audio::Write(device, &buffer), 1);
  }
  ASSERT_EQ(audio::Reset(device), 1);
  // No WaitFor here: the reports must already be in when Reset returns.
  EXPECT_EQ(recorder.Count(), 4u);
  EXPECT_EQ(recorder.done.front(), &buffers[0]);
  EXPECT_EQ(audio::Close(device), 1);
  EXPECT_EQ(audio::Reset(device), 0);
}

TEST_F(SdlAudioTest, ACallbackMayWriteItsBufferAgain) {
  Recorder recorder;
  recorder.rewrites = 3;
  plat::WaveFormat format = Format(1, 8000, 8);
  plat::WaveDevice device = audio::Open(format, Recorder::OnDone, &recorder);
  ASSERT_NE(device, 0);
  std::vector<unsigned char> samples = Samples(format);
  plat::WaveBuffer buffer;
  buffer.data = samples.data();
  buffer.length = static_cast<uint32_t>(samples.size());
  ASSERT_EQ(audio::Write(device, &buffer), 1);
  // One write by the test and three by the callback make four reports; the count after Close shows
  // that closing adds none.
  ASSERT_TRUE(recorder.WaitFor(4));
  EXPECT_EQ(audio::Close(device), 1);
  EXPECT_EQ(recorder.Count(), 4u);
}

TEST_F(SdlAudioTest, RefusesFormatsItCannotPlay) {
  plat::WaveFormat floatFormat = Format(1, 8000, 32);
  floatFormat.formatTag = 3;
  // The null context is never used, since OnDone runs only for a voice that was opened.
  for (const plat::WaveFormat& format :
       {Format(1, 8000, 24), Format(3, 8000, 16), Format(1, 0, 16), floatFormat})
    EXPECT_EQ(audio::Open(format, Recorder::OnDone, nullptr), 0);
}

}  // namespace
