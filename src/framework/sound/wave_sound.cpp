/*
 * Plays one wave held in memory through an output device of its own. Load fills the bytes and the
 * format, Open needs that format, and Play queues a header whose buffer points straight into the
 * loaded bytes, so those must outlive every queued buffer. The callback rewrites a looped buffer
 * or sets the done bit, but frees nothing. Freeing is left to the sound object: Play, CheckDone
 * and WaitDone collect finished buffers, while Stop and Close reset the device first. The mode
 * functions at the end turn numbers into these calls.
 */
#include "framework/sound/wave_sound.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/sound/wave_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "platform/platform.h"

namespace {
constexpr int kWaitLimitMs = 60000;
constexpr int kWaitStepMs = 100;
}  // namespace

void WaveOutCallback(plat::WaveDevice device, plat::WaveBuffer* buffer, void*) {
  if (!buffer || !buffer->user) return;
  auto* state = reinterpret_cast<std::atomic<unsigned>*>(static_cast<uintptr_t>(buffer->user));
  unsigned bits = state->load(std::memory_order_acquire);
  // Stop and Close set the done bit before they reset the device, so a looped buffer handed back
  // by the reset is not written again.
  if (bits & CWaveSound::kDone) return;  // stopped
  if ((bits & CWaveSound::kLoop) && plat::WaveWrite(device, buffer)) return;
  // Also reached when rewriting a looped buffer fails, so a loop that cannot go on counts as
  // finished. The loop and keep bits stay set for ReclaimFinished to read.
  state->fetch_or(CWaveSound::kDone, std::memory_order_acq_rel);
}

CWaveSound::CWaveSound() = default;

CWaveSound::~CWaveSound() { Close(); }

namespace {
// The largest sound file read: far above any scenario's sounds.
constexpr size_t kWaveFileLimit = 256u << 20;
}  // namespace

int CWaveSound::Load(const char* path) {
  Close();  // buffers in flight point into the old bytes
  bytes_.clear();
  fileSize_ = 0;
  dataOffset_ = dataLength_ = 0;
  // Read as every file is: a regular file only, and not past the cap.
  std::string read;
  if (!path || !path[0] || !plat::ReadFileBytes(path, &read, kWaveFileLimit)) return 0;
  const unsigned char* first = reinterpret_cast<const unsigned char*>(read.data());
  std::vector<unsigned char> bytes(first, first + read.size());  // one block copy, not a loop over chars
  read.clear();
  WaveFileInfo info;
  plat::WaveFormat refused;
  // Still zero after a failed parse means there is no format to report, and the load fails without
  // a message.
  refused.formatTag = 0;
  if (!ParseWaveFile(bytes.data(), bytes.size(), &info, &refused)) {
    if (refused.formatTag)
      TDPrintLine("ERROR (CWaveSound/Load): Cannot play %s: %u-bit, %u channels, %u Hz (8 or 16 bits, 1 or 2 channels)",
                  path, unsigned{refused.bitsPerSample}, unsigned{refused.channels}, refused.samplesPerSec);
    return 0;
  }
  // Nothing is stored before the parse succeeds, so a failed load leaves the sound empty and Play
  // refuses it.
  bytes_ = std::move(bytes);
  fileSize_ = static_cast<int>(bytes_.size());
  format_ = info.format;
  dataOffset_ = static_cast<uint32_t>(info.dataOffset);
  dataLength_ = info.dataLength;
  return 1;
}

int CWaveSound::Open() {
  if (deviceOpen_) return 1;
  int count = plat::WaveDeviceCount();
  if (count <= 0) return 0;
  for (int i = 0; i < count && !device_; ++i) device_ = plat::WaveOpen(format_, WaveOutCallback, nullptr);
  deviceOpen_ = device_ ? 1 : 0;
  return deviceOpen_;
}

void CWaveSound::Close() {
  if (!deviceOpen_) return;
  if (!queued_.empty()) {
    // Nothing may still refer to a buffer once it is freed.
    for (auto& header : queued_) header->state.store(kDone, std::memory_order_release);
    plat::WaveReset(device_);
    queued_.clear();
    header_ = nullptr;
  }
  plat::WaveClose(device_);
  device_ = 0;
  deviceOpen_ = 0;
}

void CWaveSound::Release(Header* header) {
  if (header == header_) header_ = nullptr;
  queued_.erase(std::remove_if(queued_.begin(), queued_.end(),
                               [header](const std::unique_ptr<Header>& h) { return h.get() == header; }),
                queued_.end());
}

