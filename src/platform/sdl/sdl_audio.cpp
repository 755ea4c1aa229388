// Wave output over one SDL audio device. Each wave device is a voice with its
// own SDL audio stream that converts the voice's PCM to the mixer's float
// format and rate; the mixer adds the voices. Finished buffers are handed to
// a delivery thread of our own, which runs the done-callbacks without any
// lock held, so a callback may write its buffer again.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::sdl_audio {
namespace {

// Source bytes put into a stream at a time, so conversion work inside the
// mixer stays small.
constexpr uint32_t kFeedBytes = 4096;

struct Voice {
  WaveDoneCallback callback = nullptr;
  void* context = nullptr;
  SDL_AudioStream* stream = nullptr;
  uint32_t frameBytes = 1;
  std::deque<WaveBuffer*> queue;  // the front one is playing
  uint32_t fed = 0;               // bytes of the front buffer put into the stream
  bool flushed = false;           // the front buffer's tail was pushed through
  ~Voice() {
    if (stream) SDL_FreeAudioStream(stream);
  }
};

struct Finished {
  WaveDevice device;
  WaveBuffer* buffer;
  WaveDoneCallback callback;
  void* context;
};

// Held on the heap and never freed: the delivery thread may still wait on
// it while the process exits without ShutdownAll.
struct State {
  std::mutex mutex;  // voices, finished list, in-flight mark; the mixer takes it too
  std::condition_variable wake;       // the delivery thread
  std::condition_variable delivered;  // a callback returned
  std::map<WaveDevice, std::unique_ptr<Voice>> voices;
  std::deque<Finished> finished;
  WaveDevice inFlight = 0;  // the device whose callback runs now
  WaveDevice nextId = 1;
  bool stopping = false;
  std::thread* deliverer = nullptr;
  std::thread::id delivererId;
  std::vector<float> scratch;  // the mixer's

  std::mutex outputMutex;  // opening and closing the SDL device
  SDL_AudioDeviceID output = 0;
  SDL_AudioSpec spec{};
  bool triedOutput = false;
};

State& S() {
  static State* state = new State;
  return *state;
}

// Pulls up to count floats of one voice's converted sound into out; a
// buffer whose every sample has been pulled goes to the finished list.
int PullVoice(WaveDevice id, Voice& voice, float* out, int count) {
  State& s = S();
  int wanted = count * static_cast<int>(sizeof(float));
  int got = 0;
  auto* bytes = reinterpret_cast<Uint8*>(out);
  while (got < wanted) {
    int available = SDL_AudioStreamAvailable(voice.stream);
    if (available > 0) {
      int n = SDL_AudioStreamGet(voice.stream, bytes + got, std::min(available, wanted - got));
      if (n <= 0) break;
      got += n;
      continue;
    }
    if (voice.queue.empty()) break;
    WaveBuffer* front = voice.queue.front();
    uint32_t whole = front->length - front->length % voice.frameBytes;  // no partial frames
    if (voice.fed < whole) {
      uint32_t n = std::min(whole - voice.fed, kFeedBytes - kFeedBytes % voice.frameBytes);
      if (SDL_AudioStreamPut(voice.stream, front->data + voice.fed, static_cast<int>(n)) != 0)
        voice.fed = whole;  // unconvertible: the buffer ends here
      else
        voice.fed += n;
      continue;
    }
    if (!voice.flushed) {
      SDL_AudioStreamFlush(voice.stream);
      voice.flushed = true;
      continue;
    }
    s.finished.push_back({id, front, voice.callback, voice.context});
    voice.queue.pop_front();
    voice.fed = 0;
    voice.flushed = false;
  }
  return got / static_cast<int>(sizeof(float));
}

void SDLCALL Mix(void*, Uint8* stream, int length) {
  State& s = S();
  std::memset(stream, 0, static_cast<size_t>(length));
  auto* mix = reinterpret_cast<float*>(stream);
  int count = length / static_cast<int>(sizeof(float));
  std::lock_guard<std::mutex> lock(s.mutex);
  if (static_cast<int>(s.scratch.size()) < count) s.scratch.resize(static_cast<size_t>(count));
  size_t finishedBefore = s.finished.size();
  for (auto& [id, voice] : s.voices) {
    int n = PullVoice(id, *voice, s.scratch.data(), count);
    for (int i = 0; i < n; ++i) mix[i] += s.scratch[static_cast<size_t>(i)];
  }
  for (int i = 0; i < count; ++i) mix[i] = std::clamp(mix[i], -1.0f, 1.0f);
  if (s.finished.size() != finishedBefore) s.wake.notify_one();
}

void Deliver() {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.stopping || !s.finished.empty(); });
    if (s.finished.empty()) return;  // stopping
    Finished done = s.finished.front();
    s.finished.pop_front();
    s.inFlight = done.device;
    lock.unlock();
    if (done.callback) done.callback(done.device, done.buffer, done.context);
    lock.lock();
    s.inFlight = 0;
    s.delivered.notify_all();
  }
}

