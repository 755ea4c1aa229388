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

int BlitScaled(const void* pixels, int width, int height, int x, int y, int fx, int fy) {
  if (!pixels || width < 1 || height < 1 || fx < 1 || fy < 1 || g_pixels.empty()) return 0;
  const uint32_t* source = static_cast<const uint32_t*>(pixels);
  int64_t right = std::min<int64_t>(g_width, x + static_cast<int64_t>(width) * fx);
  int64_t bottom = std::min<int64_t>(g_height, y + static_cast<int64_t>(height) * fy);
  for (int64_t dy = std::max(0, y); dy < bottom; ++dy) {
    // The picture is stored bottom-up: its last row is the top one on screen.
    int64_t sourceRow = height - 1 - (dy - y) / fy;
    const uint32_t* row = source + sourceRow * width;
    uint32_t* target = g_pixels.data() + dy * g_width;
    for (int64_t dx = std::max(0, x); dx < right; ++dx) target[dx] = row[(dx - x) / fx];
  }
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
