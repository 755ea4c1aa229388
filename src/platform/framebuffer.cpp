// The retained picture of the main window's client area and the caret over it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/colours.h"
#include "platform/framebuffer.h"

namespace plat {
namespace {

struct FreePixels {
  void operator()(uint32_t* pixels) const { free(pixels); }
};

// A black picture is taken zeroed from the allocator, which leaves its pages
// untouched until something is drawn on them.
std::unique_ptr<uint32_t[], FreePixels> g_pixels;
int g_width = 0, g_height = 0;
// Per row, one run of columns known to hold a single pixel (from >= to:
// none): the paper right of a line of text, which a scroll need not copy
// and blank text cells need not paint again, or a whole row still blank.
// Whatever draws on a run cuts it; painting one colour makes or widens one.
// Painting what a run already holds is nothing to do: the first screens
// paint whole windows of blank text cells over a picture that is still
// blank, which would touch every page of it for no change.
struct Run {
  int from = 0, to = 0;
  uint32_t pixel = 0;
  int Length() const { return to - from; }
};
std::vector<Run> g_runs;

// The longer of what is left of the run either side of columns left to
// right - 1.
Run Cut(const Run& run, int left, int right) {
  if (run.to <= left || run.from >= right) return run;
  Run before = run, after = run;
  before.to = std::min(run.to, left);
  after.from = std::max(run.from, right);
  return before.Length() >= after.Length() ? before : after;
}

// The run after columns left to right - 1 were painted with pixel.
Run Painted(const Run& run, int left, int right, uint32_t pixel) {
  if (run.Length() > 0 && run.pixel == pixel && left <= run.to && right >= run.from)
    return Run{std::min(left, run.from), std::max(right, run.to), pixel};
  const Run kept = Cut(run, left, right);
  return kept.Length() > right - left ? kept : Run{left, right, pixel};
}

// 1 when the row is known to hold only pixel in columns left to right - 1.
int RowHolds(int row, int left, int right, uint32_t pixel) {
  const Run& run = g_runs[row];
  return run.pixel == pixel && run.from <= left && run.to >= right && run.from < run.to;
}

void CutRuns(int left, int top, int right, int bottom) {
  top = std::max(0, top);
  bottom = std::min(bottom, static_cast<int>(g_runs.size()));
  for (int row = top; row < bottom; ++row) {
    Run& run = g_runs[row];
    if (run.from < right && run.to > left) run = Cut(run, left, right);
  }
}

// The one kept area (KeepArea): token 0 when none is held.
struct Keep {
  int token = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
} g_keep;
int g_lastKeepToken = 0;

// Drawing on columns left to right - 1 of rows top to bottom - 1 ends a keep
// it overlaps.
void Touch(int left, int top, int right, int bottom) {
  if (g_keep.token && left < g_keep.right && right > g_keep.left && top < g_keep.bottom && bottom > g_keep.top)
    g_keep.token = 0;
}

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
  const size_t count = static_cast<size_t>(std::max(0, width)) * std::max(0, height);
  std::unique_ptr<uint32_t[], FreePixels> resized;
  if (count > 0) {
    resized.reset(static_cast<uint32_t*>(background == 0 ? calloc(count, sizeof(uint32_t))
                                                         : malloc(count * sizeof(uint32_t))));
    if (!resized) return 0;  // the old picture stays
    if (background != 0) std::fill_n(resized.get(), count, background);
  }
  const int kept = resized && g_pixels ? std::min(height, g_height) : 0;
  const int oldWidth = g_width;
  for (int y = 0; y < kept; ++y)
    std::copy_n(g_pixels.get() + static_cast<size_t>(y) * g_width, std::min(width, g_width),
                resized.get() + static_cast<size_t>(y) * width);
  g_pixels = std::move(resized);
  g_width = width;
  g_height = height;
  g_runs.assign(g_pixels ? static_cast<size_t>(height) : 0, Run{0, width, background});
  // A kept row holds the old picture's columns.
  for (int y = 0; y < kept; ++y) g_runs[y] = Cut(g_runs[y], 0, std::min(width, oldWidth));
  g_keep.token = 0;
  return 1;
}

void FramebufferFree() {
  g_pixels.reset();
  g_width = g_height = 0;
  g_runs.clear();
  g_caret = Caret{};
  g_keep.token = 0;
}

uint32_t* Framebuffer(int* width, int* height) {
  if (width) *width = g_width;
  if (height) *height = g_height;
  // Whoever has the pointer may draw anywhere.
  g_keep.token = 0;
  std::fill(g_runs.begin(), g_runs.end(), Run{});
  return g_pixels.get();
}

void FramebufferSize(int* width, int* height) {
  if (width) *width = g_width;
  if (height) *height = g_height;
}

const uint32_t* FramebufferPixels(int* width, int* height) {
  if (width) *width = g_width;
  if (height) *height = g_height;
  return g_pixels.get();
}

uint32_t* FramebufferRows(int top, int bottom) { return FramebufferArea(0, top, g_width, bottom); }

uint32_t* FramebufferArea(int left, int top, int right, int bottom) {
  Touch(left, top, right, bottom);
  CutRuns(left, top, right, bottom);
  return g_pixels.get();
}

void NoteUniform(int left, int top, int right, int bottom, uint32_t pixel) {
  left = std::max(0, left);
  right = std::min(right, g_width);
  top = std::max(0, top);
  bottom = std::min(bottom, static_cast<int>(g_runs.size()));
  if (left >= right) return;
  for (int row = top; row < bottom; ++row) g_runs[row] = Painted(g_runs[row], left, right, pixel);
}

void UniformSpan(int top, int bottom, uint32_t pixel, int* left, int* right) {
  *left = *right = 0;
  if (top < 0 || top >= bottom || bottom > static_cast<int>(g_runs.size())) return;
  int from = INT_MIN, to = INT_MAX;
  for (int row = top; row < bottom; ++row) {
    const Run& run = g_runs[row];
    if (run.pixel != pixel) return;
    from = std::max(from, run.from);
    to = std::min(to, run.to);
    if (from >= to) return;
  }
  *left = from;
  *right = to;
}

int KeepArea(int x, int y, int width, int height) {
  g_lastKeepToken = g_lastKeepToken == INT_MAX ? 1 : g_lastKeepToken + 1;
  g_keep.token = g_lastKeepToken;
  g_keep.left = std::max(0, x);
  g_keep.top = std::max(0, y);
  g_keep.right = static_cast<int>(std::min<int64_t>(g_width, static_cast<int64_t>(x) + std::max(0, width)));
  g_keep.bottom = static_cast<int>(std::min<int64_t>(g_height, static_cast<int64_t>(y) + std::max(0, height)));
  return g_keep.token;
}

int IsAreaKept(int token) { return token != 0 && token == g_keep.token; }

void FillRect(int x, int y, int width, int height, COLORREF colour) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(g_width, x + width), y1 = std::min(g_height, y + height);
  uint32_t pixel = PixelOf(colour);
  if (x0 >= x1 || y0 >= y1) return;
  Touch(x0, y0, x1, y1);
  uint32_t* pixels = g_pixels.get();
  for (int row = y0; row < y1; ++row) {
    if (RowHolds(row, x0, x1, pixel)) continue;  // already so
    std::fill(pixels + static_cast<size_t>(row) * g_width + x0, pixels + static_cast<size_t>(row) * g_width + x1,
              pixel);
    g_runs[row] = Painted(g_runs[row], x0, x1, pixel);
  }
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
  int64_t dx = std::min(to, from + run);
  std::fill(target + from, target + dx, row[column++]);
  // Whole runs: a doubled picture (the first-person view's usual scale) as
  // pairs of stores the compiler can vectorise, other factors run by run.
  const int64_t whole = (to - dx) / fx;
  uint32_t* out = target + dx;
  const uint32_t* in = row + column;
  if (fx == 2) {
    for (int64_t i = 0; i < whole; ++i) out[2 * i] = out[2 * i + 1] = in[i];
  } else {
    for (int64_t i = 0; i < whole; ++i) std::fill_n(out + i * fx, fx, in[i]);
  }
  dx += whole * fx;
  column += whole;
  if (dx < to) std::fill(target + dx, target + to, row[column]);  // cut at the right
}

}  // namespace

