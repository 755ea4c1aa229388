// What a headless run reports about itself for the soak: how many key actions
// it played, how many the script still held when the game ended, and the
// process's memory as the keys went by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The bytes the allocator holds for the program now (live blocks only).
uint64_t LiveHeapBytes();
// The process's resident set now and at its peak so far, in KiB (0 when
// the system does not say).
uint64_t ResidentKb();
uint64_t PeakResidentKb();

class CRunStats {
 public:
  // One key or text action played; memory is sampled every kSampleEvery.
  void KeyPlayed();
  // Writes the statistics as "name: value" lines; 1 on success.
  int Write(const std::string& path, uint64_t actionsLeft) const;

  static constexpr uint64_t kSampleEvery = 1000;

 private:
  struct Sample {
    uint64_t keys, heapBytes, residentKb;
  };
  uint64_t keys_ = 0;
  uint64_t firstPeakKb_ = 0;  // the peak at the first key: the run's start
  std::vector<Sample> samples_;
};

}  // namespace plat
