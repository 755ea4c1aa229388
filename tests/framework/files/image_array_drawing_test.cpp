// The image array's drawing, set against a plain cell-by-cell reference: the
// line walk as first written (one rounded step a cell), and blocks, blits and
// dot grids filled one cell at a time, over a table of lines, offsets,
// factors, clips and cell sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "framework/files/image_array.h"

namespace {

// The sides differ so that swapped axes cannot go unnoticed. The last valid cell is 22, 16; the
// tables use 23 and 17 for points just outside.
constexpr int kWidth = 23, kHeight = 17;

// The reference picture, stored row by row with cell x, y at (x + y * width) * bytes. It starts
// with the same 0x5A fill as MakeArray, so cells that nobody draws compare equal and a stray write
// shows.
struct Cells {
  int width, height, bytes;
  std::vector<unsigned char> data;
  Cells(int w, int h, int b) : width(w), height(h), bytes(b), data(static_cast<size_t>(w) * h * b, 0x5A) {}
  // Drops cells outside the grid, which gives the reference its clipping. The coordinates are long
  // long to match the blit positions worked out below.
  void Put(const unsigned char* cell, long long x, long long y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::memcpy(data.data() + (x + y * width) * bytes, cell, static_cast<size_t>(bytes));
  }
};

// The line as the walk draws it: along the longer axis from the upper or
// left end, the minor coordinate stepped in float, rounded or truncated.
int ReferenceLine(Cells* cells, const unsigned char* cell, int x1, int y1, int x2, int y2, int truncate,
                  float factor) {
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < cells->width && y < cells->height; };
  // An end outside the grid refuses the whole line with 0 and draws nothing. Cells that only the
  // offset pushes outside are dropped one by one in Put, and the result stays 1.
  if (!inside(x1, y1) || !inside(x2, y2)) return 0;
  bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  // From here x is the longer axis, whichever it was; the drawing below swaps the two back for
  // steep lines.
  if (steep) std::swap(x1, y1), std::swap(x2, y2);
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  // After the swap, equal x values mean a single point, and the check avoids dividing 0 by 0.
  float slope = x2 == x1 ? 0.0f : static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
  // The factor shifts the line along its minor axis in units of the slope. For 0,8 to 22,9 with
  // factor 30 the slope is 1/22, so the minor coordinate starts at about 9.36 instead of 8.
  float minor = static_cast<float>(y1) + factor * slope;
  // The slope is added up step by step and not computed afresh per cell. The float rounding this
  // gathers can decide a cell, so another formula could give another picture.
  for (int major = x1; major <= x2; ++major, minor += slope) {
    float position = truncate == 1 ? minor : minor + 0.5f;
    // Written as a negated range check so that NaN is skipped too; converting such values to int
    // would be undefined. An infinite factor on a flat line gives infinity times 0, which is NaN,
    // so nothing is drawn and the result is still 1.
    if (!(position > -1e9f && position < 1e9f)) continue;
    int at = static_cast<int>(position);
    if (steep)
      cells->Put(cell, at, major);
    else
      cells->Put(cell, major, at);
  }
  return 1;
}

void ExpectSame(const CBArray& array, const Cells& expected, const char* what, int row) {
  int width = 0, height = 0, bytes = 0;
  array.GetSize(&width, &height, &bytes);
  // Must hold before the next line, which reads as many bytes from the array as the reference has.
  ASSERT_EQ(static_cast<size_t>(width) * height * bytes, expected.data.size());
  std::vector<unsigned char> got(array.GetBuffer(), array.GetBuffer() + expected.data.size());
  EXPECT_EQ(got, expected.data) << what << " case " << row << " (" << bytes << "-byte cells)";
}

// Returns void and fills a pointer because ASSERT_EQ can only be used in a void function. Its
// failure ends just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void MakeArray(CBArray* array, int width, int height, int bytes) {
  ASSERT_EQ(array->Create(width, height, bytes), 1);
  std::memset(array->GetBuffer(), 0x5A, static_cast<size_t>(width) * height * bytes);
}

