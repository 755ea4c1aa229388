// One step of the party over the current map: wind, the map's borders, the
// objects and terrain of the cell ahead, the locked view's shift and slow
// terrain. The movement commands call MovePC; flight calls MovePCUnchecked.
#pragma once

#include <cstdint>

class CGame;

// What MovePC came to.
enum class [[nodiscard]] PartyMove {
  kFailed = 0,
  kHandled = 1,  // something happened in the step's place, no turn passes
  kMade = 2,
  kBlocked = 3,  // the caller refuses the step
};

inline constexpr uint8_t kNoDirection = 255;

// 0 north, 1 east, 2 south, 3 west, 255 none. North wins for any step with
// dy < 0, then east for dx > 0, south for dy > 0 and west for dx < 0, so a
// diagonal counts as north or, going south, as east or south.
uint8_t GetMoveDir(int dx, int dy);
// The party's step by (dx, dy): kMade (the party stands on the new cell,
// the view follows, slow terrain adds automatic turns and prints
// "--SLOW MOVEMENT!" without a line end), kBlocked, kHandled (a border
// crossing or refusal, or the locked view's " VIEW SHIFT", which end with
// the prompt or the turn themselves) or kFailed.
[[nodiscard]] PartyMove MovePC(CGame* game, int dx, int dy);
// The step of flight: edges go through BorderMove (not as the party), and
// no object, terrain or wind is looked at; the view follows and is drawn.
// 1 moved or the border took the step, 0 failed.
int MovePCUnchecked(CGame* game, int dx, int dy);
