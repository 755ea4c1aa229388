// The map view's follow of a move under the screen lock. The lock itself
// (SetScreenLockingByMap, ClearScreenLocking, UpdateScreenLocking) is the
// overhead view's, in world/turns/screen_lock.h.
#pragma once

#include "world/turns/screen_lock.h"

class CGame;

// Moves the view to the cell. A locked view stays while the cell is on it
// (the party's screen cell follows) and moves only when the cell leaves it:
// a split party's view is re-centred, an unsplit one's shows the cell in the
// centre. 0 when the display refuses the position.
int MoveViewLocked(CGame* game, int column, int row);

// Whether the view goes with the party's steps: not while a script holds the
// overhead view elsewhere (SetView x y), until SetView PC or a new map.
int ViewFollowsParty(const CGame* game);
