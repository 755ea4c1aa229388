/*
 * Checks CBArray, a width by height block of fixed-size cells, by running its operations on tiny
 * grids and comparing the outcome cell by cell. MakeGrid builds an array of one-byte cells from a
 * row string and Rows turns the array back into such a string, so an expected result reads as a
 * small picture. Where an operation may reach past the edge, GuardedArray lends the array a block
 * with extra bytes behind it and the test then asks whether those bytes changed. Calls answer 1
 * for done and 0 for refused, and an operation cut down to nothing still counts as done.
 */
#include "framework/files/image_array.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 1-byte cells written as text rows joined by '/': "123/456" is 3 wide, 2 high.
void MakeGrid(CBArray* array, const std::string& rows) {
  // The first row alone sets the width, so rows must be of equal length and not empty: the width
  // is the divisor for the height below.
  size_t width = rows.find('/');
  if (width == std::string::npos) width = rows.size();
  std::string cells;
  for (char c : rows)
    if (c != '/') cells.push_back(c);
  int height = static_cast<int>(cells.size() / width);
  // Create refuses an array that already holds a block, so a caller reusing one calls Free first.
  // A failed assertion leaves only this helper, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(array->Create(static_cast<int>(width), height, 1), 1);
  array->CopyFromBytes(cells.data());
}

std::string Rows(const CBArray& array) {
  int width = 0, height = 0;
  array.GetSize(&width, &height, nullptr);
  std::string text;
  for (int y = 0; y < height; ++y) {
    if (y) text += '/';
    // The offset y * width counts bytes, which matches cells only at one byte per cell.
    text.append(reinterpret_cast<const char*>(array.GetBuffer()) + y * width, width);
  }
  return text;
}

std::string Blank(int width, int height) {
  std::string rows;
  for (int y = 0; y < height; ++y) {
    if (y) rows += '/';
    rows.append(width, '.');
  }
  return rows;
}

const char kInk = '#';
const char kStop = 'S';

// An array attached to a block with guard bytes behind it, so writes past
// the array's last cell show.
class GuardedArray {
 public:
  GuardedArray(int width, int height) : block_(static_cast<size_t>(width * height) + kGuard, 'G') {
    // Attach is given only a pointer, so the size has to be set before it. Fill then covers the
    // array's own cells and leaves the 'G' bytes behind them.
    array.SetSize(width, height, 1);
    array.Attach(block_.data());
    array.Fill('.');
  }
  // Members are destroyed in reverse order, block_ before array, so the array has to let go of the
  // block here, while it still exists.
  ~GuardedArray() { array.Detach(); }
  bool GuardIntact() const {
    for (size_t i = block_.size() - kGuard; i < block_.size(); ++i)
      if (block_[i] != 'G') return false;
    return true;
  }
  CBArray array;

 private:
  static constexpr size_t kGuard = 64;
  std::vector<char> block_;
};

TEST(ImageArrayStorageTest, AllocAndCreateKeepAHeldBlock) {
  CBArray array;
  ASSERT_EQ(array.Create(2, 2, 4), 1);
  unsigned char* held = array.GetBuffer();
  EXPECT_EQ(array.Alloc(), 0);
  EXPECT_EQ(array.Create(2, 2, 4), 0);
  // A new size for a held block would let every access run past it.
  EXPECT_EQ(array.Create(8, 8, 4), 0);
  EXPECT_EQ(array.SetSize(8, 8, 4), 0);
  int width, height, depth;
  array.GetSize(&width, &height, &depth);
  EXPECT_EQ(array.GetBuffer(), held);
  // Both sizes in one number: 2 * 10 + 2 is 22, so the refused 8 by 8 would show as 88.
  EXPECT_EQ(width * 10 + height, 22);
  EXPECT_EQ(depth, 4);

  EXPECT_EQ(array.SetSize(0, 2, 4), 0);
  CBArray empty;
  EXPECT_EQ(empty.Alloc(), 0);  // no size yet
  EXPECT_EQ(empty.Fill(0), 0);
}

