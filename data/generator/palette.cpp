/*
 * Loads a table from single characters to colours, and looks characters up in it for the tile art.
 * A character may be given only once, and looking up an unknown one returns 0 and leaves the
 * output alone.
 */
#include "generator/palette.h"

#include <vector>

#include "generator/source_text.h"

namespace demo {

int CPalette::Load(const std::string& path, std::string* error) {
  std::vector<SourceStatement> statements;
  if (!ReadSourceStatements(path, &statements, error)) return 0;
  for (const SourceStatement& line : statements) {
    const std::vector<std::string>& words = line.words;
    long rgb[3];
    if (words.size() < 4 || words[0].size() != 1 || !ParseNumber(words[1], 0, 255, &rgb[0]) ||
        !ParseNumber(words[2], 0, 255, &rgb[1]) || !ParseNumber(words[3], 0, 255, &rgb[2])) {
      *error = SourceError(path, line.number, "expected: character red green blue [name]");
      return 0;
    }
    auto index = static_cast<unsigned char>(words[0][0]);
    if (known_[index]) {
      *error = SourceError(path, line.number, "colour '" + words[0] + "' given twice");
      return 0;
    }
    // Black is stored as four zero bytes, the same as an unused entry, so only this flag tells
    // them apart.
    known_[index] = 1;
    // The source gives red first, but a pixel holds blue first: "200 100 50" becomes {50, 100,
    // 200, 0}.
    colours_[index] = {static_cast<uint8_t>(rgb[2]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[0]), 0};
  }
  return 1;
}

int CPalette::Find(char c, Pixel* pixel) const {
  auto index = static_cast<unsigned char>(c);
  if (!known_[index]) return 0;
  *pixel = colours_[index];
  return 1;
}

}  // namespace demo
