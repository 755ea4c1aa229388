// The animation counter both map displays step: which ticks are steps, the
// counter kept in 0 to 23 however it is set, and both displays in step.
#include "display/maps/animation_clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "display/first_person/first_person_display.h"
#include "display/overhead/map_display.h"

namespace {

TEST(AnimationClockTest, StepsOnEveryRateThTickAndWrapsAfter23) {
  CAnimationClock clock;
  // Ticks 0, 3 and 6 divide evenly by the rate, so the counter goes from 22 to 23, 0 and 1 on
  // those ticks and holds its value in between.
  ASSERT_EQ(clock.SetRate(3), 1);
  clock.SetCounter(22);
  std::vector<int> counters;
  for (int tick = 0; tick <= 7; ++tick) {
    clock.Step(tick);
    counters.push_back(clock.GetCounter());
  }
  EXPECT_EQ(counters, (std::vector<int>{23, 23, 23, 0, 0, 0, 1, 1}));
  // Tick 9 would be a step at rate 3, so the 0 returned and the unchanged counter come from the
  // clock being off.
  clock.SetOn(0);
  EXPECT_EQ(clock.Step(9), 0);
  EXPECT_EQ(clock.GetCounter(), 1);
  EXPECT_EQ(clock.IsOn(), 0);
}

TEST(AnimationClockTest, RatesOutsideOneTo65535AreRefused) {
  CAnimationClock clock;
  for (int rate : {0, -1, 65536, INT_MAX}) EXPECT_EQ(clock.SetRate(rate), 0) << rate;
  EXPECT_EQ(clock.SetRate(65535), 1);
  EXPECT_EQ(clock.Step(65535), 1);
  EXPECT_EQ(clock.Step(65534), 0);
}

struct CounterCase {
  int start, add, expected;
};

TEST(AnimationClockTest, CounterStaysInZeroTo23) {
  // INT_MAX is 7 more than a multiple of 24, so 1 + INT_MAX gives 8, although the plain int sum
  // would overflow. INT_MIN leaves a remainder of -8, which counts back from 24 to 16.
  const CounterCase cases[] = {
      {0, -1, 23}, {0, 50, 2},          {5, -29, 0},           {1, INT_MAX, 8},
      {0, INT_MIN, 16}, {23, INT_MAX, 6}, {0, INT_MIN + 1, 17},
  };
  for (const CounterCase& c : cases) {
    CAnimationClock clock;
    clock.SetCounter(c.start);
    clock.AddToCounter(c.add);
    EXPECT_EQ(clock.GetCounter(), c.expected) << c.start << " + " << c.add;
  }
  CAnimationClock clock;
  clock.SetCounter(INT_MIN);
  EXPECT_EQ(clock.GetCounter(), 16);
}

// The same ticks move both displays' counters alike.
TEST(AnimationClockTest, BothDisplaysCountAlike) {
  CMDisplay overhead;
  CMVDisplay firstPerson;
  ASSERT_EQ(overhead.SetAnimRate(2), 1);
  ASSERT_EQ(firstPerson.SetAnimRate(2), 1);
  // -3 becomes 21. At rate 2 the even ticks 0 to 30 make 16 steps before both displays are
  // switched off at tick 31, so the counter ends at 37 % 24 = 13.
  overhead.SetAnimCounter(-3);
  firstPerson.SetAnimCounter(-3);
  for (int tick = 0; tick < 60; ++tick) {
    if (tick == 31) {
      overhead.SetAnimate(0);
      firstPerson.SetAnimate(0);
    }
    overhead.Animate(tick);  // nothing to draw on: only the counter matters here
    firstPerson.Animate(tick);
    ASSERT_EQ(overhead.GetAnimCounter(), firstPerson.GetAnimCounter()) << "tick " << tick;
  }
  EXPECT_EQ(overhead.GetAnimCounter(), (21 + 16) % 24);
  overhead.AddAnimCounter(INT_MAX);
  firstPerson.AddAnimCounter(INT_MAX);
  EXPECT_EQ(overhead.GetAnimCounter(), firstPerson.GetAnimCounter());
}

}  // namespace
