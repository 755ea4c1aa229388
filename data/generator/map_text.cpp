/*
 * Reads character-grid maps and saves them as cells of 16-bit tile IDs. The legend is loaded first
 * and then serves every map: ReadMapText looks up each character of the grid in it, and
 * SaveMapCells writes the resulting IDs as byte pairs. Legend lines go through the statement
 * reader, but a map is read as raw lines, because its rows must keep their exact characters and
 * positions.
 */
#include "generator/map_text.h"

#include "framework/files/image_array.h"
#include "generator/source_text.h"

namespace demo {

int CMapLegend::Load(const std::string& path, std::string* error) {
  std::vector<SourceStatement> statements;
  if (!ReadSourceStatements(path, &statements, error)) return 0;
  for (const SourceStatement& line : statements) {
    const std::vector<std::string>& words = line.words;
    long tile = 0;
    // Words after the second are free text and are ignored. A character that takes several bytes,
    // as non-ASCII ones do in UTF-8, fails the size check.
    if (words.size() < 2 || words[0].size() != 1 || !ParseNumber(words[1], 0, 65535, &tile)) {
      *error = SourceError(path, line.number, "expected: character tile [name]");
      return 0;
    }
    // Without the cast a byte above 127 could be a negative char and index outside the 256
    // entries.
    auto index = static_cast<unsigned char>(words[0][0]);
    if (known_[index]) {
      *error = SourceError(path, line.number, "character '" + words[0] + "' given twice");
      return 0;
    }
    // A separate flag is needed because 0 is a valid tile ID and cannot mark a missing entry.
    known_[index] = 1;
    tiles_[index] = static_cast<uint16_t>(tile);
  }
  return 1;
}

int CMapLegend::Find(char c, uint16_t* tile) const {
  auto index = static_cast<unsigned char>(c);
  if (!known_[index]) return 0;
  *tile = tiles_[index];
  return 1;
}

int ReadMapText(const std::string& path, const CMapLegend& legend, CMapText* map, std::string* error) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, &lines)) {
    *error = "cannot read " + path;
    return 0;
  }
  // Comments and blank lines are skipped only up to the size line. Below it every line counts as a
  // row, so a blank one there fails the width check.
  size_t i = 0;
  while (i < lines.size() && IsCommentOrBlank(lines[i].text)) ++i;
  std::vector<std::string> words = i < lines.size() ? SplitWords(lines[i].text) : std::vector<std::string>{};
  long width = 0, height = 0;
  // The limits keep width * height at 1048576 or less, which fits even a 32-bit long.
  if (words.size() != 3 || words[0] != "size" || !ParseNumber(words[1], 1, 1024, &width) ||
      !ParseNumber(words[2], 1, 1024, &height)) {
    *error = SourceError(path, i < lines.size() ? lines[i].number : 0, "expected: size <width> <height>");
    return 0;
  }
  map->width = static_cast<int>(width);
  map->height = static_cast<int>(height);
  map->cells.assign(static_cast<size_t>(width * height), 0);
  for (int y = 0; y < map->height; ++y) {
    // With the size line at index 3, row 0 is at index 4 and row 5 at index 9.
    size_t index = i + 1 + static_cast<size_t>(y);
    if (index >= lines.size()) {
      *error = SourceError(path, lines.back().number, "the map ends after " + std::to_string(y) + " rows");
      return 0;
    }
    const SourceLine& line = lines[index];
    if (static_cast<long>(line.text.size()) != width) {
      *error = SourceError(path, line.number, "a row needs " + std::to_string(width) + " characters");
      return 0;
    }
    for (int x = 0; x < map->width; ++x)
      if (!legend.Find(line.text[x], &map->cells[static_cast<size_t>(y * width + x)])) {
        *error = SourceError(path, line.number, std::string("no tile for '") + line.text[x] + "'");
        return 0;
      }
  }
  // Only comments and blank lines may follow the grid, so a height given too small is reported
  // instead of cutting the map short.
  for (size_t rest = i + 1 + static_cast<size_t>(height); rest < lines.size(); ++rest)
    if (!IsCommentOrBlank(lines[rest].text)) {
      *error = SourceError(path, lines[rest].number, "more rows than the size gives");
      return 0;
    }
  return 1;
}

int SaveMapCells(const CMapText& map, const std::string& path, std::string* error) {
  CBArray cells;
  if (!cells.Create(map.width, map.height, 2)) {
    *error = "cannot make the cells of " + path;
    return 0;
  }
  // Tile IDs are stored little-endian, as the map loader reads them.
  unsigned char* bytes = cells.GetBuffer();
  for (size_t i = 0; i < map.cells.size(); ++i) {
    // ID 0x0102 is stored as 02 01. Splitting it by mask and shift gives this order on any
    // machine.
    bytes[2 * i] = static_cast<unsigned char>(map.cells[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(map.cells[i] >> 8);
  }
  if (!cells.Save(path.c_str())) {
    *error = "cannot write " + path;
    return 0;
  }
  return 1;
}

}  // namespace demo
