// Windows bitmap files read as pixels.
#pragma once

#include <vector>

namespace plat {

// Reads a Windows bitmap file (any depth SDL reads) as 32-bit pixels: blue,
// green, red and a spare byte of 0 each, the bottom row first. 0 for a file
// that cannot be read, a header that claims more pixels than the file could
// hold, or a picture whose byte count does not fit; *pixels is then empty.
int LoadBitmapPixels(const char* path, int* width, int* height, std::vector<unsigned char>* pixels);

}  // namespace plat
