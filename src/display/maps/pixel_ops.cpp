/*
 * Builds, compares, reads and writes single pixels of image arrays in blue, green, red byte order.
 * A cell built by ColourCell for the image's pixel size can be passed to PutPixel or compared
 * through SameColour.
 */
#include "display/maps/pixel_ops.h"

#include <algorithm>
#include <cstring>

#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"

std::vector<unsigned char> ColourCell(int bytesPerPixel, int red, int green, int blue) {
  std::vector<unsigned char> cell(static_cast<size_t>(std::max(bytesPerPixel, 1)), 0);
  const unsigned char parts[3] = {FitCode<unsigned char>(blue), FitCode<unsigned char>(green),
                                  FitCode<unsigned char>(red)};
  // The copy stops at the cell's end: a 2-byte cell gets blue and green only, and a 4-byte cell
  // keeps 0 in its last byte.
  std::memcpy(cell.data(), parts, std::min<size_t>(cell.size(), 3));
  return cell;
}

int SameColour(const unsigned char* pixel, const unsigned char* colour, int bytesPerPixel) {
  return std::memcmp(pixel, colour, static_cast<size_t>(std::min(bytesPerPixel, 3))) == 0;
}

int IsBlackPixel(const unsigned char* pixel, int bytesPerPixel) {
  for (int i = 0; i < std::min(bytesPerPixel, 3); ++i)
    if (pixel[i]) return 0;
  return 1;
}

void PutPixel(CBArray* image, int x, int y, const unsigned char* cell) {
  int width, height;
  image->GetSize(&width, &height, nullptr);
  if (x >= 0 && y >= 0 && x < width && y < height) image->SetCell(cell, x, y);
}

const unsigned char* PixelAt(const CBArray& image, int x, int y) {
  int width, height, bytes;
  image.GetSize(&width, &height, &bytes);
  if (!image.GetBuffer() || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  // Rows follow each other without padding: at width 10 and 4 bytes, pixel (3, 2) starts at byte 4
  // x (3 + 20) = 92.
  return image.GetBuffer() + static_cast<size_t>(bytes) * (static_cast<size_t>(x) + static_cast<size_t>(y) * width);
}
