// CBArray storage, cells, drawing and the mirror transforms. The image-array
// file is read and written in image_array_file.cpp.
#include "framework/files/image_array.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "framework/text/text_console.h"

namespace {

// x + y * width cells of the given size, without overflow. 1 / 0.
int CellBytes(int width, int height, int bytesPerCell, size_t* out) {
  // A size of zero or less is refused, and *out is written only on success: 640 by 480 cells of 4
  // bytes give 1228800.
  if (width <= 0 || height <= 0 || bytesPerCell <= 0) return 0;
  size_t cells = 0, bytes = 0;
  // The factors are widened before they are multiplied; 65536 by 65536 cells would already
  // overflow an int.
  if (__builtin_mul_overflow(static_cast<size_t>(width), static_cast<size_t>(height), &cells)) return 0;
  if (__builtin_mul_overflow(cells, static_cast<size_t>(bytesPerCell), &bytes)) return 0;
  *out = bytes;
  return 1;
}

// base + trunc(factor * index), or a value far outside any array when the
// product does not fit (or is not a number).
long long ScaledPosition(int base, float factor, int index) {
  // Truncation goes toward zero: base 10, factor 1.5 and index 3 give 4.5, so 14; with factor -1.5
  // the result is 6.
  double offset = std::trunc(static_cast<double>(factor) * index);
  // Written as a negated range test so that a NaN, which fails every comparison, lands here too
  // and gets the negative value. Converting such a product to an integer would be undefined.
  if (!(offset > -1e12 && offset < 1e12)) return offset > 0 ? (1LL << 40) : -(1LL << 40);
  return base + static_cast<long long>(offset);
}

// count cells of one 32-bit value from at: the C library's wide fill writes
// them with the widest stores the processor has (wchar_t is 32 bits here).
void FillCells(uint32_t* at, size_t count, uint32_t value) {
  // Stops the build where wchar_t has another width, since wmemset would then step through the
  // cells wrongly.
  static_assert(sizeof(wchar_t) == sizeof(uint32_t), "a wide character is one 32-bit cell");
  std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(value), count);
}

}  // namespace

CBArray::~CBArray() { Free(); }

// The other array is left without block, size or ownership, so its destructor frees nothing.
CBArray::CBArray(CBArray&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      bytesPerCell_(std::exchange(other.bytesPerCell_, 0)),
      owned_(std::exchange(other.owned_, false)) {}

CBArray& CBArray::operator=(CBArray&& other) noexcept {
  // Without this test a self-assignment would free the block and then take over the emptied
  // fields.
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    bytesPerCell_ = std::exchange(other.bytesPerCell_, 0);
    owned_ = std::exchange(other.owned_, false);
  }
  return *this;
}

// ---- Storage ------------------------------------------------------------------

int CBArray::SetSize(int width, int height, int bytesPerCell) {
  size_t bytes;
  // Checked before anything is stored, so a refused size leaves the old one in place.
  if (!CellBytes(width, height, bytesPerCell, &bytes)) return 0;
  // A held block keeps the size it was made for.
  if (data_ && (width != width_ || height != height_ || bytesPerCell != bytesPerCell_)) return 0;
  // Only the size is noted here; the block comes from Alloc, Attach, CopyFromBytes or CopyFrom.
  width_ = width;
  height_ = height;
  bytesPerCell_ = bytesPerCell;
  return 1;
}

int CBArray::Create(int width, int height, int bytesPerCell) {
  // An array that holds a block must be freed or detached before it can be created again.
  if (data_) return 0;
  return SetSize(width, height, bytesPerCell) && Alloc();
}

int CBArray::Alloc() {
  size_t bytes;
  // Works from the stored size, so SetSize has to come first. The new cells hold no defined values
  // until something fills them.
  if (data_ || !CellBytes(width_, height_, bytesPerCell_, &bytes)) return 0;
  data_ = static_cast<unsigned char*>(std::malloc(bytes));
  if (!data_) return 0;
  owned_ = true;
  return 1;
}

int CBArray::Attach(void* block) {
  if (data_ || !block) return 0;
  // The block stays the caller's: it must hold ByteSize() bytes for the size that was set, outlive
  // its use here and, for 4-byte cells, be aligned for 32-bit words, because PutBlock and
  // FillColumns write it that way.
  data_ = static_cast<unsigned char*>(block);
  owned_ = false;
  return 1;
}

