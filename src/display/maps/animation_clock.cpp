#include "display/maps/animation_clock.h"

#include <cstdint>

int CAnimationClock::Step(int tick) {
  if (!on_ || tick % rate_ != 0) return 0;
  counter_ = (counter_ + 1) % kAnimationSteps;
  return 1;
}

int CAnimationClock::SetRate(int ticks) {
  if (ticks <= 0 || ticks > UINT16_MAX) return 0;
  rate_ = ticks;
  return 1;
}

void CAnimationClock::SetCounter(int n) {
  counter_ = n % kAnimationSteps;
  if (counter_ < 0) counter_ += kAnimationSteps;
}

void CAnimationClock::AddToCounter(int n) {
  // Summed in 64 bits, so that any n is a number of steps forward or back.
  SetCounter(static_cast<int>((static_cast<long long>(counter_) + n) % kAnimationSteps));
}