TEST(ImageArrayDrawingTest, LinesMatchTheCellByCellWalk) {
  const float kInf = std::numeric_limits<float>::infinity();
  struct Line {
    int x1, y1, x2, y2, truncate;
    float factor;
  } lines[] = {
      {0, 3, 22, 3, 0, 0.0f},    {22, 3, 0, 3, 1, 0.0f},    {5, 0, 5, 16, 0, 0.0f},   {5, 16, 5, 0, 1, 0.0f},
      {7, 7, 7, 7, 0, 0.0f},     {0, 16, 22, 16, 0, 3.5f},  {3, 2, 3, 14, 1, -2.0f},  {0, 0, 22, 16, 0, 0.0f},
      {22, 0, 0, 16, 1, 0.0f},   {2, 1, 20, 5, 0, 1.5f},    {1, 2, 5, 16, 1, -4.0f},  {0, 5, 22, 5, 0, kInf},
      {4, 0, 4, 16, 0, -kInf},   {0, 5, 22, 5, 0, std::nanf("")}, {0, 5, 23, 5, 0, 0.0f}, {-1, 5, 4, 5, 0, 0.0f},
      {5, -1, 5, 3, 0, 0.0f},    {5, 0, 5, 17, 1, 0.0f},    {0, 8, 22, 9, 0, 30.0f},  {10, 0, 11, 16, 1, -30.0f},
  };
  for (int bytes : {4, 3, 1}) {
    // Only the first bytes of the cell are used when cells are smaller than four bytes.
    const unsigned char cell[4] = {0x11, 0x22, 0x33, 0x44};
    int row = 0;
    for (const Line& l : lines) {
      CBArray array;
      ASSERT_NO_FATAL_FAILURE(MakeArray(&array, kWidth, kHeight, bytes));
      Cells expected(kWidth, kHeight, bytes);
      int want = ReferenceLine(&expected, cell, l.x1, l.y1, l.x2, l.y2, l.truncate, l.factor);
      EXPECT_EQ(array.DrawLineOffset(cell, l.x1, l.y1, l.x2, l.y2, l.truncate, l.factor), want) << row;
      ExpectSame(array, expected, "DrawLineOffset", row);
      // DrawLine has neither flag nor factor, so it is compared only where both are 0: rounded and
      // without an offset.
      if (l.factor == 0.0f && l.truncate == 0) {
        CBArray plain;
        ASSERT_NO_FATAL_FAILURE(MakeArray(&plain, kWidth, kHeight, bytes));
        EXPECT_EQ(plain.DrawLine(cell, l.x1, l.y1, l.x2, l.y2), want) << row;
        ExpectSame(plain, expected, "DrawLine", row);
      }
      ++row;
    }
  }
}

TEST(ImageArrayDrawingTest, RectanglesBlitsAndDotsMatchCellByCellFilling) {
  struct Block {
    // Corners may come in any order: 22,16 to 0,0 fills the whole grid. The last rectangle reaches
    // x 23 and is refused whole, not clipped.
    int x1, y1, x2, y2;
  } rects[] = {{0, 0, 22, 16}, {22, 16, 0, 0}, {3, 4, 3, 4}, {5, 2, 9, 15}, {0, 0, 23, 3}};
  for (int bytes : {4, 2}) {
    const unsigned char cell[4] = {0x01, 0x02, 0x03, 0x04};
    int row = 0;
    for (const Block& r : rects) {
      CBArray array;
      ASSERT_NO_FATAL_FAILURE(MakeArray(&array, kWidth, kHeight, bytes));
      Cells expected(kWidth, kHeight, bytes);
      bool inside = r.x1 >= 0 && r.x2 >= 0 && r.x1 < kWidth && r.x2 < kWidth && r.y1 < kHeight && r.y2 < kHeight;
      if (inside)
        for (int y = std::min(r.y1, r.y2); y <= std::max(r.y1, r.y2); ++y)
          for (int x = std::min(r.x1, r.x2); x <= std::max(r.x1, r.x2); ++x) expected.Put(cell, x, y);
      EXPECT_EQ(array.FillRect(cell, r.x1, r.y1, r.x2, r.y2), inside ? 1 : 0) << row;
      ExpectSame(array, expected, "FillRect", row++);
    }
  }

  // Scaled blits: each source cell a block of the whole factor (1 below 2),
  // at base + trunc(factor x index), the transparent cell left out.
  struct Blit {
    int x, y;
    float fx, fy;
  } blits[] = {{0, 0, 1.0f, 1.0f}, {-2, -3, 1.0f, 1.0f}, {3, 2, 2.0f, 2.0f},  {-5, -4, 3.0f, 2.0f},
               {20, 14, 2.0f, 3.0f}, {1, 1, 1.5f, 2.5f},  {2, 3, 0.5f, 0.75f}, {-1, 0, 4.0f, 1.0f}};
  for (int bytes : {4, 3}) {
    CBArray source;
    ASSERT_NO_FATAL_FAILURE(MakeArray(&source, 7, 5, bytes));
    // The largest source has 7 * 5 * 4 = 140 bytes, and a step of 37 does not repeat a byte value
    // within 256, so no two cells are alike.
    for (int i = 0; i < 7 * 5 * bytes; ++i) source.GetBuffer()[i] = static_cast<unsigned char>(i * 37 + 1);
    // The transparent key is a copy of the fifth cell of the top row, so exactly that one source
    // cell is left out.
    std::vector<unsigned char> key(source.GetBuffer() + 4 * bytes, source.GetBuffer() + 5 * bytes);
    int row = 0;
    for (const Blit& b : blits) {
      for (int mirror : {0, 1}) {
        CBArray array;
        ASSERT_NO_FATAL_FAILURE(MakeArray(&array, kWidth, kHeight, bytes));
        Cells expected(kWidth, kHeight, bytes);
        // The block size drops the fraction while the position keeps it until the end. A factor of
        // 1.5 gives blocks one cell wide at 0, 1, 3, 4, 6, leaving gaps at 2 and 5.
        int blockWidth = b.fx >= 2.0f ? static_cast<int>(b.fx) : 1;
        int blockHeight = b.fy >= 2.0f ? static_cast<int>(b.fy) : 1;
        // The order matters where blocks overlap: with a factor of 0.5, source columns 0 and 1
        // both land on offset 0 and the later one stays.
        for (int sy = 0; sy < 5; ++sy)
          for (int sx = 0; sx < 7; ++sx) {
            // Mirroring changes only which source cell is read, 6 - sx instead of sx; the target
            // position stays the same.
            const unsigned char* from = source.GetBuffer() + ((mirror ? 6 - sx : sx) + sy * 7) * bytes;
            if (std::memcmp(from, key.data(), static_cast<size_t>(bytes)) == 0) continue;
            long long left = b.x + static_cast<long long>(std::trunc(static_cast<double>(b.fx) * sx));
            long long top = b.y + static_cast<long long>(std::trunc(static_cast<double>(b.fy) * sy));
            for (long long y = top; y < top + blockHeight; ++y)
              for (long long x = left; x < left + blockWidth; ++x) expected.Put(from, x, y);
          }
        // A blit that sticks out of the array is clipped and still gives 1, unlike a line or
        // rectangle with an end outside.
        EXPECT_EQ(array.BlitScaledMirror(source, b.x, b.y, b.fx, b.fy, key.data(), mirror), 1);
        ExpectSame(array, expected, "BlitScaledMirror", row++);
      }
    }
  }
}

