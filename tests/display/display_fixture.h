// A headless window with a small tile set, frame set and map bound to an
// overhead display, for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/maps/tile.h"
#include "display/display_test_support.h"
#include "framework/containers/array_set.h"
#include "platform/colours.h"
#include "platform/framebuffer.h"
#include "support/headless_fixture.h"

// Lets a test compare pixels read back from the headless window with pixels of the frames that
// were drawn. Bind builds the frames and tiles, takes over the map and gives the display raw
// pointers to them, so it must run before FrameOf. WindowPixel and FramePixel both turn blue,
// green, red bytes into an Rgb, so their results compare directly.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

inline Rgb WindowPixel(int x, int y) {
  int width = 0, height = 0;
  const uint32_t* pixels = plat::Framebuffer(&width, &height);
  // No real pixel equals -1, since bytes run from 0 to 255, so a read outside the window cannot
  // match an expected colour.
  if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels + y * width + x);
  return {bytes[2], bytes[1], bytes[0]};
}

// Does no bounds check. With width 8, pixel (3, 2) starts at byte 4 * (3 + 2 * 8) = 76.
inline Rgb FramePixel(const unsigned char* frame, int width, int x, int y) {
  const unsigned char* p = frame + 4 * (x + y * width);
  return {p[2], p[1], p[0]};
}

// Returns a copy, so later drawing does not change it.
inline std::vector<uint32_t> WindowCopy() {
  int width = 0, height = 0;
  const uint32_t* pixels = plat::Framebuffer(&width, &height);
  return std::vector<uint32_t>(pixels, pixels + width * height);
}

inline void ClearWindow() {
  int width = 0, height = 0;
  plat::Framebuffer(&width, &height);
  plat::FillRect(0, 0, width, height, RGB(0, 0, 0));
}

class DisplayTest : public HeadlessTest {
 protected:
  // Frame f has the colour (f, 2f, 3f); tile t shows frame t.
  void Bind(int frameSize, int columns, int rows, std::unique_ptr<CGMap> map, int scale = 1) {
    frames_ = display_test::MakeFrames(frameSize, frameSize,
                                       {{1, 1, 2, 3}, {2, 2, 4, 6}, {3, 3, 6, 9}, {4, 4, 8, 12}, {5, 5, 10, 15},
                                        {6, 6, 12, 18}, {7, 7, 14, 21}, {8, 8, 16, 24}, {9, 9, 18, 27}});
    tiles_ = display_test::MakeTiles({{1, {1}}, {2, {2}}, {3, {3}}, {4, {4}}, {5, {5}}, {6, {6}}, {7, {7}},
                                      {8, {8}}, {9, {9}}});
    map_ = std::move(map);
    // A failed ASSERT leaves only Bind; the calling test runs on unless it checks for fatal
    // failures.
    ASSERT_EQ(display_.SetArea(0, 0, columns, rows, scale), 1);
    ASSERT_EQ(display_.SetTileSet(tiles_.get(), frames_.get()), 1);
    // A null map leaves the display with tiles but no SetMap call.
    if (map_) {
      ASSERT_EQ(display_.SetMap(map_.get()), 1);
    }
  }

  const unsigned char* FrameOf(int id) const {
    return static_cast<const unsigned char*>(frames_->Get(static_cast<int16_t>(id)));
  }

  // The screen tile map as rows of numbers.
  std::vector<std::vector<int>> ScreenTiles() const {
    int columns, rows;
    display_.GetSize(&columns, &rows);
    std::vector<std::vector<int>> grid(rows, std::vector<int>(columns));
    // The grid is indexed row first, while GetScreenTile takes the column first.
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < columns; ++col) grid[row][col] = display_.GetScreenTile(col, row);
    return grid;
  }

  std::unique_ptr<CBArraySet> frames_;
  std::unique_ptr<CTileSet> tiles_;
  std::unique_ptr<CGMap> map_;
  // Declared last so that it is destroyed first, while the map, tiles and frames it was given
  // still exist.
  CMDisplay display_;
};
