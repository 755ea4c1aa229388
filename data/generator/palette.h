// The palette of the tile art: one character per colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace demo {

// A pixel as the frames hold it: blue, green, red, spare (0).
using Pixel = std::array<uint8_t, 4>;

class CPalette {
 public:
  // Lines "<char> <red> <green> <blue> [name...]"; '#' starts a comment line
  // and is no colour. 1 / 0 with the reason in *error.
  int Load(const std::string& path, std::string* error);
  // 1 when the character has a colour.
  int Find(char c, Pixel* pixel) const;

 private:
  std::array<Pixel, 256> colours_{};
  std::array<uint8_t, 256> known_{};
};

}  // namespace demo
