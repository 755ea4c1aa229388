// Fonts and the text they draw on the framebuffer.
#pragma once

#include "platform/colours.h"

namespace plat {

using FontId = int;  // 0 = none
struct FontMetrics {
  int height = 0;        // cell height
  int maxCharWidth = 0;  // widest character
  int aveCharWidth = 0;
  int blankWidth = 0;  // width of ' '
  int fixedPitch = 0;
};
// Face names resolve through fontconfig ("Courier New" finds a metric-
// compatible monospace face, "Fixedsys" a bitmap-like one with 8 x 15 cells).
// Height in pixels (the cell height); weight 0 or 400 normal, 700 bold.
FontId CreateFont(const char* face, int height, int weight);
// The stock fonts: 16 SYSTEM_FIXED_FONT, 11 ANSI_FIXED_FONT, others as 16.
FontId GetStockFont(int stockNumber);
void DeleteFont(FontId font);
int GetFontMetrics(FontId font, FontMetrics* out);
// Single-byte (CP1252) text in character cells of the font's widest
// character, opaque, one call per run of characters. 1 / 0.
int DrawText(FontId font, int x, int y, const char* text, int count, COLORREF textColour,
             COLORREF backColour);

}  // namespace plat
