// Tile art: frames drawn as text, one palette character per pixel.
//
//   frame <id>
//   <kFrameSize rows of kFrameSize characters>
//
// Comment and blank lines may stand between frames, not inside one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/palette.h"

namespace demo {

inline constexpr int kFrameSize = 32;   // the overhead frame set's cells
inline constexpr int kViewMapSize = 6;  // the view map's cells: 64 of them fit the map area

struct CFrameArt {
  uint16_t id = 0;
  std::vector<uint8_t> pixels;  // kFrameSize x kFrameSize pixels, row by row, 4 bytes each
};

// Appends the file's frames. 1 / 0 with the reason in *error.
int ReadTileArt(const std::string& path, const CPalette& palette, std::vector<CFrameArt>* frames,
                std::string* error);
// The frame reduced to size x size pixels, each the mean of the block it covers.
std::vector<uint8_t> ShrinkFrame(const std::vector<uint8_t>& pixels, int from, int to);
// Writes size x size pixels (top row first) as an image-array file, whose
// pictures lie bottom row first. 1 / 0 with the reason in *error.
int SaveFrame(const std::vector<uint8_t>& pixels, int size, const std::string& path, std::string* error);

}  // namespace demo
