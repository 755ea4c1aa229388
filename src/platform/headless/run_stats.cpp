/*
 * Measures the process's memory while keys are played and writes the figures as a small text file.
 * Heap sizes come from the allocator, resident sizes from /proc/self/status. KeyPlayed gathers
 * samples during the run, and Write adds readings taken at the moment it is called.
 */
#include "platform/headless/run_stats.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_replace.h"
#include "platform/files.h"

// Under the address sanitizer the allocator is its own; glibc's counts would
// not see it.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace plat {
namespace {

// A "Vm...:   123 kB" line of /proc/self/status.
uint64_t StatusKb(const char* field) {
  FILE* file = fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  uint64_t value = 0;
  size_t length = strlen(field);
  while (fgets(line, sizeof line, file))
    if (strncmp(line, field, length) == 0 && line[length] == ':') {
      // strtoull skips the blanks before the number and stops at " kB".
      value = strtoull(line + length + 1, nullptr, 10);
      break;
    }
  fclose(file);
  return value;
}

}  // namespace

uint64_t LiveHeapBytes() {
  // A weak symbol: its address is null unless the sanitizer's runtime is linked in.
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  struct mallinfo2 info = mallinfo2();
  // Blocks that malloc maps separately are counted only in hblkhd, so both are needed.
  return info.uordblks + info.hblkhd;
}

uint64_t ResidentKb() { return StatusKb("VmRSS"); }

uint64_t PeakResidentKb() { return StatusKb("VmHWM"); }

void CRunStats::KeyPlayed() {
  ++keys_;
  if (keys_ == 1) firstPeakKb_ = PeakResidentKb();
  if (keys_ % kSampleEvery != 0) return;
  // Taken at keys 1000, 2000 and so on; a shorter run has no sample lines.
  samples_.push_back(Sample{keys_, LiveHeapBytes(), ResidentKb()});
}

int CRunStats::Write(const std::string& path, uint64_t actionsLeft) const {
  std::string text;
  auto line = [&text](const char* name, uint64_t value) {
    text += name;
    text += ": " + std::to_string(value) + "\n";
  };
  line("keys", keys_);
  line("actions_left", actionsLeft);
  line("peak_kb_start", firstPeakKb_);
  line("peak_kb_end", PeakResidentKb());
  line("heap_kb_end", LiveHeapBytes() / 1024);
  for (const Sample& sample : samples_)
    text += "sample: " + std::to_string(sample.keys) + " " + std::to_string(sample.heapBytes / 1024) + " " +
            std::to_string(sample.residentKb) + "\n";
  return !path.empty() && ReplaceFileWith(NativePath{path}, text) ? 1 : 0;
}

}  // namespace plat
