// The retained picture of the main window's client area and the caret over it.
#include <algorithm>
#include <new>
#include <vector>

#include "platform/backend.h"

namespace plat {
namespace {

std::vector<uint32_t> g_pixels;
int g_width = 0, g_height = 0;

struct Caret {
  int exists = 0;
  int hideCount = 1;
  int x = 0, y = 0, width = 0, height = 0;
} g_caret;

uint32_t PixelOf(COLORREF colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

}  // namespace

int FramebufferReset(int width, int height, uint32_t background) {
  std::vector<uint32_t> resized;
  try {
    resized.assign(static_cast<size_t>(width) * height, background);
  } catch (const std::bad_alloc&) {
    return 0;  // the old picture stays
  }
  for (int y = 0; y < std::min(height, g_height); ++y)
    std::copy_n(g_pixels.begin() + static_cast<size_t>(y) * g_width, std::min(width, g_width),
                resized.begin() + static_cast<size_t>(y) * width);
  g_pixels.swap(resized);
  g_width = width;
  g_height = height;
  return 1;
}

void FramebufferFree() {
  g_pixels.clear();
  g_pixels.shrink_to_fit();
  g_width = g_height = 0;
  g_caret = Caret{};
}

uint32_t* Framebuffer(int* width, int* height) {
  if (width) *width = g_width;
  if (height) *height = g_height;
  return g_pixels.empty() ? nullptr : g_pixels.data();
}

void FillRect(int x, int y, int width, int height, COLORREF colour) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(g_width, x + width), y1 = std::min(g_height, y + height);
  uint32_t pixel = PixelOf(colour);
  for (int row = y0; row < y1; ++row)
    std::fill(g_pixels.begin() + static_cast<size_t>(row) * g_width + x0,
              g_pixels.begin() + static_cast<size_t>(row) * g_width + x1, pixel);
}

namespace {

// One screen row of a source row at factor fx, from screen column `from` up to
// `to` (the picture starts at x). Whole runs of fx copies, no division per pixel.
void ScaleRow(const uint32_t* row, int64_t x, int64_t from, int64_t to, int fx, uint32_t* target) {
  if (fx == 1) {
    std::copy(row + (from - x), row + (to - x), target + from);
    return;
  }
  int64_t column = (from - x) / fx;
  int64_t run = fx - (from - x) % fx;  // copies left of the first source pixel
  for (int64_t dx = from; dx < to; ++column) {
    int64_t end = std::min(to, dx + run);
    std::fill(target + dx, target + end, row[column]);
    dx = end;
    run = fx;
  }
}

}  // namespace

int BlitScaled(const void* pixels, int width, int height, int x, int y, int fx, int fy) {
  if (!pixels || width < 1 || height < 1 || fx < 1 || fy < 1 || g_pixels.empty()) return 0;
  const uint32_t* source = static_cast<const uint32_t*>(pixels);
  int64_t left = std::max(0, x), top = std::max(0, y);
  int64_t right = std::min<int64_t>(g_width, x + static_cast<int64_t>(width) * fx);
  int64_t bottom = std::min<int64_t>(g_height, y + static_cast<int64_t>(height) * fy);
  if (left >= right || top >= bottom) return 1;
  uint32_t* screen = g_pixels.data();
  const size_t span = static_cast<size_t>(right - left);
  if (fx == 1 && fy == 1) {
    // Row for row: the top screen row shows the picture's last row.
    const int64_t firstRow = height - 1 - (top - y), column = left - x;
    for (int64_t dy = top; dy < bottom; ++dy)
      std::copy_n(source + (firstRow - (dy - top)) * width + column, span, screen + dy * g_width + left);
    return 1;
  }
  // Each source row is scaled once; its other fy - 1 screen rows are copies.
  // The picture is stored bottom-up: its last row is the top one on screen.
  int64_t band = (top - y) / fy;
  for (int64_t dy = top, bandEnd = y + (band + 1) * fy; dy < bottom; bandEnd += fy, ++band) {
    uint32_t* first = screen + dy * g_width;
    ScaleRow(source + (height - 1 - band) * static_cast<int64_t>(width), x, left, right, fx, first);
    for (int64_t copy = dy + 1; copy < std::min(bottom, bandEnd); ++copy)
      std::copy_n(first + left, span, screen + copy * g_width + left);
    dy = std::min(bottom, bandEnd);
  }
  return 1;
}

int ScrollRect(int x, int y, int width, int height, int dy) {
  if (x < 0 || y < 0 || width < 1 || height < 1 || x > g_width - width || y > g_height - height) return 0;
  int moved = height - (dy < 0 ? -dy : dy);
  if (moved <= 0) return 1;
  uint32_t* screen = g_pixels.data();
  auto line = [&](int row) { return screen + static_cast<size_t>(row) * g_width + x; };
  // Rows are copied in the order that never reads a row already written.
  if (dy < 0)
    for (int row = y; row < y + moved; ++row) std::copy_n(line(row - dy), width, line(row));
  else
    for (int row = y + height - 1; row >= y + dy; --row) std::copy_n(line(row - dy), width, line(row));
  return 1;
}

int CreateCaret(int width, int height) {
  g_caret = Caret{};
  g_caret.exists = 1;
  g_caret.width = width;
  g_caret.height = height;
  return 1;
}

int DestroyCaret() {
  if (!g_caret.exists) return 0;
  g_caret = Caret{};
  return 1;
}

int ShowCaret() {
  if (!g_caret.exists) return 0;
  if (g_caret.hideCount > 0) --g_caret.hideCount;
  return 1;
}

int HideCaret() {
  if (!g_caret.exists) return 0;
  ++g_caret.hideCount;
  return 1;
}

int SetCaretPos(int x, int y) {
  if (!g_caret.exists) return 0;
  g_caret.x = x;
  g_caret.y = y;
  return 1;
}

CaretView CurrentCaret() {
  CaretView view;
  view.visible = g_caret.exists && g_caret.hideCount == 0;
  view.x = g_caret.x;
  view.y = g_caret.y;
  view.width = g_caret.width;
  view.height = g_caret.height;
  return view;
}

int SaveScreenshot(const char* path) {
  if (!path || g_pixels.empty()) return 0;
  std::vector<uint32_t> shown = g_pixels;
  CaretView caret = CurrentCaret();
  if (caret.visible) {
    for (int y = std::max(0, caret.y); y < std::min(g_height, caret.y + caret.height); ++y)
      for (int x = std::max(0, caret.x); x < std::min(g_width, caret.x + caret.width); ++x)
        shown[static_cast<size_t>(y) * g_width + x] ^= 0x00FFFFFF;
  }
  return WritePng(path, shown.data(), g_width, g_height);
}

}  // namespace plat