void CBArray::Detach() {
  // Nothing is freed here. Whoever detaches an owned block must have fetched it with GetData and
  // has to free() it. The cell size is kept, while width and height must be set anew.
  data_ = nullptr;
  owned_ = false;
  width_ = 0;
  height_ = 0;
}

void CBArray::Free() {
  // An attached block is only forgotten; Detach clears the fields in both cases, so a second Free
  // does nothing.
  if (owned_) std::free(data_);
  Detach();
}

int CBArray::CopyFromBytes(const void* bytes) {
  if (!bytes) return 0;
  // Without a block one is made at the stored size. The source must hold ByteSize() bytes and must
  // not overlap the block.
  if (!data_ && !Alloc()) return 0;
  std::memcpy(data_, bytes, ByteSize());
  return 1;
}

int CBArray::CopyFrom(const CBArray& other) {
  // Copies only into an array without a block, so existing cells are never overwritten by this
  // call.
  if (data_ || !other.data_ || &other == this) return 0;
  if (!SetSize(other.width_, other.height_, other.bytesPerCell_) || !Alloc()) return 0;
  std::memcpy(data_, other.data_, ByteSize());
  return 1;
}

void CBArray::GetSize(int* width, int* height, int* bytesPerCell) const {
  if (width) *width = width_;
  if (height) *height = height_;
  if (bytesPerCell) *bytesPerCell = bytesPerCell_;
}

int CBArray::GetData(unsigned char** out) const {
  // Lends the pointer, which is null without a block, and gives 1 in that case too: callers must
  // test the pointer. Free or a move makes it stale.
  if (out) *out = data_;
  return 1;
}

size_t CBArray::ByteSize() const {
  size_t bytes = 0;
  // An unset size counts as 0 bytes, which makes the loops and fills built on it do nothing.
  return CellBytes(width_, height_, bytesPerCell_, &bytes) ? bytes : 0;
}

// ---- Cells --------------------------------------------------------------------------

unsigned char* CBArray::CellAt(int x, int y) const {
  // Rows follow each other without padding: with width 10 and 4-byte cells, (3, 2) lies at byte 4
  // * (3 + 20) = 92. Nothing is checked, and a negative coordinate would wrap to a huge offset, so
  // callers test or clip first.
  return data_ + static_cast<size_t>(bytesPerCell_) *
                     (static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_));
}

void CBArray::PutCell(const void* cell, int x, int y) {
  // Pictures are 4 bytes a cell: a fixed-size copy is one store.
  if (bytesPerCell_ == 4)
    std::memcpy(CellAt(x, y), cell, 4);
  else
    std::memcpy(CellAt(x, y), cell, static_cast<size_t>(bytesPerCell_));
}

void CBArray::PutClipped(const void* cell, int x, int y) {
  // For walked lines whose offset may push cells off the array; those cells are dropped one by
  // one.
  if (InRange(x, y)) PutCell(cell, x, y);
}

int CBArray::IsCell(int x, int y, const void* cell) const {
  if (bytesPerCell_ == 4) return std::memcmp(CellAt(x, y), cell, 4) == 0;
  return std::memcmp(CellAt(x, y), cell, static_cast<size_t>(bytesPerCell_)) == 0;
}

void CBArray::PutBlock(const void* cell, int x, int y, int w, int h) {
  // Clips the block to the array, with right and bottom exclusive: in an array 10 wide, x = -2 and
  // w = 5 leave columns 0 to 2. The sums are 64-bit because x + w may not fit an int.
  int left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
  long long right = static_cast<long long>(x) + w, bottom = static_cast<long long>(y) + h;
  if (right > width_) right = width_;
  if (bottom > height_) bottom = height_;
  // A block wholly beside the array has left >= right and takes the plain loop below, which then
  // writes nothing.
  if (bytesPerCell_ == 4 && left < right) {
    uint32_t value;
    // Copied bytewise because the caller's cell need not be aligned for a word.
    std::memcpy(&value, cell, 4);
    // The block comes from malloc, so its cells may be written as words.
    uint32_t* first = reinterpret_cast<uint32_t*>(CellAt(left, top));
    const long long count = right - left;
    for (long long row = 0; row < bottom - top; ++row) {
      uint32_t* at = first + row * width_;
      if (count == 1)
        *at = value;  // an upright line
      else
        FillCells(at, static_cast<size_t>(count), value);
    }
    return;
  }
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) PutCell(cell, column, row);
}

