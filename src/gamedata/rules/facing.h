#include "framework/utilities/checked_numbers.h"
// Facings: where the party or a creature looks, and the value that means
// "none" or "keep the facing". The four compass facings turn clockwise, so a
// turn is a sum taken round the four.
#pragma once

#include <cstdint>

enum Facing : uint8_t {
  kFacingNorth = 0,
  kFacingEast = 1,
  kFacingSouth = 2,
  kFacingWest = 3,
  // A creature that faces nowhere; on a link, a border or a map's start, the
  // party keeps the facing it has.
  kFacingNone = 255,
};

inline constexpr int kFacingCount = 4;

// 1 for one of the four compass facings, 0 for none and anything else.
inline constexpr int IsCompassFacing(int facing) { return facing >= kFacingNorth && facing <= kFacingWest; }

// The facing after the quarter turns (negative turns to the left), taken round the four.
inline constexpr uint8_t TurnedFacing(int facing, int quarterTurns) {
  return FitCode<uint8_t>(((facing + quarterTurns) % kFacingCount + kFacingCount) % kFacingCount);
}

// The facing a script names by its first letter, N, E, S or W; -1 for any other.
inline constexpr int FacingOfLetter(char letter) {
  switch (letter) {
    case 'N': return kFacingNorth;
    case 'E': return kFacingEast;
    case 'S': return kFacingSouth;
    case 'W': return kFacingWest;
    default: return -1;
  }
}
