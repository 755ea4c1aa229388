// Maps as text: a grid of characters, each standing for a tile ID by the
// legend shared by all maps.
//
// Legend lines: "<char> <tile ID> [name...]".
// Map file: comment lines, then "size <width> <height>" and, directly below
// it, height rows of width characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class CMapLegend {
 public:
  int Load(const std::string& path, std::string* error);  // 1 / 0
  int Find(char c, uint16_t* tile) const;                 // 1 when the character has a tile

 private:
  std::array<uint16_t, 256> tiles_{};
  std::array<uint8_t, 256> known_{};
};

struct CMapText {
  int width = 0, height = 0;
  std::vector<uint16_t> cells;  // row by row
};

int ReadMapText(const std::string& path, const CMapLegend& legend, CMapText* map, std::string* error);
// The cells as an image-array file of 2-byte cells. 1 / 0.
int SaveMapCells(const CMapText& map, const std::string& path, std::string* error);

}  // namespace demo
