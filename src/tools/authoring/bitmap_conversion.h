// Windows bitmap files turned into the program's pictures.
#pragma once

class CBArray;

// The bitmap file as a new 32-bit picture (blue, green, red, spare 0; the
// bottom row first), shown enlarged four times in the window while it is
// converted; null when the file cannot be read as a bitmap.
CBArray* ConvertBitmap(const char* file);
