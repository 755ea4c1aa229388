// Shared pieces of the vector-frame and first-person tests: owned frame and
// tile sets, the pixels an image has lit, and the frames drawn as told by
// their DBG traces.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/files/image_array.h"
#include "framework/containers/vpi_list.h"

namespace vector_test {

struct FrameSetFree {
  void operator()(CVPIList* set) const { FreeVFrameSet(set); }
};
struct TileSetFree {
  void operator()(CVPIList* set) const { FreeVTileSet(set); }
};
using FrameSetPtr = std::unique_ptr<CVPIList, FrameSetFree>;
using TileSetPtr = std::unique_ptr<CVPIList, TileSetFree>;

inline VFrame* FrameOf(CVPIList* set, uint16_t id) {
  return set ? static_cast<VFrame*>(set->GetByID(static_cast<int16_t>(id))) : nullptr;
}
inline CVTile* TileOf(CVPIList* set, uint16_t id) {
  return set ? static_cast<CVTile*>(set->GetByID(static_cast<int16_t>(id))) : nullptr;
}

// A black 32-bit image.
inline std::unique_ptr<CBArray> MakeImage(int width, int height) {
  auto image = std::make_unique<CBArray>();
  EXPECT_EQ(image->Create(width, height, 4), 1);
  image->Fill(0);
  return image;
}

using Point = std::pair<int, int>;

// Every pixel that is not black.
inline std::set<Point> LitPixels(const CBArray& image) {
  std::set<Point> lit;
  int width, height;
  image.GetSize(&width, &height, nullptr);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t cell = 0;
      image.GetCell(&cell, x, y);
      if (cell) lit.insert({x, y});
    }
  return lit;
}

// The pixels of the rectangle between the corners, inclusive.
inline std::set<Point> Rect(int x1, int y1, int x2, int y2) {
  std::set<Point> points;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) points.insert({x, y});
  return points;
}

inline std::set<Point> Union(std::set<Point> a, const std::set<Point>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Red, green, blue of a pixel.
inline std::vector<int> Rgb(const CBArray& image, int x, int y) {
  unsigned char cell[4] = {};
  image.GetCell(cell, x, y);
  return {cell[2], cell[1], cell[0]};
}

// VFSET.dat lines of a frame whose DBG trace names it: frame k holds k - 1
// TEST entities, then DBG, so its trace reads "*** DBG: E#k".
inline std::string TracingFrame(uint16_t id) {
  std::string text = "F: " + std::to_string(id) + " " + std::to_string(id) + "\n";
  for (int i = 1; i < id; ++i) text += "TEST\n";
  return text + "DBG\n";
}

// One frame drawn: its ID (from the trace), base position and scale.
struct Drawn {
  int frame, x, y;
  double scale;
  bool operator==(const Drawn&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{frame " << d.frame << " at " << d.x << "," << d.y << " scale " << d.scale << "}";
}

// The DBG traces in printed output, in order.
inline std::vector<Drawn> ParseTraces(const std::string& output) {
  std::vector<Drawn> drawn;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    int frame;
    if (std::sscanf(line.c_str(), "*** DBG: E#%d", &frame) != 1) continue;
    Drawn d{frame, 0, 0, 0.0};
    std::string xLine, skip, yLine;
    std::getline(lines, xLine);
    std::getline(lines, skip);
    std::getline(lines, skip);
    std::getline(lines, yLine);
    std::sscanf(xLine.c_str(), "X: ST %d  SC %lf", &d.x, &d.scale);
    std::sscanf(yLine.c_str(), "Y: ST %d", &d.y);
    drawn.push_back(d);
  }
  return drawn;
}

}  // namespace vector_test
