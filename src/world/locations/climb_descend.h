// Climbing and descending: by the location on the party's cell (UP, DOWN or
// UPDOWN), or by a terrain effect of the up/down kind that names a location
// definition. The map's UPMAP or DOWNMAP, else its up or down border, fills
// in a location's missing link.
#pragma once

class CGame;

// 0 climbs, 1 descends. 1; 0 on a failure (another direction, a location
// that cannot be made).
int ClimbDescend(CGame* game, int descend);
