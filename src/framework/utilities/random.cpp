// The program's own random generator: a 32-bit linear congruential state, so
// every platform draws the same sequence.
#include <cstdint>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

namespace {
uint32_t g_randomState = 1;
}

void SeedRandom() { g_randomState = static_cast<uint32_t>(GetTimeSeed()); }

void SeedRandomWith(uint32_t seed) { g_randomState = seed; }

int NextRandom() {
  g_randomState = g_randomState * 214013u + 2531011u;
  return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

int RandomInt(int min, int max) {
  if (max < min) {
    TDPrintLine("ERROR (RandomInt): Min %d > Max %d", min, max);
    return 0;
  }
  // 64-bit so that the widest ranges do not overflow.
  int64_t span = static_cast<int64_t>(max) - min + 1;
  int r = static_cast<int>(min + NextRandom() % span);
  DebugMsg("Modified random number = %u", static_cast<unsigned>(r));
  return r;
}