int CBArray::Fill(unsigned char byte) {
  if (!data_) return 0;
  // Sets bytes, not cells: with 4-byte cells each of the four bytes gets the same value.
  std::memset(data_, byte, ByteSize());
  return 1;
}

int CBArray::FillPattern(const void* pattern, int length) {
  if (!data_ || !pattern || length <= 0) return 0;
  const auto* bytes = static_cast<const unsigned char*>(pattern);
  // The pattern repeats over the block as a run of bytes, regardless of cells and row ends, and
  // the last piece is cut: 10 bytes filled from a pattern of 4 take 4, 4 and 2.
  size_t total = ByteSize(), step = static_cast<size_t>(length);
  for (size_t at = 0; at < total; at += step)
    std::memcpy(data_ + at, bytes, total - at < step ? total - at : step);
  return 1;
}

int CBArray::SetCell(const void* cell, int x, int y) {
  // Unlike PutCell, which trusts its coordinates, this refuses a cell off the array with 0.
  if (!data_ || !cell || !InRange(x, y)) return 0;
  PutCell(cell, x, y);
  return 1;
}

int CBArray::GetCell(void* cell, int x, int y) const {
  if (!data_ || !cell || !InRange(x, y)) return 0;
  std::memcpy(cell, CellAt(x, y), static_cast<size_t>(bytesPerCell_));
  return 1;
}

int CBArray::ReplaceCell(const void* oldCell, const void* newCell) {
  if (!oldCell || !newCell) return 0;
  if (!data_) return 1;  // no cells to change
  // A cell is replaced only when all its bytes match oldCell; both cells must supply bytesPerCell_
  // bytes.
  size_t size = static_cast<size_t>(bytesPerCell_), total = ByteSize();
  for (size_t at = 0; at < total; at += size)
    if (std::memcmp(data_ + at, oldCell, size) == 0) std::memcpy(data_ + at, newCell, size);
  return 1;
}

int CBArray::CopyOpaque(const void* bytes, const void* keyCell) {
  if (!bytes || !keyCell) return 0;
  if (!data_) return 1;  // no cells to change
  // The source is read as an image of the same size and cell size, so it must hold ByteSize()
  // bytes. Where it shows keyCell, the present cell stays.
  const auto* source = static_cast<const unsigned char*>(bytes);
  size_t size = static_cast<size_t>(bytesPerCell_), total = ByteSize();
  for (size_t at = 0; at < total; at += size)
    if (std::memcmp(source + at, keyCell, size) != 0) std::memcpy(data_ + at, source + at, size);
  return 1;
}

// ---- Lines --------------------------------------------------------------------------

// Steps along the longer axis (rows when the vertical distance is greater),
// from the upper or left end, accumulating the minor coordinate in floating
// point; visit(x, y) gets every cell, which may lie off the array only when
// an offset shifts it.
template <typename Visit>
int CBArray::WalkLine(int x1, int y1, int x2, int y2, int truncate, float factor, Visit visit) {
  // Both ends must lie inside: a line that leaves the array is refused whole, not clipped.
  if (!data_ || !InRange(x1, y1) || !InRange(x2, y2)) return 0;
  bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  // From here on x1 and x2 run along the longer axis; visit gets the coordinates swapped back.
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  // Always walking upward along the major axis makes a line cover the same cells whichever end is
  // named first.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Equal major ends mean that both points are one cell, and this avoids the division by zero.
  float slope = x2 == x1 ? 0.0f : static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
  float minor = static_cast<float>(y1) + factor * slope;
  for (int major = x1; major <= x2; ++major, minor += slope) {
    // From (0, 0) to (4, 2) the slope is 0.5 and minor runs 0, 0.5, 1, 1.5, 2. Rounded, the rows
    // are 0, 1, 1, 2, 2; with truncate 1 they are 0, 0, 1, 1, 2.
    float position = truncate == 1 ? minor : minor + 0.5f;
    // The conversion to int below needs a value in range; a NaN fails this test as well. The loop
    // still advances minor after the skip.
    if (!(position > -1e9f && position < 1e9f)) continue;  // shifted far off the array
    int at = static_cast<int>(position);
    if (steep)
      visit(at, major);
    else
      visit(major, at);
  }
  return 1;
}

