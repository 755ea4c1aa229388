// The game's one front to its map displays: the overhead CMDisplay or the
// first-person CMVDisplay, chosen by the display type (2 first person,
// anything else overhead). CGame::RedrawAll, CGame::ClearDisplay and
// CGame::SetDisplayActive are the game object's own (game.h).
#pragma once

class CGame;
class CGMap;

int SetViewPos(CGame* game, int column, int row);
// The active display shows the map; the game's dark flag is cleared. 1 / 0.
int SetDisplayMap(CGame* game, CGMap* map);
// The active display's overlay map for the current map. 1 / 0.
int CreateDisplayOverlayMap(CGame* game);
int SetDark(CGame* game, int on);
// UI mode 3 on a first-person map, else 2. 1.
int SetMapDisplayMode(CGame* game);
