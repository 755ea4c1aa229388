// Pixel helpers of the marks and cell effects: colour cells of a frame's
// bytes per pixel, and bounded single-pixel access. Pixels are blue, green,
// red and a spare byte; a pixel is black when its blue, green and red are 0.
#pragma once

#include <cstdint>
#include <vector>

class CBArray;

std::vector<unsigned char> ColourCell(int bytesPerPixel, int red, int green, int blue);
// Blue, green and red (as far as the pixel has them) compared; the spare byte is not.
int SameColour(const unsigned char* pixel, const unsigned char* colour, int bytesPerPixel);
int IsBlackPixel(const unsigned char* pixel, int bytesPerPixel);
// A pixel outside the image is left alone.
void PutPixel(CBArray* image, int x, int y, const unsigned char* cell);
// Null outside the image.
const unsigned char* PixelAt(const CBArray& image, int x, int y);