int CBArray::DrawLine(const void* cell, int x1, int y1, int x2, int y2) {
  return DrawLineEx(cell, x1, y1, x2, y2, 0);
}

int CBArray::DrawLineEx(const void* cell, int x1, int y1, int x2, int y2, int truncate) {
  return DrawLineOffset(cell, x1, y1, x2, y2, truncate, 0.0f);
}

int CBArray::DrawLineOffset(const void* cell, int x1, int y1, int x2, int y2, int truncate,
                            float factor) {
  // The offset moves the line by factor times slope across its major axis: from (0, 0) to (4, 2),
  // a factor of 2 shifts it by one row. Cells pushed off the array are clipped.
  if (!cell) return 0;
  // A level or upright line is the run of cells between its ends, whatever
  // the rounding and the offset: they move only the cross coordinate, by a
  // slope of 0 (exactly, while coordinates fit a float's mantissa).
  if ((y1 == y2 || x1 == x2) && std::isfinite(factor) && data_ && InRange(x1, y1) && InRange(x2, y2) &&
      std::max(width_, height_) < (1 << 23)) {
    // Both ends belong to the line, hence the + 1: x from 7 to 3 becomes a block at 3 that is 5
    // wide.
    PutBlock(cell, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    return 1;
  }
  // A level line with an infinite factor comes here as well: infinity times a slope of 0 is no
  // number, so WalkLine passes over each cell and nothing is drawn.
  return WalkLine(x1, y1, x2, y2, truncate, factor, [&](int x, int y) { PutClipped(cell, x, y); });
}

int CBArray::DrawHLine(const void* cell, int x1, int x2, int y) {
  if (!data_ || !cell || !InRange(x1, y) || !InRange(x2, y)) return 0;
  // The ends must come in ascending order; with x1 > x2 nothing is drawn and the result is still
  // 1. DrawLine takes them either way.
  for (int x = x1; x <= x2; ++x) PutCell(cell, x, y);
  return 1;
}

int CBArray::DrawVLine(const void* cell, int x, int y1, int y2) {
  if (!data_ || !cell || !InRange(x, y1) || !InRange(x, y2)) return 0;
  // As in DrawHLine, y1 must not be greater than y2 for anything to be drawn.
  for (int y = y1; y <= y2; ++y) PutCell(cell, x, y);
  return 1;
}

void CBArray::FillColumns(const void* cell, const CCellColumn* columns, int count) {
  // The runs are not clipped: each non-empty one must lie inside the array. Top and bottom are
  // both included, and a run with top > bottom is empty.
  if (!data_ || !cell || !columns || count <= 0) return;
  if (bytesPerCell_ != 4) {
    for (const CCellColumn* run = columns; run != columns + count; ++run)
      for (int y = run->top; y <= run->bottom; ++y) PutCell(cell, run->x, y);
    return;
  }
  // The range of rows over all runs bounds the bands below.
  int top = columns[0].top, bottom = columns[0].bottom;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, columns[i].top);
    bottom = std::max(bottom, columns[i].bottom);
  }
  uint32_t value;
  std::memcpy(&value, cell, 4);
  // Sixteen rows of a few neighbouring columns stay in the first-level cache
  // even when the row length is a power of two.
  constexpr int kBand = 16;
  auto* pixels = reinterpret_cast<uint32_t*>(data_);
  const size_t stride = static_cast<size_t>(width_);
  const uint32_t quad[4] = {value, value, value, value};
  auto fill = [&](int x, int from, int to) {
    // Callers pass a run already cut to the band, so from > to means that it has no row there.
    if (from > to) return;
    uint32_t* at = pixels + static_cast<size_t>(from) * stride + static_cast<size_t>(x);
    for (int y = from; y <= to; ++y, at += stride) *at = value;
  };
  // Rows 5 to 40 are handled as bands 5 to 20, 21 to 36 and 37 to 40, and each band goes through
  // all runs before the next begins.
  for (int bandTop = top; bandTop <= bottom; bandTop += kBand) {
    const int bandBottom = std::min(bottom, bandTop + kBand - 1);
    for (int i = 0; i < count;) {
      // Four runs side by side (a wall drawn line by line, either way) share
      // most of their rows: those are written four cells a store, the ends
      // of each run alone.
      const CCellColumn* run = columns + i;
      if (i + 4 <= count) {
        const int step = run[1].x - run[0].x;
        if ((step == 1 || step == -1) && run[2].x - run[1].x == step && run[3].x - run[2].x == step) {
          // The rows that all four runs share within the band: tops 3, 5, 4, 6 and bottoms 10, 12,
          // 9, 11 in a band from 0 to 15 give rows 6 to 9.
          int common = std::max({run[0].top, run[1].top, run[2].top, run[3].top, bandTop});
          int commonEnd = std::min({run[0].bottom, run[1].bottom, run[2].bottom, run[3].bottom, bandBottom});
          if (common <= commonEnd) {
            // The leftmost column is the first run's or the last one's, depending on the direction
            // of the step.
            const int left = std::min(run[0].x, run[3].x);
            uint32_t* at = pixels + static_cast<size_t>(common) * stride + static_cast<size_t>(left);
            for (int y = common; y <= commonEnd; ++y, at += stride) std::memcpy(at, quad, sizeof quad);
            for (int k = 0; k < 4; ++k) {
              // What each run has above and below the shared rows: a run from 3 to 10 with shared
              // rows 6 to 9 still gets 3 to 5 and 10.
              fill(run[k].x, std::max(run[k].top, bandTop), common - 1);
              fill(run[k].x, commonEnd + 1, std::min(run[k].bottom, bandBottom));
            }
            i += 4;
            continue;
          }
        }
      }
      // Fewer than four runs left, columns that are not neighbours or no shared row: one run is
      // written alone, and the search for a group starts again at the next.
      fill(run->x, std::max(run->top, bandTop), std::min(run->bottom, bandBottom));
      ++i;
    }
  }
}

