// One wave file held in memory with its own output device, played once,
// looped, or kept for the caller to collect, and the play modes the game
// uses. The completion callback runs on another thread; the done mark of a
// buffer is the only thing both threads touch.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"

class CWaveSound {
 public:
  CWaveSound();
  ~CWaveSound();
  CWaveSound(const CWaveSound&) = delete;
  CWaveSound& operator=(const CWaveSound&) = delete;

  // Reads a PCM RIFF WAVE file whole; anything else is refused. 1 / 0.
  int Load(const char* path);
  int Open();
  void Close();
  // A held looped or kept buffer is stopped first. 1 / 0.
  int Play(int keep, int loop);
  // Polls the last buffer's done mark every step ms (without dispatching
  // messages); 1 once it finished and was collected, 0 after the limit.
  int WaitDone(int limitMs, int stepMs);
  int CheckDone();  // 1 when the last buffer had finished and was collected
  int Stop();

  // A sound may be held in several places at once (a sound set's slots, an
  // alias, a kept entry of a revert list): each holder adds a hold, and
  // FreeSound lets go of one; the last one deletes the sound.
  void Hold() { ++holds_; }
  int Release() { return --holds_; }  // the holds left

  const plat::WaveFormat& GetFormat() const { return format_; }
  uint32_t GetDataLength() const { return dataLength_; }
  plat::WaveDevice GetDevice() const { return deviceOpen_ ? device_ : 0; }

  // Play-state bits of a queued buffer.
  static constexpr unsigned kLoop = 1, kKeep = 2, kDone = 4;

 private:
  int holds_ = 1;  // the one who made it
  struct Header {
    plat::WaveBuffer buffer;
    std::atomic<unsigned> state{0};  // shared with the callback
  };
  void Release(Header* header);
  void ReclaimFinished();

  std::vector<unsigned char> bytes_;
  int fileSize_ = 0;
  uint32_t dataOffset_ = 0;
  uint32_t dataLength_ = 0;
  unsigned char deviceOpen_ = 0;
  plat::WaveFormat format_;
  plat::WaveDevice device_ = 0;
  // Every buffer written and not yet collected, oldest first; header_ is the
  // one queued last (null when idle). Only this object frees them.
  std::vector<std::unique_ptr<Header>> queued_;
  Header* header_ = nullptr;
};

// The completion callback: a looped buffer is written again, any other is
// marked done for its sound object to collect; a stopped one is left alone.
void WaveOutCallback(plat::WaveDevice device, plat::WaveBuffer* buffer, void* context);

// Modes: 2 once, 3 looped, 4 stop, 5 play and keep, 6 collect when done,
// 7 wait for the kept sound (60 s at most); any other plays and waits.
int PlaySoundMode(CWaveSound* sound, int mode);
int PlaySoundObject(CWaveSound* sound, int mode);  // null: nothing, 1
CWaveSound* LoadSoundFile(const char* path);       // loaded and opened, or null
int FreeSound(CWaveSound* sound);                  // one hold let go of; 0 for null