int EnsureOutput() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.outputMutex);
  if (s.output) return 1;
  if (s.triedOutput) return 0;
  s.triedOutput = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Mix;
  s.output = SDL_OpenAudioDevice(nullptr, 0, &want, &s.spec,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (!s.output) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  {
    std::lock_guard<std::mutex> stateLock(s.mutex);
    s.stopping = false;
    s.scratch.resize(static_cast<size_t>(s.spec.samples) * s.spec.channels);
  }
  s.deliverer = new std::thread(Deliver);
  s.delivererId = s.deliverer->get_id();
  SDL_PauseAudioDevice(s.output, 0);
  return 1;
}

// Waits until no callback of the device runs (unless we are that callback).
void WaitNotInFlight(std::unique_lock<std::mutex>& lock, WaveDevice device) {
  State& s = S();
  if (std::this_thread::get_id() == s.delivererId) return;
  s.delivered.wait(lock, [&] { return s.inFlight != device; });
}

// Takes every buffer of the device out of the voice and the finished list,
// in the order they would have finished.
std::vector<Finished> TakeQueued(WaveDevice device, Voice& voice) {
  State& s = S();
  std::vector<Finished> taken;
  for (auto it = s.finished.begin(); it != s.finished.end();) {
    if (it->device == device) {
      taken.push_back(*it);
      it = s.finished.erase(it);
    } else {
      ++it;
    }
  }
  for (WaveBuffer* buffer : voice.queue) taken.push_back({device, buffer, voice.callback, voice.context});
  voice.queue.clear();
  SDL_AudioStreamClear(voice.stream);
  voice.fed = 0;
  voice.flushed = false;
  return taken;
}

void Report(const std::vector<Finished>& buffers) {
  for (const Finished& done : buffers)
    if (done.callback) done.callback(done.device, done.buffer, done.context);
}

}  // namespace

int DeviceCount() { return EnsureOutput() ? 1 : 0; }

WaveDevice Open(const WaveFormat& format, WaveDoneCallback callback, void* context) {
  if (format.formatTag != 1 || (format.bitsPerSample != 8 && format.bitsPerSample != 16)) return 0;
  if (format.channels < 1 || format.channels > 2) return 0;
  if (format.samplesPerSec < 1 || format.samplesPerSec > 1000000) return 0;
  if (!EnsureOutput()) return 0;
  State& s = S();
  SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  auto voice = std::make_unique<Voice>();
  voice->stream = SDL_NewAudioStream(source, static_cast<Uint8>(format.channels),
                                     static_cast<int>(format.samplesPerSec), s.spec.format,
                                     s.spec.channels, s.spec.freq);
  if (!voice->stream) return 0;
  voice->callback = callback;
  voice->context = context;
  voice->frameBytes = format.channels * (format.bitsPerSample / 8u);
  std::lock_guard<std::mutex> lock(s.mutex);
  WaveDevice id = s.nextId++;
  s.voices[id] = std::move(voice);
  return id;
}

int Write(WaveDevice device, WaveBuffer* buffer) {
  if (!buffer || (!buffer->data && buffer->length)) return 0;
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.voices.find(device);
  if (it == s.voices.end()) return 0;
  it->second->queue.push_back(buffer);
  return 1;
}

int Reset(WaveDevice device) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  WaitNotInFlight(lock, device);
  auto it = s.voices.find(device);
  if (it == s.voices.end()) return 0;
  std::vector<Finished> taken = TakeQueued(device, *it->second);
  lock.unlock();
  Report(taken);
  return 1;
}

int Close(WaveDevice device) {
  if (!Reset(device)) return 0;
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  WaitNotInFlight(lock, device);
  auto it = s.voices.find(device);
  if (it == s.voices.end()) return 0;
  // Buffers written again by the reset's callbacks are reported too; writes
  // from now on fail.
  std::vector<Finished> taken = TakeQueued(device, *it->second);
  s.voices.erase(it);
  lock.unlock();
  Report(taken);
  return 1;
}

void ShutdownAll() {
  State& s = S();
  std::vector<WaveDevice> devices;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& [id, voice] : s.voices) devices.push_back(id);
  }
  for (WaveDevice device : devices) Close(device);
  std::lock_guard<std::mutex> outputLock(s.outputMutex);
  if (s.output) {
    SDL_CloseAudioDevice(s.output);  // waits for the mixer; the state lock is not held
    s.output = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (s.deliverer) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.stopping = true;
    }
    s.wake.notify_all();
    s.deliverer->join();
    delete s.deliverer;
    s.deliverer = nullptr;
    s.delivererId = std::thread::id();
  }
  s.triedOutput = false;
}

}  // namespace plat::sdl_audio