TEST(ImageArrayStorageTest, DetachForgetsWithoutFreeingAndAttachAdoptsOnlyWhenEmpty) {
  // A block on the stack: if the array freed it at the end of the scope, the program would fail
  // there.
  unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  {
    CBArray array;
    ASSERT_EQ(array.SetSize(2, 1, 4), 1);
    ASSERT_EQ(array.Attach(block), 1);
    unsigned char other[8];
    EXPECT_EQ(array.Attach(other), 0);
    unsigned char cell[4];
    ASSERT_EQ(array.GetCell(cell, 1, 0), 1);
    // Cell (1, 0) starts at byte 1 * 4, which holds 5.
    EXPECT_EQ(cell[0], 5);
  }  // an attached block is not the array's to free
  EXPECT_EQ(block[7], 8);

  CBArray array;
  array.Create(2, 1, 4);
  unsigned char* own = array.GetBuffer();
  array.Detach();  // the block is now the caller's
  // The block is released with std::free, so the array has to allocate with malloc or its kin, not
  // with new.
  std::free(own);
  int width, depth;
  array.GetSize(&width, nullptr, &depth);
  EXPECT_EQ(array.GetBuffer(), nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(depth, 4);  // bytes per cell stay
}

TEST(ImageArrayCellsTest, CellAccessIsRangeCheckedAndCellsCompareWhole) {
  CBArray array;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, "abc/dbe"));
  char cell = 'x';
  // Column 3 of row 0 would be cell index 3, which is inside the block as (0, 1). Each coordinate
  // therefore needs its own check; one on the index alone would let this through.
  EXPECT_EQ(array.SetCell(&cell, 3, 0), 0);
  EXPECT_EQ(array.SetCell(&cell, 0, -1), 0);
  EXPECT_EQ(array.GetCell(&cell, 2, 2), 0);
  EXPECT_EQ(array.SetCell(&cell, 2, 1), 1);
  EXPECT_EQ(Rows(array), "abc/dbx");

  char from = 'b', to = 'Z';
  EXPECT_EQ(array.ReplaceCell(&from, &to), 1);
  EXPECT_EQ(Rows(array), "aZc/dZx");

  const char source[] = "1k23kk";
  char key = 'k';
  // Source cells equal to the key leave the target as it was: the k's keep Z, Z and x, while 1, 2
  // and 3 replace a, c and d.
  EXPECT_EQ(array.CopyOpaque(source, &key), 1);
  EXPECT_EQ(Rows(array), "1Z2/3Zx");

  EXPECT_EQ(array.FillPattern("pq", 2), 1);
  // The pattern runs on across the row end instead of starting anew: the first row ends on p, so
  // the second begins with q.
  EXPECT_EQ(Rows(array), "pqp/qpq");
  EXPECT_EQ(array.FillPattern(nullptr, 2), 0);
  EXPECT_EQ(array.FillPattern("pq", 0), 0);
}

TEST(ImageArrayCellsTest, FourByteCellsMatchOnlyWhenEveryByteMatches) {
  CBArray array;
  ASSERT_EQ(array.Create(2, 1, 4), 1);
  // The two cells differ in their last byte only, so a comparison that stopped early would replace
  // both.
  const unsigned char cells[8] = {1, 2, 3, 4, 1, 2, 3, 9};
  array.CopyFromBytes(cells);
  const unsigned char from[4] = {1, 2, 3, 4}, to[4] = {7, 7, 7, 7};
  array.ReplaceCell(from, to);
  const unsigned char expected[8] = {7, 7, 7, 7, 1, 2, 3, 9};
  EXPECT_EQ(memcmp(array.GetBuffer(), expected, 8), 0);
}