int CBArray::FillRect(const void* cell, int x1, int y1, int x2, int y2) {
  if (!data_ || !cell || !InRange(x1, y1) || !InRange(x2, y2)) return 0;
  // Any two opposite corners will do, and both belong to the rectangle.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  PutBlock(cell, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  return 1;
}

// Writes (x, y), then steps by (dx, dy) writing until the next cell is the
// stop cell or the edge has been written.
void CBArray::FillRun(const void* cell, const void* stopCell, int x, int y, int dx, int dy) {
  // The start cell is written even when it is the stop cell, because only the cell ahead is
  // compared; the stop cell that ends the run is left as it is. The step must not be (0, 0), or
  // the edge would never be reached.
  if (!InRange(x, y)) return;
  PutCell(cell, x, y);
  while (InRange(x + dx, y + dy) && !IsCell(x + dx, y + dy, stopCell)) {
    x += dx;
    y += dy;
    PutCell(cell, x, y);
  }
}

int CBArray::FillFromLine(const void* cell, const void* stopCell, int x1, int y1, int x2, int y2,
                          int dx, int dy, int truncate) {
  if (!cell || !stopCell) return 0;
  // With an offset of 0 the walked cells stay between the two ends. Each of them starts its own
  // run, at once, so later runs meet cells that earlier ones have written.
  return WalkLine(x1, y1, x2, y2, truncate, 0.0f,
                  [&](int x, int y) { FillRun(cell, stopCell, x, y, dx, dy); });
}

int CBArray::LineFillVertical(const void* cell, const void* stopCell, int x1, int y1, int x2, int y2,
                              int upward, int truncate) {
  // Upward means falling y, as row 0 is the top one.
  return FillFromLine(cell, stopCell, x1, y1, x2, y2, 0, upward ? -1 : 1, truncate);
}

int CBArray::LineFillHorizontal(const void* cell, const void* stopCell, int x1, int y1, int x2,
                                int y2, int leftward, int truncate) {
  return FillFromLine(cell, stopCell, x1, y1, x2, y2, leftward ? -1 : 1, 0, truncate);
}

