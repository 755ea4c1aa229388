// Timers, sleeping and the clock: the real one, or the headless backend's
// virtual clock.
#pragma once

#include <cstdint>

#include "platform/window_events.h"

namespace plat {

// WM_TIMER with wParam = id when due; at most one pending per timer.
int SetTimer(WindowId window, unsigned id, unsigned milliseconds);
int KillTimer(WindowId window, unsigned id);
// Blocks without taking messages (headless: advances the virtual clock).
void Sleep(unsigned milliseconds);
// The longest piece of a blocking sleep between two looks for a close: a
// tenth of a second on the real clock; a minute on the virtual clock, where
// only the key script can close the window and no one sees the delay.
unsigned CloseCheckSlice();
uint64_t TickCount();  // milliseconds since start
struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
};
void GetLocalTime(LocalTime* out);

}  // namespace plat
