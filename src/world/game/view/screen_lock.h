// The screen lock of the overhead view: the view stays on the map (a zoom
// map, a location or the player's choice) instead of following the party,
// and the party is drawn at its own cell inside it. While locked, the game's
// partyScreenColumn and partyScreenRow stand in for the display's centre.
// MoveViewLocked and ViewFollowsParty decide whether a move takes the view
// along.
#pragma once

class CGame;

// Shows the middle of the map (of the view, when the view is larger) and
// locks it there. Views of 2 cells or fewer either way, a middle outside the
// map or a party that is then off screen fail with
// "ERROR (SetScreenLockingByMap): Failed". 1 / 0.
int SetScreenLockingByMap(CGame* game);
// The view follows the party again. 1.
int ClearScreenLocking(CGame* game);
// Re-centres a locked view after the party moved: where the lock put it
// along an axis the view covers, else on the party kept half a view from the
// map's edges. 0 when not locked, when the display refuses the position, or when
// the party ends off screen (the view then shows the party's cell); else 1.
int UpdateScreenLocking(CGame* game);
// The screen cell the party is drawn at: the locked one, else the centre.
void GetPartyScreenCell(const CGame* game, int* column, int* row);

// Whether a lock keeps the shown view where it is: only the overhead view
// locks; the first-person view always shows the party's own cell.
int LocksShownView(const CGame* game);

// Moves the view to the cell. A locked view stays while the cell is on it
// (the party's screen cell follows) and moves only when the cell leaves it:
// a split party's view is re-centred, an unsplit one's shows the cell in the
// centre. 0 when the display refuses the position.
int MoveViewLocked(CGame* game, int column, int row);

// Whether the view goes with the party's steps: not while a script holds the
// overhead view elsewhere (SetView x y), until SetView PC or a new map.
int ViewFollowsParty(const CGame* game);
