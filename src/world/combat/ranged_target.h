// The ranged-target cursor of the overhead view: a marked cell the player
// moves with the arrow keys within a range, shown with its distance and
// whether the party can see it; the chosen offset goes to the targeting prompt.
#pragma once

#include <cstdint>

class CGame;

// The cursor starts at the party's screen cell plus (*dx, *dy) when that cell
// lies on screen, within range and in sight, else on the party. Keys: arrows
// move it (not off the grid), Space brings it back to the party, Enter takes
// a cell within range and in sight (*dx, *dy := its offset from the party),
// Escape or a quit cancels. With the map display switched off it cancels at
// once. 1 chosen or cancelled (*cancelled says which); 0 when dx or dy is
// missing or the mark cannot be drawn.
int SelectRangedTarget(CGame* game, int* dx, int* dy, uint8_t* cancelled, int range);
