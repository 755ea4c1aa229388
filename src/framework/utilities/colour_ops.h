// Operations on whole pictures (CBArrays of 4-byte cells: blue, green, red,
// spare) and the small helpers that build and split colour cells. Colours
// given as red, green, blue are stored in cell order.
#pragma once

#include <cstddef>

class CBArray;

// A filled disc (or, with halfHeight > halfWidth, a stadium) in the box of
// 2 * halfWidth by 2 * halfHeight cells at the array's top-left corner. 1.
int CBADrawCircle(CBArray* array, const void* cell, int halfWidth, int halfHeight);
// The largest white disc of the array's size. 1.
int CBADrawCentredCircle(CBArray* array);

// Every cell (or every cell that differs from the key cell) has byte i
// multiplied by values[i] (mode 1) or increased by it (other modes),
// truncated and clamped to 0..255; the first four bytes of a cell take part.
// Missing parameters print an error. 1 / 0.
int CBAAdjustAllColors(CBArray* array, int mode, const float* values, const void* keyCell);
// The same with per-byte lower limits (null: all 0).
int CBAAdjustAllColorsEx(CBArray* array, int mode, const float* values, const void* keyCell,
                         const unsigned char* lowerLimits);
// The bytes whose weight is 0 or more get their rounded weighted mean (plus
// one when that equals the key byte); cells whose weighted bytes all equal
// the key byte stay. 1 / 0.
int CBASetGreyscale(CBArray* array, const float* weights, unsigned char keyByte);

// out[0..3] = blue, green, red, 0. Returns out.
float* MakeFloatColour(float* out, float red, float green, float blue);
unsigned char* MakeRGBCell(unsigned char* out, int red, int green, int blue);
void SplitRGBCell(const unsigned char* cell, int* red, int* green, int* blue);

// 1 when the cell at (x, y) of a raw grid equals the given bytes; 0 for null
// pointers or a position outside the grid.
int CompareGridCell(int x, int y, const void* cellBytes, const void* gridBytes, int gridWidth,
                    int gridHeight, int cellSize);