TEST(ImageArrayLineTest, LinesStepTheLongerAxisAndRoundOrTruncate) {
  struct Case {
    int x1, y1, x2, y2, truncate;
    const char* rows;
  } cases[] = {
      {0, 0, 3, 1, 0, "##../..##"},            // rows 0, .33, .67, 1 rounded
      {0, 0, 3, 1, 1, "###./...#"},            // truncated
      {3, 1, 0, 0, 0, "##../..##"},            // ends swapped: same cells
      {0, 0, 1, 3, 0, "#.../#.../.#../.#.."},  // steep: one cell per row
      {2, 1, 2, 1, 0, "..../..#."},            // a single point
  };
  for (const Case& c : cases) {
    CBArray array;
    int height = c.y1 > c.y2 ? c.y1 + 1 : c.y2 + 1;
    ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, Blank(4, height < 2 ? 2 : height)));
    ASSERT_EQ(array.DrawLineEx(&kInk, c.x1, c.y1, c.x2, c.y2, c.truncate), 1);
    EXPECT_EQ(Rows(array), c.rows) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(ImageArrayLineTest, EndsOutsideTheArrayDrawNothing) {
  CBArray array;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, Blank(4, 2)));
  EXPECT_EQ(array.DrawLine(&kInk, 0, 0, 4, 1), 0);
  EXPECT_EQ(array.DrawLine(&kInk, -1, 0, 3, 1), 0);
  EXPECT_EQ(array.DrawHLine(&kInk, 0, 4, 0), 0);
  EXPECT_EQ(array.DrawVLine(&kInk, 0, 0, 2), 0);
  EXPECT_EQ(array.FillRect(&kInk, 0, 0, 1, 2), 0);
  EXPECT_EQ(Rows(array), Blank(4, 2));
  // A reversed run is empty and succeeds.
  EXPECT_EQ(array.DrawHLine(&kInk, 2, 1, 0), 1);
  EXPECT_EQ(array.DrawVLine(&kInk, 1, 1, 0), 1);
  EXPECT_EQ(Rows(array), Blank(4, 2));
  // Unlike the runs above, a rectangle takes its corners in either order: this fills columns 1 to
  // 2 of rows 0 to 1.
  EXPECT_EQ(array.FillRect(&kInk, 2, 1, 1, 0), 1);
  EXPECT_EQ(Rows(array), ".##./.##.");
}

TEST(ImageArrayLineTest, AnOffsetLineIsCutAtTheArraysEdge) {
  // Rows 1 to 2 shifted down by 3 * slope (= 1 row): the right half of the
  // line falls below the array.
  GuardedArray guarded(4, 3);
  EXPECT_EQ(guarded.array.DrawLineOffset(&kInk, 0, 1, 3, 2, 0, 3.0f), 1);
  EXPECT_EQ(Rows(guarded.array), "..../..../##..");
  EXPECT_TRUE(guarded.GuardIntact());
  EXPECT_EQ(guarded.array.DrawLineOffset(&kInk, 0, 2, 3, 2, 0, 50.0f), 1);  // slope 0: no shift
  EXPECT_EQ(guarded.array.DrawLineOffset(&kInk, 3, 0, 0, 1, 0, -30.0f), 1);
  // The shift is about 3.3e29 rows, more than an int can hold, so the cut must not depend on the
  // row having been converted to one.
  EXPECT_EQ(guarded.array.DrawLineOffset(&kInk, 0, 0, 3, 1, 1, 1e30f), 1);
  EXPECT_EQ(Rows(guarded.array), "..../..../####");
  EXPECT_TRUE(guarded.GuardIntact());
}

TEST(ImageArrayFillTest, LineFillsRunFromTheLineToAStopCellOrTheEdge) {
  CBArray array;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, Blank(4, 4)));
  // The line covers rows 2, 2, 3, 3 after rounding, and direction 1 fills upward from it, the
  // line's own cells included.
  ASSERT_EQ(array.LineFillVertical(&kInk, &kStop, 0, 2, 3, 3, 1, 0), 1);
  EXPECT_EQ(Rows(array), "####/####/####/..##");

  array.Free();
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, "..../S.S./..../...."));
  // Columns 0 and 2 stop below the S in row 1 and leave row 0 alone; columns 1 and 3 meet no stop
  // and reach the top.
  ASSERT_EQ(array.LineFillVertical(&kInk, &kStop, 0, 3, 3, 3, 1, 0), 1);
  EXPECT_EQ(Rows(array), ".#.#/S#S#/####/####");

  array.Free();
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, "..S./..../S..."));
  // Direction 0 fills to the right. Row 0 halts before its S, and the S in row 2 lies left of the
  // line, so it stops nothing.
  ASSERT_EQ(array.LineFillHorizontal(&kInk, &kStop, 1, 0, 1, 2, 0, 0), 1);
  EXPECT_EQ(Rows(array), ".#S./.###/S###");
  // Direction 1 fills to the left. Ink from the previous fill is no stop cell, so row 1 is filled
  // through to column 0.
  ASSERT_EQ(array.LineFillHorizontal(&kInk, &kStop, 3, 0, 3, 2, 1, 0), 1);
  EXPECT_EQ(Rows(array), ".#S#/####/S###");
  EXPECT_EQ(array.LineFillVertical(&kInk, &kStop, 0, 0, 4, 0, 1, 0), 0);
}

