/*
 * Edits pictures in place, draws filled discs, and translates between red, green, blue arguments
 * and cells that store blue first. The adjusting and greyscale calls share one path:
 * GetColourCells checks the arguments, prints the caller's own message on failure, and otherwise
 * describes the buffer as a ColourCells, which the caller then walks cell by cell. Both passes
 * write through ClampChannel, so a result outside the byte range saturates instead of wrapping.
 * Discs bypass that path and are built from the array's own line calls. No state is kept between
 * calls.
 */
#include "framework/utilities/colour_ops.h"

#include <cmath>
#include <cstring>

#include "framework/files/image_array.h"
#include "framework/text/text_console.h"

namespace {

// The channels a colour operation touches: the first four bytes of a cell.
int ChannelCount(int bytesPerCell) { return bytesPerCell < 4 ? bytesPerCell : 4; }

// A computed channel value truncated and held within lower..255.
unsigned char ClampChannel(double value, unsigned char lower) {
  // Truncation comes first, so 12.9 gives 12. The negated comparison is true for NaN as well, and
  // the upper test must precede the cast because converting an out-of-range double to unsigned
  // char is undefined.
  double truncated = std::trunc(value);
  if (!(truncated >= lower)) return lower;  // also NaN
  if (truncated > 255) return 255;
  return static_cast<unsigned char>(truncated);
}

// The caller's two failures, in its own words.
struct ColourTexts {
  const char* missingParams;
  const char* noArray;
};

// The cells a colour operation walks: cellSize bytes each up to total, the
// first channels of each touched.
struct ColourCells {
  unsigned char* data = nullptr;
  size_t cellSize = 0, total = 0;
  int channels = 0;
};

// The array's cells; 0 after the caller's message when the array or the
// operation's values are missing, or the array has no pixels.
int GetColourCells(const ColourTexts& texts, CBArray* array, const void* values, ColourCells* out) {
  if (!array || !values) {
    TDPrintLine("%s", texts.missingParams);
    return 0;
  }
  out->data = array->GetBuffer();
  if (!out->data) {
    TDPrintLine("%s", texts.noArray);
    return 0;
  }
  int bytesPerCell = 0;
  array->GetSize(nullptr, nullptr, &bytesPerCell);
  out->cellSize = static_cast<size_t>(bytesPerCell);
  out->total = array->ByteSize();
  out->channels = ChannelCount(bytesPerCell);
  return 1;
}

// The key test compares all cellSize bytes, so keyCell must supply that many, and a cell differing
// only in a byte past the fourth is still changed. In mode 1 a byte of 200 with value 1.5 becomes
// 300 and is held at 255; in another mode 10 with value -20 becomes -10 and ends at the lower
// limit. A limit also lifts bytes the value leaves alone: 10 plus 0 with limit 30 gives 30.
int AdjustColours(const ColourTexts& texts, CBArray* array, int mode, const float* values,
                  const void* keyCell, const unsigned char* lowerLimits) {
  ColourCells cells;
  if (!GetColourCells(texts, array, values, &cells)) return 0;
  for (size_t at = 0; at < cells.total; at += cells.cellSize) {
    unsigned char* cell = cells.data + at;
    if (keyCell && std::memcmp(cell, keyCell, cells.cellSize) == 0) continue;
    for (int i = 0; i < cells.channels; ++i) {
      double value = mode == 1 ? cell[i] * static_cast<double>(values[i])
                               : cell[i] + static_cast<double>(values[i]);
      cell[i] = ClampChannel(value, lowerLimits ? lowerLimits[i] : 0);
    }
  }
  return 1;
}

}  // namespace

int CBADrawCircle(CBArray* array, const void* cell, int halfWidth, int halfHeight) {
  if (!array || !cell) return 0;
  int hw = halfWidth;
  int radius = halfWidth < halfHeight ? halfWidth : halfHeight;
  // A radius of 1 or less draws nothing and still counts as success.
  if (radius <= 1) return 1;
  int extraHeight = halfHeight > halfWidth ? 2 * (halfHeight - halfWidth) : 0;
  int extraWidth = halfWidth >= halfHeight ? 2 * (halfWidth - halfHeight) : 0;
  // Half the length of the run at distance i from the centre, rounded to nearest: radius 5 gives 5
  // at i = 2 and 4 at i = 3. Holding the square at 0 keeps the root defined once i passes the
  // radius.
  auto half = [radius](int i) {
    int square = radius * radius - i * i;
    return static_cast<int>(std::sqrt(static_cast<double>(square > 0 ? square : 0)) + 0.5);
  };
  // Runs that do not lie inside the array are refused by the line calls.
  for (int i = 1;; ++i) {
    int g = half(i);
    array->DrawHLine(cell, hw - g, hw - 1 + extraWidth + g, hw - i);
    array->DrawHLine(cell, hw - g, hw - 1 + extraWidth + g, hw - 1 + extraHeight + i);
    // Horizontal runs stop about where their half length meets their distance from the centre. For
    // radius 5 that is i = 3, which fills rows 2 to 7; the flatter top and bottom are left to the
    // vertical runs below.
    if (g <= i + 1) break;
  }
  // The same curve with rows and columns swapped. These runs reach the top and bottom rows the
  // first loop did not, and overlap it in the middle.
  for (int i = 1;; ++i) {
    int g = half(i);
    array->DrawVLine(cell, hw - i, hw - g, hw - 1 + extraHeight + g);
    array->DrawVLine(cell, hw - 1 + extraWidth + i, hw - g, hw - 1 + extraHeight + g);
    if (g <= i + 1) break;
  }
  // In a tall shape the horizontal runs leave a band between the two round ends. With half sizes 5
  // and 8 they end at row 4 and resume at row 11, so rows 5 to 10 are filled here at full width.
  if (extraHeight > 1)
    for (int row = hw; row < hw + extraHeight; ++row)
      array->DrawHLine(cell, hw - radius, hw + radius - 1, row);
  return 1;
}

