// Colours as the engine and its data files store them: GDI's COLORREF.
#pragma once

#include <cstdint>

// Colours as GDI's COLORREF: 0x00BBGGRR.
using COLORREF = uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