int CBArray::FillColumnUntil(const void* cell, const void* stopCell, int x, int y1, int y2, int mode) {
  if (!data_ || !cell || !stopCell || !InRange(x, y1) || !InRange(x, y2)) return 0;
  // Mode 0 fills toward higher x, mode 1 toward lower x, mode 2 both ways; other values are
  // refused before a cell is written.
  if (mode < 0 || mode > 2) return 0;
  if (y2 < y1) std::swap(y1, y2);
  // In mode 2 the start cell is written twice with the same value, which changes nothing.
  for (int y = y1; y <= y2; ++y) {
    if (mode != 1) FillRun(cell, stopCell, x, y, 1, 0);
    if (mode != 0) FillRun(cell, stopCell, x, y, -1, 0);
  }
  return 1;
}

// ---- Copies -------------------------------------------------------------------------

int CBArray::BlitScaled(const CBArray& source, int x, int y, float xFactor, float yFactor,
                        const void* transparentCell) {
  return BlitScaledMirror(source, x, y, xFactor, yFactor, transparentCell, 0);
}

int CBArray::BlitScaledMirror(const CBArray& source, int x, int y, float xFactor, float yFactor,
                              const void* transparentCell, int mirror) {
  // Cells are copied bytewise, so both arrays must have the same cell size.
  if (!data_ || !source.data_ || source.bytesPerCell_ != bytesPerCell_) return 0;
  // A cell becomes a block of the truncated factor, at least 1 wide: 3 gives 3, 2.7 gives 2, 1.5
  // and also a NaN give 1. The cap keeps the conversion within an int.
  int blockWidth = xFactor >= 2.0f ? static_cast<int>(std::fmin(xFactor, 1e6f)) : 1;
  int blockHeight = yFactor >= 2.0f ? static_cast<int>(std::fmin(yFactor, 1e6f)) : 1;
  for (int row = 0; row < source.height_; ++row) {
    long long top = ScaledPosition(y, yFactor, row);
    // Skips only rows that lie wholly outside; PutBlock clips those that lie partly inside. The
    // far value of ScaledPosition ends here too, which keeps the later casts to int in range.
    if (top >= height_ || top + blockHeight <= 0) continue;
    for (int column = 0; column < source.width_; ++column) {
      long long left = ScaledPosition(x, xFactor, column);
      if (left >= width_ || left + blockWidth <= 0) continue;
      // Only the column read is reversed, the target positions stay: in a source 5 wide, column 0
      // shows cell 4. Values other than 1 do not mirror.
      int from = mirror == 1 ? source.width_ - 1 - column : column;
      const unsigned char* cell = source.CellAt(from, row);
      // With a null transparentCell every source cell is drawn.
      if (transparentCell &&
          std::memcmp(cell, transparentCell, static_cast<size_t>(bytesPerCell_)) == 0)
        continue;
      PutBlock(cell, static_cast<int>(left), static_cast<int>(top), blockWidth, blockHeight);
    }
  }
  return 1;
}

int CBArray::CopyRect(const CBArray& source, int x, int y, int sx1, int sy1, int sx2, int sy2) {
  if (!data_ || !source.data_ || source.bytesPerCell_ != bytesPerCell_) return 0;
  // The source corners must lie inside the source, in any order. A negative target is refused,
  // whereas one past the right or lower edge copies nothing and gives 1.
  if (!source.InRange(sx1, sy1) || !source.InRange(sx2, sy2) || x < 0 || y < 0) return 0;
  if (sx2 < sx1) std::swap(sx1, sx2);
  if (sy2 < sy1) std::swap(sy1, sy2);
  int columns = sx2 - sx1 + 1, rows = sy2 - sy1 + 1;
  if (x >= width_ || y >= height_) return 1;
  // Cuts the copy at the right edge: width 10, x = 7 and 5 columns leave 3. Subtracting x cannot
  // overflow, while adding the columns to it could.
  if (columns > width_ - x) columns = width_ - x;
  if (rows > height_ - y) rows = height_ - y;
  size_t rowBytes = static_cast<size_t>(columns) * static_cast<size_t>(bytesPerCell_);
  // memmove is used because source may be this array, and a row may then overlap itself.
  for (int row = 0; row < rows; ++row)
    std::memmove(CellAt(x, y + row), source.CellAt(sx1, sy1 + row), rowBytes);
  return 1;
}

namespace {

// Whether index (from 0) gets a dot: those before first are passed over, then
// every (gap + 1)-th one from first on.
bool IsDotIndex(int index, unsigned char first, unsigned char gap) {
  // With first 1 and gap 2 the dots fall on 1, 4, 7. The sum gap + 1 is an int, so a gap of 255
  // gives a step of 256 and not a division by 0.
  return index >= first && (index - first) % (gap + 1) == 0;
}

}  // namespace