TEST(ImageArrayFillTest, FillColumnUntilGoesRightLeftOrBoth) {
  struct Case {
    int mode;
    const char* rows;
  } cases[] = {{0, "S.###/S.###"}, {1, "S##../S##.."}, {2, "S####/S####"}};
  for (const Case& c : cases) {
    CBArray array;
    ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, "S..../S..../S...."));
    // Starts in column 2 for rows 1 to 0. The reversed row range is accepted here, where DrawVLine
    // would treat it as empty.
    ASSERT_EQ(array.FillColumnUntil(&kInk, &kStop, 2, 1, 0, c.mode), 1);
    EXPECT_EQ(Rows(array), std::string(c.rows) + "/S....") << "mode " << c.mode;
  }
}

TEST(ImageArrayCopyTest, BlitScaledMakesBlocksAndSkipsTheTransparentCell) {
  CBArray source;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&source, "ab/t."));
  const char transparent = 't';
  CBArray target;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&target, Blank(5, 4)));
  ASSERT_EQ(target.BlitScaled(source, 1, 0, 2.0f, 2.0f, &transparent), 1);
  EXPECT_EQ(Rows(target), ".aabb/.aabb/...../.....");

  target.Fill('.');
  // With the mirror flag, row "ab" arrives as "ba". No transparent cell is given, so t is copied
  // this time.
  ASSERT_EQ(target.BlitScaledMirror(source, 0, 1, 1.5f, 1.0f, nullptr, 1), 1);
  EXPECT_EQ(Rows(target), "...../ba.../.t.../.....");  // columns at 0 and trunc(1.5)

  CBArray wide;
  wide.Create(1, 1, 4);
  EXPECT_EQ(target.BlitScaled(wide, 0, 0, 1, 1, nullptr), 0);  // other bytes per cell
}

TEST(ImageArrayCopyTest, BlitScaledCutsWhatFallsOutsideTheTarget) {
  CBArray source;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&source, "ab/cd"));
  GuardedArray guarded(4, 4);
  // Each source cell becomes a 2 by 2 block. At (3, 3) only one corner of a's block fits; at (-3,
  // -3) d's block spans -1 to 0, so a single d lands in cell (0, 0).
  ASSERT_EQ(guarded.array.BlitScaled(source, 3, 3, 2.0f, 2.0f, nullptr), 1);
  ASSERT_EQ(guarded.array.BlitScaled(source, -3, -3, 2.0f, 2.0f, nullptr), 1);
  EXPECT_EQ(Rows(guarded.array), "d.../..../..../...a");
  EXPECT_TRUE(guarded.GuardIntact());
  ASSERT_EQ(guarded.array.BlitScaled(source, 0, 0, 1e9f, 1e9f, nullptr), 1);
  EXPECT_TRUE(guarded.GuardIntact());
}

TEST(ImageArrayCopyTest, CopyRectTakesEitherCornerOrderAndIsCutAtTheEdges) {
  CBArray source;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&source, "abc/def/ghi"));
  GuardedArray guarded(4, 3);
  // The target position comes first, then two source corners: (2, 1) and (1, 0) select columns 1
  // to 2 of rows 0 to 1.
  ASSERT_EQ(guarded.array.CopyRect(source, 0, 0, 2, 1, 1, 0), 1);
  EXPECT_EQ(Rows(guarded.array), "bc../ef../....");
  ASSERT_EQ(guarded.array.CopyRect(source, 2, 1, 0, 0, 2, 2), 1);
  EXPECT_EQ(Rows(guarded.array), "bc../efab/..de");
  EXPECT_TRUE(guarded.GuardIntact());
  EXPECT_EQ(guarded.array.CopyRect(source, 0, 0, 0, 0, 3, 0), 0);  // beyond the source
  // A negative target position is refused, not cut as BlitScaled does; one past the right or
  // bottom edge succeeds below.
  EXPECT_EQ(guarded.array.CopyRect(source, -1, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(guarded.array.CopyRect(source, 9, 9, 0, 0, 1, 1), 1);  // nothing left to copy
  EXPECT_TRUE(guarded.GuardIntact());
}

TEST(ImageArrayDotGridTest, DotsFollowTheFirstsAndGaps) {
  CBArray array;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, Blank(6, 5)));
  // Gaps 1 and 2 mean steps of 2 columns and 3 rows. From first column 1 and first row 0 the dots
  // fall on columns 1, 3, 5 and rows 0, 3.
  ASSERT_EQ(array.DotGrid(0, 0, 6, 5, &kInk, 1, 2, 1, 0), 1);
  EXPECT_EQ(Rows(array), ".#.#.#/....../....../.#.#.#/......");
  EXPECT_EQ(array.DotGrid(1, 0, 6, 5, &kInk, 0, 0, 0, 0), 0);  // does not fit
  EXPECT_EQ(array.DotGrid(0, 0, -1, 5, &kInk, 0, 0, 0, 0), 0);

  array.Fill('.');
  // The 3 by 2 area counts unscaled cells and covers 6 by 4 once doubled. Dots at unscaled columns
  // 0 and 2 become blocks at columns 0 to 1 and 4 to 5.
  ASSERT_EQ(array.DotGridScaled(0, 1, 3, 2, &kInk, 1, 0, 0, 0, 2.0f, 2.0f), 1);
  EXPECT_EQ(Rows(array), "....../##..##/##..##/##..##/##..##");
  // An area 4 wide doubles to 8 columns, more than the 6 there are, and is refused instead of cut.
  EXPECT_EQ(array.DotGridScaled(0, 0, 4, 2, &kInk, 0, 0, 0, 0, 2.0f, 2.0f), 0);
}