int BlitScaled(const void* pixels, int width, int height, int x, int y, int fx, int fy) {
  if (!pixels || width < 1 || height < 1 || fx < 1 || fy < 1 || !g_pixels) return 0;
  const uint32_t* source = static_cast<const uint32_t*>(pixels);
  int64_t left = std::max(0, x), top = std::max(0, y);
  int64_t right = std::min<int64_t>(g_width, x + static_cast<int64_t>(width) * fx);
  int64_t bottom = std::min<int64_t>(g_height, y + static_cast<int64_t>(height) * fy);
  if (left >= right || top >= bottom) return 1;
  uint32_t* screen = FramebufferArea(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                     static_cast<int>(bottom));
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

namespace {

// Row from's columns left to right - 1 put on row to, leaving out the
// columns both rows are known to hold the same one pixel in; to's run then
// follows what it holds.
void MoveRow(int from, int to, int left, int right) {
  uint32_t* target = g_pixels.get() + static_cast<size_t>(to) * g_width;
  const uint32_t* source = g_pixels.get() + static_cast<size_t>(from) * g_width;
  const Run& known = g_runs[from];
  Run& held = g_runs[to];
  // Text lines on one paper scrolled up: both runs are the paper right of
  // a line, out to the same column past the rectangle. Only the ink moves.
  if (known.pixel == held.pixel && known.to == held.to && known.to >= right && known.from >= left &&
      known.from < right && held.from <= right) {
    const int ink = std::max(known.from, held.from);
    std::memcpy(target + left, source + left, static_cast<size_t>(ink - left) * sizeof(uint32_t));
    held.from = known.from;
    return;
  }
  int sameFrom = right, sameTo = right;
  if (known.pixel == held.pixel) {
    sameFrom = std::max({known.from, held.from, left});
    sameTo = std::min({known.to, held.to, right});
    if (sameFrom >= sameTo) sameFrom = sameTo = right;
  }
  if (sameFrom > left)
    std::memcpy(target + left, source + left, static_cast<size_t>(sameFrom - left) * sizeof(uint32_t));
  if (right > sameTo)
    std::memcpy(target + sameTo, source + sameTo, static_cast<size_t>(right - sameTo) * sizeof(uint32_t));
  // What stays known: from's run inside the rectangle, joined to to's own
  // run outside it where the two meet in the same pixel, or the longer.
  const Run plain{std::max(known.from, left), std::min(known.to, right), known.pixel};
  const Run outside = Cut(held, left, right);
  if (plain.Length() <= 0) {
    held = outside;
  } else if (outside.Length() > 0 && outside.pixel == plain.pixel &&
             (outside.to == plain.from || outside.from == plain.to)) {
    held = Run{std::min(outside.from, plain.from), std::max(outside.to, plain.to), plain.pixel};
  } else {
    held = plain.Length() >= outside.Length() ? plain : outside;
  }
}

}  // namespace

int ScrollRect(int x, int y, int width, int height, int dy) {
  if (x < 0 || y < 0 || width < 1 || height < 1 || x > g_width - width || y > g_height - height) return 0;
  int moved = height - (dy < 0 ? -dy : dy);
  if (moved <= 0) return 1;
  Touch(x, y, x + width, y + height);
  // Rows are moved in the order that never reads a row already written.
  if (dy < 0)
    for (int row = y; row < y + moved; ++row) MoveRow(row - dy, row, x, x + width);
  else
    for (int row = y + height - 1; row >= y + dy; --row) MoveRow(row - dy, row, x, x + width);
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
  if (!path || !g_pixels) return 0;
  std::vector<uint32_t> shown(g_pixels.get(), g_pixels.get() + static_cast<size_t>(g_width) * g_height);
  CaretView caret = CurrentCaret();
  if (caret.visible) {
    for (int y = std::max(0, caret.y); y < std::min(g_height, caret.y + caret.height); ++y)
      for (int x = std::max(0, caret.x); x < std::min(g_width, caret.x + caret.width); ++x)
        shown[static_cast<size_t>(y) * g_width + x] ^= 0x00FFFFFF;
  }
  return WritePng(path, shown.data(), g_width, g_height);
}

}  // namespace plat
