// A signed overflow on every input, planted on purpose: the fuzz script and
// the sanitizer test build run it to show that a sanitizer report ends the
// run with a failure rather than a line in a log. Built only for that check;
// without libFuzzer (the sanitizer tests) a main of its own runs it once.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {
volatile int g_base = INT_MAX;  // volatile, so the compiler cannot fold the overflow away
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t size) {
  int sum = g_base + static_cast<int>(size % 2) + 1;
  std::printf("planted fault survived: %d\n", sum);
  return 0;
}

#ifndef PLANTED_FAULT_UNDER_LIBFUZZER
int main() { return LLVMFuzzerTestOneInput(nullptr, 0); }
#endif
