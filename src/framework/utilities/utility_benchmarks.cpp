// The cheat tools' random-number test: draws many numbers in a range and
// shows how often each value came up.
#include <cstdint>
#include <memory>
#include <new>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

namespace {
// One pass: 1 to go on, 0 when a draw fell outside the range.
int RunRandomPass(uint16_t* counters, int iterations, int min, int max) {
  // Widened to 64 bits because a range of 0 to INT_MAX holds one value more than an int can.
  int64_t span = int64_t{max} - min + 1;
  for (int64_t i = 0; i < span; ++i) counters[i] = 0;
  // Each starts at the opposite end, so the first draw replaces them: in 1 to 6, a first draw of 4
  // makes both 4.
  int lowest = max, highest = min;
  for (int i = 0; i < iterations; ++i) {
    int value = RandomInt(min, max);
    // Tested before the count, because value - min is the index into counters.
    if (value < min || value > max) {
      TDPrintLine("A result was out of range: %d", value);
      return 0;
    }
    ++counters[value - min];
    if (value < lowest) lowest = value;
    if (value > highest) highest = value;
  }
  TDPrintLine("Results:");
  for (int64_t i = 0; i < span; ++i) TDPrint("%d: %d  ", static_cast<int>(min + i), counters[i]);
  TDNewLine();
  TDPrintLine("Lowest: %d, Highest: %d", lowest, highest);
  return 1;
}
}  // namespace

// Returns 0 only when the counters cannot be allocated; unusable input, an out-of-range draw and a
// declined repeat all end with 1.
int UtilityBenchmarks() {
  TDPrintLine("*** Utility Benchmarks ***");
  TDPrintLine("1) Random number generator");
  TDPrint("Choice: ");
  int choice = 0;
  if (!TDInputInt(&choice) || choice != 1) return 1;

  int iterations = 0, min = 0, max = 0;
  TDPrint("Iterations? ");
  if (!TDInputInt(&iterations)) return 1;
  if (iterations <= 0) {
    TDPrintLine("Out of range");
    return 1;
  }
  TDPrint("Min roll? ");
  if (!TDInputInt(&min)) return 1;
  if (min < 0) {
    TDPrintLine("Out of range");
    return 1;
  }
  TDPrint("Max roll? ");
  if (!TDInputInt(&max)) return 1;
  if (max <= min) {
    TDPrintLine("Max must be greater than min");
    return 1;
  }

  // The checks above leave 0 <= min < max, so the unsigned subtraction cannot wrap; 1 to 6 gives 6
  // counters.
  size_t span = static_cast<size_t>(max) - static_cast<size_t>(min) + 1;
  std::unique_ptr<uint16_t[]> counters(new (std::nothrow) uint16_t[span]);
  if (!counters) return 0;
  for (;;) {
    if (!RunRandomPass(counters.get(), iterations, min, max)) return 1;
    TDPrint("Again? ");
    if (!AskYesNo()) return 1;
  }
}