int CBArray::DotGrid(int x, int y, int width, int height, const void* cell, unsigned char columnGap,
                     unsigned char rowGap, unsigned char firstColumn, unsigned char firstRow) {
  return DotGridScaled(x, y, width, height, cell, columnGap, rowGap, firstColumn, firstRow, 1.0f,
                       1.0f);
}

int CBArray::DotGridScaled(int x, int y, int width, int height, const void* cell,
                           unsigned char columnGap, unsigned char rowGap, unsigned char firstColumn,
                           unsigned char firstRow, float xFactor, float yFactor) {
  if (!data_ || !cell || !InRange(x, y) || width < 0 || height < 0) return 0;
  // The far edge of the whole scaled grid must fit, else nothing is drawn: 5 columns from x = 3
  // just fit a width of 8.
  if (ScaledPosition(x, xFactor, width) > width_ || ScaledPosition(y, yFactor, height) > height_)
    return 0;
  int dotWidth = xFactor >= 2.0f ? static_cast<int>(std::fmin(xFactor, 1e6f)) : 1;
  int dotHeight = yFactor >= 2.0f ? static_cast<int>(std::fmin(yFactor, 1e6f)) : 1;
  for (int row = 0; row < height; ++row) {
    // Rows and columns are counted in unscaled grid steps; scaling only moves and enlarges the
    // dots that are chosen.
    if (!IsDotIndex(row, firstRow, rowGap)) continue;
    long long top = ScaledPosition(y, yFactor, row);
    for (int column = 0; column < width; ++column) {
      if (!IsDotIndex(column, firstColumn, columnGap)) continue;
      long long left = ScaledPosition(x, xFactor, column);
      // A negative factor can lead off the array on the near side, which the test of the far edge
      // does not catch. This test must come before the casts to int; PutBlock clips what is partly
      // inside.
      if (left < width_ && top < height_ && left > -dotWidth && top > -dotHeight)
        PutBlock(cell, static_cast<int>(left), static_cast<int>(top), dotWidth, dotHeight);
    }
  }
  return 1;
}

// ---- Mirror -----------------------------------------------------------------------------

int CBArray::Mirror(int type) {
  if (!data_ || type < 1 || type > 7) return 0;
  // These types read rows as columns, so a picture of w by h would come out as h by w.
  bool swapsAxes = type == 1 || type == 3 || type == 5 || type == 7;
  if (swapsAxes && width_ != height_) return 0;  // the result would not fit the block
  size_t bytes = ByteSize();
  // The result is built apart because a cell overwritten in place may still be needed as the
  // source of another.
  auto* result = static_cast<unsigned char*>(std::calloc(bytes, 1));
  if (!result) {
    TDPrintLine("ERROR (CBArray::Mirror): Could not allocate temp array");
    return 0;
  }
  int w = width_, h = height_;
  size_t size = static_cast<size_t>(bytesPerCell_);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // (sx, sy) is the cell that ends up at (x, y), not the place (x, y) goes to. In a 3 by 3
      // array, type 3 fills (0, 0) from (2, 0): the upper right corner moves to the upper left.
      int sx = x, sy = y;
      switch (type) {
        // Mirrors along the diagonal from the upper left corner, whose cells stay in place.
        case 1: sx = y; sy = x; break;
        case 2: sx = w - 1 - x; break;
        // A quarter turn counterclockwise.
        case 3: sx = w - 1 - y; sy = x; break;
        case 4: sy = h - 1 - y; break;
        // A quarter turn clockwise, which undoes type 3.
        case 5: sx = y; sy = h - 1 - x; break;
        // Both axes reversed, a half turn; this works for arrays that are not square too.
        case 6: sx = w - 1 - x; sy = h - 1 - y; break;
        // Mirrors along the other diagonal, from the upper right to the lower left corner.
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
      }
      std::memcpy(result + size * (static_cast<size_t>(x) + static_cast<size_t>(y) * w),
                  CellAt(sx, sy), size);
    }
  }
  // Copied back into the same block instead of exchanging it, so an attached block is updated and
  // pointers from GetData stay valid.
  std::memcpy(data_, result, bytes);
  std::free(result);
  return 1;
}
