// What the turn timers keep of the terrain's effect on the party
// (world/turns/turn_timers.h): its counters, saved as TESPOINTS after the
// effect's ID, and the intervals between its acts.
#pragma once

#include <cstdint>

struct CTerrainEffectCounts {
  uint8_t bankedDelay = 0;  // the delay banked towards the effect's next act
  uint8_t frequency = 0;    // its frequency counter
  uint8_t rate = 0;         // its rate value
};

struct CTerrainIntervals {
  uint8_t onMap = 0;            // the interval the map gives
  uint8_t inEffect = 0;         // the interval in effect
  uint8_t inEffectLessOne = 0;  // the interval in effect less 1
};