// Frees the buffers that finished, except the last one while it is kept or
// looped: that one waits for CheckDone, WaitDone or Stop.
void CWaveSound::ReclaimFinished() {
  for (size_t i = 0; i < queued_.size();) {
    Header* h = queued_[i].get();
    unsigned bits = h->state.load(std::memory_order_acquire);
    int held = h == header_ && (bits & (kKeep | kLoop));
    if ((bits & kDone) && !held) {
      // Release removes entry i and the next one slides into its place, so the index stays where
      // it is.
      Release(h);
    } else {
      ++i;
    }
  }
}

int CWaveSound::Play(int keep, int loop) {
  if (bytes_.empty() || !Open()) return 0;
  ReclaimFinished();
  if (header_) {
    unsigned bits = header_->state.load(std::memory_order_acquire);
    // A kept or looped buffer is stopped, finished or not. A plain one still playing stays queued,
    // and the new one is added after it.
    if ((bits & (kKeep | kLoop)) && !Stop()) return 0;
  }
  auto header = std::make_unique<Header>();
  unsigned bits = (loop ? kLoop : 0) | (keep ? kKeep : 0);
  header->state.store(bits, std::memory_order_release);
  header->buffer.data = bytes_.data() + dataOffset_;
  header->buffer.length = dataLength_;
  // The callback finds the state through this address. Each header has its own heap block, so the
  // address holds when the list grows.
  header->buffer.user = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&header->state));
  Header* raw = header.get();
  // The list owns the header before the write, because the callback may use it before WaveWrite
  // returns. A failed write takes it out again.
  queued_.push_back(std::move(header));
  if (!plat::WaveWrite(device_, &raw->buffer)) {
    Release(raw);
    return 0;
  }
  header_ = raw;
  return 1;
}

int CWaveSound::WaitDone(int limitMs, int stepMs) {
  if (!header_) return 1;
  if (stepMs < 1) stepMs = 1;
  // Time is counted as the sum of the sleeps asked for, not by a clock: a limit of 60000 with a
  // step of 100 gives at most 600 polls. The step is at least 1, so the loop ends.
  for (int elapsed = 0; elapsed < limitMs; elapsed += stepMs) {
    if (header_->state.load(std::memory_order_acquire) & kDone) {
      Release(header_);
      ReclaimFinished();
      return 1;
    }
    plat::Sleep(static_cast<unsigned>(stepMs));
  }
  return 0;
}

// A result of 0 means either that the last buffer is still playing or that there is none.
int CWaveSound::CheckDone() {
  if (!header_ || !(header_->state.load(std::memory_order_acquire) & kDone)) return 0;
  Release(header_);
  ReclaimFinished();
  return 1;
}

int CWaveSound::Stop() {
  if (!header_) return 1;
  // Only the last buffer can be looping, since Play stops a looped one before it queues another,
  // so this is the one that needs the mark before the reset.
  header_->state.store(kDone, std::memory_order_release);
  if (!plat::WaveReset(device_)) return 0;
  // The reset reported every queued buffer done: none is referred to any more.
  queued_.clear();
  header_ = nullptr;
  return 1;
}

int PlaySoundMode(CWaveSound* sound, int mode) {
  if (!sound) return 0;
  switch (mode) {
    case 2:
      return sound->Play(0, 0);
    case 3:
      return sound->Play(0, 1);
    case 4:
      return sound->Stop();
    case 5:
      return sound->Play(1, 0);
    case 6:
      return sound->CheckDone();
    case 7:
      // The result of the wait is dropped: the answer is 1 even when the limit ran out first.
      sound->WaitDone(kWaitLimitMs, kWaitStepMs);
      return 1;
    default:
      if (!sound->Play(1, 0)) return 0;
      sound->WaitDone(kWaitLimitMs, kWaitStepMs);
      return 1;
  }
}

int PlaySoundObject(CWaveSound* sound, int mode) { return sound ? PlaySoundMode(sound, mode) : 1; }

CWaveSound* LoadSoundFile(const char* path) {
  auto sound = std::make_unique<CWaveSound>();
  if (!sound->Load(path) || !sound->Open()) return nullptr;
  return sound.release();
}

int FreeSound(CWaveSound* sound) {
  if (!sound) return 0;
  // This is the overload without an argument, which counts holds. A sound held once more after
  // loading survives the first call (2 to 1) and is deleted by the second (1 to 0).
  if (sound->Release() <= 0) delete sound;
  return 1;
}
