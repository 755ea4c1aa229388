// The view map: a second overhead display that shows the whole current map
// (64 x 64 cells), with the active display's overlay map lent to it while it
// is shown. UI mode 4 while it is up; closing it gives the map display back.
#pragma once

class CGame;

// 1 when the view map may be shown on this map: there is a view-map display,
// and VMTYPE allows it for the display type (on a first-person map VMTYPE 1
// or 2, or a first-person view-map tile set; on an overhead map any VMTYPE
// but 2). 0 otherwise.
int CanShowViewMap(const CGame* game);
// Shows the current map on the view map, centred, and sets UI mode 4. 1; on
// failure 0 with the map display's mode back and a redraw pending.
int ShowViewMap(CGame* game);
// Draws the view map from the map, with the VMCHARTILE tile at the party. 1;
// 0 with "ERROR: Could not redraw".
int RedrawViewMap(CGame* game);
// Gives the overlay map back, blanks the view map, the map display's mode. 1.
int CloseViewMap(CGame* game);

// The view map for the display type just taken (called on a change of it):
// unless VMTYPE is 1 or 2, with both its tile sets, it takes the tile set of
// that type (VMATILESET.dat on first-person maps, with its own frames where
// they exist) and, when the first-person frames exist, the window area kept
// for that type. 1; 0 with "ERROR: Could not set view map tileset".
int SetViewMapForDisplayType(CGame* game);
// Swaps the view map's grid size and window position with the area kept for
// the other display type, when the kept one is the current type's. 1; 0 with
// "ERROR (VMSetAltDisplay): Reinit failed".
int VMSetAltDisplay(CGame* game);