// Upright runs drawn together: the cells of every run and nothing else,
// whether the runs overlap, share a column, sit in any order or cross from
// one band of rows to the next; four side by side (left to right or right to
// left, as a wall is drawn) share rows, and their ends stick out alone.
TEST(ImageArrayDrawingTest, ColumnRunsSetTheUnionOfTheirCells) {
  // Each run is x, top, bottom, with both ends included. In the fourth set column 4 has the rows
  // 10 to 33, 20 to 25 and 2 to 12, whose union is 2 to 33.
  const std::vector<std::vector<CCellColumn>> sets = {
      {{0, 0, 39}},
      {{3, 5, 5}},
      {{0, 0, 15}, {1, 16, 16}, {2, 15, 17}, {3, 1, 38}},
      {{8, 30, 39}, {0, 0, 3}, {4, 10, 33}, {4, 20, 25}, {4, 2, 12}},
      {{5, 0, 39}, {5, 0, 39}, {6, 17, 31}, {7, 32, 32}},
      {{1, 3, 36}, {2, 4, 35}, {3, 5, 34}, {4, 6, 33}, {5, 7, 32}},
      {{7, 0, 39}, {6, 1, 38}, {5, 20, 21}, {4, 2, 37}, {3, 12, 13}},
      {{0, 30, 39}, {1, 0, 9}, {2, 0, 39}, {3, 0, 39}},
      {{8, 14, 18}, {7, 15, 17}, {6, 16, 16}, {5, 0, 39}, {5, 0, 39}, {6, 0, 0}},
  };
  for (int bytes : {4, 2}) {
    const unsigned char cell[4] = {0x0A, 0x0B, 0x0C, 0x0D};
    int row = 0;
    for (const std::vector<CCellColumn>& columns : sets) {
      CBArray array;
      // Nine columns and 40 rows hold every run in the sets, so no clipping is involved here.
      ASSERT_NO_FATAL_FAILURE(MakeArray(&array, 9, 40, bytes));
      Cells expected(9, 40, bytes);
      for (const CCellColumn& run : columns)
        for (int y = run.top; y <= run.bottom; ++y) expected.Put(cell, run.x, y);
      array.FillColumns(cell, columns.data(), static_cast<int>(columns.size()));
      ExpectSame(array, expected, "FillColumns", row++);
    }
  }
}

}  // namespace
