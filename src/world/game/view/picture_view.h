// The picture view: one image of the data set shown over the map area in
// place of the map (UI mode 5) until it is closed.
#pragma once

class CBArray;
class CGame;

// Loads DATA<n>\<file> into the image and shows it centred on the overhead
// map area (an image larger than the area at its top left), with the map
// display cleared; UI mode 5. 1; 0 without a picture view, for a name that
// would leave the data set or an image that cannot be loaded or shown.
int ShowImage(CGame* game, const char* file, CBArray* image);
// Blanks the picture's area (the image is filled with 0 and drawn once more)
// and gives the map display back, redrawn. The result of the redraw.
int CloseImage(CGame* game, CBArray* image);
