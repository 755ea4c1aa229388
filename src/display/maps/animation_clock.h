// CAnimationClock: the animation counter both map displays share. The window
// timer's ticks drive it; every rate-th tick, while it is switched on, the
// counter steps through 0 to kAnimationSteps - 1 and starts again, and the
// display redraws with each tile's frame for that step.
#pragma once

inline constexpr int kAnimationSteps = 24;

class CAnimationClock {
 public:
  CAnimationClock() = default;

  // 1 when this tick is a step (the counter has advanced), else 0.
  int Step(int tick);
  void SetOn(int flag) { on_ = flag ? 1 : 0; }
  int IsOn() const { return on_; }
  // Ticks per step, 1 to 65535; anything else is refused with 0.
  int SetRate(int ticks);
  int GetCounter() const { return counter_; }
  // n modulo the steps, a negative result raised by them: always 0 to 23.
  void SetCounter(int n);
  void AddToCounter(int n);

 private:
  int counter_ = 0;
  int rate_ = 1;
  int on_ = 1;
};
