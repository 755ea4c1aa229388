// Crossing an edge of the current map by its border record: refused,
// wrapped to the far edge, or leaving for the last exit point (EXIT), a
// map position (LINK) or the far edge of another map (LINKWRAP). A split
// party leaves member by member, all by one side, and only where the map
// allows it.
#pragma once

#include <cstdint>

class CGame;
class CGBorder;

// What BorderMove came to.
enum class [[nodiscard]] BorderCrossing {
  kFailed = 0,
  kHandled = 1,  // refused, left the map or a question answered: the caller stops
  kGoOn = 2,     // the (wrapped) position stands: the step goes on
};

// (column, row) lies beyond the side (0 N, 1 E, 2 S, 3 W) of the current
// map; border is the record of that side, or none (blocked). isParty marks
// the party's own step: it is asked before leaving, shifted off a blocked
// arrival and, when split, held to the split rules. During a tactical
// encounter every edge is the way to retreat.
[[nodiscard]] BorderCrossing BorderMove(CGame* game, int* column, int* row, const CGBorder* border, int side, int isParty);

// The way the party (or the first of a split party) left the map by: a side
// (0-3), up, down or none (game_codes.h). Written only here.
void SetBorderDirection(CGame* game, uint8_t direction);
