// The game's one front to its map displays: the overhead CMDisplay or the
// first-person CMVDisplay, chosen by the display type (2 first person,
// anything else overhead). CGame::RedrawAll, CGame::ClearDisplay and
// CGame::SetDisplayActive are the game object's own (game.h).
#pragma once

#include <cstdint>

class CGame;
class CGMap;
class CMDisplay;

// Shows the cell on the active display (the first-person one with the
// party's facing); in the first-person view the overhead display goes along
// unless a screen lock holds it. 1 / 0.
int SetViewPos(CGame* game, int column, int row);
// The map is to be drawn anew where play next redraws (a command's end, the
// world turn, a script's end); CGame::RedrawAll answers the request.
void RequestRedraw(CGame* game);
// A script's own word on it (SetRedraw -NEED, NeedRedraw): 0 takes a
// request back.
void SetRedrawRequest(CGame* game, uint8_t value);
// The active display shows the map; the overhead display takes it in either
// view (the screen lock is worked out on it). The game's dark flag is
// cleared. 1 / 0.
int SetDisplayMap(CGame* game, CGMap* map);
// The active display's overlay map for the current map. 1 / 0.
int CreateDisplayOverlayMap(CGame* game);
// Moves an overlay tile of the active display from one map cell to another. 1 / 0.
int MoveOverlayTile(CGame* game, int fromColumn, int fromRow, int toColumn, int toRow);
// UI mode 3 on a first-person map, else 2. 1.
int SetMapDisplayMode(CGame* game);
// The tile in the screen cell that shows the map cell, directly or across a
// wrapping edge; 0 (nothing set) when the cell is not on the view.
int PutTileAtMapCell(CMDisplay* display, int column, int row, uint16_t tile);