int CBADrawCentredCircle(CBArray* array) {
  if (!array) return 0;
  unsigned char white[4] = {255, 255, 255, 0};
  int width = 0, height = 0;
  array->GetSize(&width, &height, nullptr);
  // Halving truncates: an 11 by 11 array passes 5 and 5, so its last row and column stay
  // untouched.
  return CBADrawCircle(array, white, width / 2, height / 2);
}

int CBAAdjustAllColors(CBArray* array, int mode, const float* values, const void* keyCell) {
  static constexpr ColourTexts kTexts = {"ERROR (CBAAdjustAllColors): Missing param(s)",
                                         "ERROR (CBAAdjustAllColors): Could not get array"};
  return AdjustColours(kTexts, array, mode, values, keyCell, nullptr);
}

int CBAAdjustAllColorsEx(CBArray* array, int mode, const float* values, const void* keyCell,
                         const unsigned char* lowerLimits) {
  static constexpr ColourTexts kTexts = {"ERROR (CBAAdjustAllColorsEx): Missing param(s)",
                                         "ERROR (CBAAdjustAllColorsEx): Could not get array"};
  return AdjustColours(kTexts, array, mode, values, keyCell, lowerLimits);
}

int CBASetGreyscale(CBArray* array, const float* weights, unsigned char keyByte) {
  static constexpr ColourTexts kTexts = {"ERROR (CBASetGreyscale): Missing param(s)",
                                         "ERROR (CBASetGreyscale): Could not get array"};
  ColourCells cells;
  if (!GetColourCells(kTexts, array, weights, &cells)) return 0;
  for (size_t at = 0; at < cells.total; at += cells.cellSize) {
    unsigned char* cell = cells.data + at;
    int taking = 0;
    bool allKey = true;
    double sum = 0;
    for (int i = 0; i < cells.channels; ++i) {
      // A negative or NaN weight takes the byte out altogether: it is neither counted, compared
      // with the key nor written. A weight of 0 adds nothing to the sum but is counted and gets
      // the grey.
      if (!(weights[i] >= 0)) continue;
      ++taking;
      sum += weights[i] * static_cast<double>(cell[i]);
      if (cell[i] != keyByte) allKey = false;
    }
    // Also keeps the division below from running with a count of 0.
    if (taking == 0 || allKey) continue;
    // The sum is divided by the number of bytes taking part, not by the sum of weights, so weights
    // averaging 1 keep the brightness. Bytes 10, 20, 40 with weights of 1 give 23.33, plus 0.5,
    // truncated to 23.
    unsigned char grey = ClampChannel(sum / taking + 0.5, 0);
    // Keeps a coloured cell from turning into a key cell: with key byte 0, a grey of 0 becomes 1.
    if (grey == keyByte) grey = static_cast<unsigned char>(keyByte + 1);
    for (int i = 0; i < cells.channels; ++i)
      if (weights[i] >= 0) cell[i] = grey;
  }
  return 1;
}

float* MakeFloatColour(float* out, float red, float green, float blue) {
  if (!out) return nullptr;
  out[0] = blue;
  out[1] = green;
  out[2] = red;
  // When the result serves as adjustment values, this 0 clears the fourth byte in mode 1 and
  // leaves it unchanged in the other modes.
  out[3] = 0;
  return out;
}

unsigned char* MakeRGBCell(unsigned char* out, int red, int green, int blue) {
  if (!out) return nullptr;
  // The casts keep the low 8 bits and do not clamp: 256 is stored as 0 and -1 as 255.
  out[0] = static_cast<unsigned char>(blue);
  out[1] = static_cast<unsigned char>(green);
  out[2] = static_cast<unsigned char>(red);
  out[3] = 0;
  return out;
}

void SplitRGBCell(const unsigned char* cell, int* red, int* green, int* blue) {
  if (!cell) return;
  if (red) *red = cell[2];
  if (green) *green = cell[1];
  if (blue) *blue = cell[0];
}

int CompareGridCell(int x, int y, const void* cellBytes, const void* gridBytes, int gridWidth,
                    int gridHeight, int cellSize) {
  if (!cellBytes || !gridBytes || cellSize <= 0) return 0;
  if (x < 0 || y < 0 || x >= gridWidth || y >= gridHeight) return 0;
  // Cells lie row by row without padding: x 3, y 2 in a grid 10 wide with 4-byte cells is 4 * (3 +
  // 20) = 92. Widening before multiplying avoids int overflow on large grids.
  size_t offset = static_cast<size_t>(cellSize) *
                  (static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(gridWidth));
  return std::memcmp(static_cast<const unsigned char*>(gridBytes) + offset, cellBytes,
                     static_cast<size_t>(cellSize)) == 0;
}
