#include "platform/headless/run_stats.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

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
      value = strtoull(line + length + 1, nullptr, 10);
      break;
    }
  fclose(file);
  return value;
}

}  // namespace

uint64_t LiveHeapBytes() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

uint64_t ResidentKb() { return StatusKb("VmRSS"); }

uint64_t PeakResidentKb() { return StatusKb("VmHWM"); }

void CRunStats::KeyPlayed() {
  ++keys_;
  if (keys_ == 1) firstPeakKb_ = PeakResidentKb();
  if (keys_ % kSampleEvery != 0) return;
  samples_.push_back(Sample{keys_, LiveHeapBytes(), ResidentKb()});
}

int CRunStats::Write(const std::string& path, uint64_t actionsLeft) const {
  FILE* file = fopen(path.c_str(), "w");
  if (!file) return 0;
  fprintf(file, "keys: %llu\n", static_cast<unsigned long long>(keys_));
  fprintf(file, "actions_left: %llu\n", static_cast<unsigned long long>(actionsLeft));
  fprintf(file, "peak_kb_start: %llu\n", static_cast<unsigned long long>(firstPeakKb_));
  fprintf(file, "peak_kb_end: %llu\n", static_cast<unsigned long long>(PeakResidentKb()));
  fprintf(file, "heap_kb_end: %llu\n", static_cast<unsigned long long>(LiveHeapBytes() / 1024));
  for (const Sample& sample : samples_)
    fprintf(file, "sample: %llu %llu %llu\n", static_cast<unsigned long long>(sample.keys),
            static_cast<unsigned long long>(sample.heapBytes / 1024),
            static_cast<unsigned long long>(sample.residentKb));
  return fclose(file) == 0;
}

}  // namespace plat
