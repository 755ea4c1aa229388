// Faults planted on purpose: the fuzz script and the sanitizer test build run
// them to show that a sanitizer report ends the run with a failure rather
// than a line in a log. PLANTED_FAULT=heap reads past the end of a heap
// block (caught only by the address sanitizer); otherwise every input makes
// a signed overflow (the undefined-behaviour sanitizer). Built only for that
// check; without libFuzzer (the sanitizer tests) a main of its own runs it
// once.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
volatile int g_base = INT_MAX;  // volatile, so the compiler cannot fold the faults away
volatile size_t g_blockSize = 16;

int HeapOverflow() {
  const size_t size = g_blockSize;
  char* block = new char[size];
  std::memset(block, 1, size);
  const int past = block[size];  // a read: without the sanitizer nothing else breaks
  delete[] block;
  return past;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t size) {
  const char* which = std::getenv("PLANTED_FAULT");
  int value = which && std::strcmp(which, "heap") == 0 ? HeapOverflow()
                                                       : g_base + static_cast<int>(size % 2) + 1;
  std::printf("planted fault survived: %d\n", value);
  return 0;
}

#ifndef PLANTED_FAULT_UNDER_LIBFUZZER
int main() { return LLVMFuzzerTestOneInput(nullptr, 0); }
#endif