struct MirrorCase {
  int type;
  const char* square;  // of "abc/def/ghi"
};

TEST(ImageArrayMirrorTest, EverySquareTransformCellByCell) {
  // Even types keep rows as rows: 2 swaps left and right, 4 top and bottom, 6 does both. Odd types
  // turn rows into columns: 1 and 7 flip about a diagonal, 5 is a quarter turn clockwise and 3 one
  // counterclockwise.
  const MirrorCase cases[] = {
      {1, "adg/beh/cfi"}, {2, "cba/fed/ihg"}, {3, "cfi/beh/adg"}, {4, "ghi/def/abc"},
      {5, "gda/heb/ifc"}, {6, "ihg/fed/cba"}, {7, "ifc/heb/gda"},
  };
  for (const MirrorCase& c : cases) {
    CBArray array;
    ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, "abc/def/ghi"));
    ASSERT_EQ(array.Mirror(c.type), 1) << c.type;
    EXPECT_EQ(Rows(array), c.square) << "type " << c.type;
  }
}

TEST(ImageArrayMirrorTest, NonSquareArraysTakeOnlyTheAxisKeepingTypes) {
  const std::pair<int, const char*> kept[] = {{2, "321/654"}, {4, "456/123"}, {6, "654/321"}};
  for (auto [type, rows] : kept) {
    CBArray array;
    ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, "123/456"));
    ASSERT_EQ(array.Mirror(type), 1);
    EXPECT_EQ(Rows(array), rows) << "type " << type;
  }
  // Odd types would need a 2 by 3 result from this 3 by 2 array, and 0 and 8 name no transform. A
  // refusal must leave the cells untouched.
  for (int type : {1, 3, 5, 7, 0, 8}) {
    CBArray array;
    ASSERT_NO_FATAL_FAILURE(MakeGrid(&array, "123/456"));
    EXPECT_EQ(array.Mirror(type), 0) << "type " << type;
    EXPECT_EQ(Rows(array), "123/456");
  }
}

TEST(ImageArrayMirrorTest, MultiByteCellsMoveWhole) {
  CBArray array;
  ASSERT_EQ(array.Create(2, 1, 2), 1);
  const unsigned char cells[4] = {1, 2, 3, 4};
  array.CopyFromBytes(cells);
  ASSERT_EQ(array.Mirror(2), 1);
  // Cells trade places but keep their inner byte order; reversing single bytes would give 4, 3, 2,
  // 1.
  const unsigned char expected[4] = {3, 4, 1, 2};
  EXPECT_EQ(memcmp(array.GetBuffer(), expected, 4), 0);
}

TEST(ImageArrayStorageTest, CopyFromTakesTheOtherSizeAndBytes) {
  CBArray source;
  ASSERT_NO_FATAL_FAILURE(MakeGrid(&source, "ab/cd/ef"));
  CBArray copy;
  ASSERT_EQ(copy.CopyFrom(source), 1);
  EXPECT_EQ(Rows(copy), "ab/cd/ef");
  // The copy owns a separate block, so freeing or changing one array leaves the other alone.
  EXPECT_NE(copy.GetBuffer(), source.GetBuffer());
  EXPECT_EQ(copy.CopyFrom(source), 0);  // holds a block now
}

}  // namespace
