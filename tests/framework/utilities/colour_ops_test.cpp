/*
 * Runs the colour operations on small arrays built in memory and compares the bytes they leave
 * with values worked out by hand. A test creates and fills a CBArray, applies one operation in
 * place, checks that it returned 1 and then reads the result back. Four-byte pictures are compared
 * as whole cells, one-byte arrays as text that draws the shape. The last tests work on single
 * cells and a raw byte grid instead.
 */
#include "framework/utilities/colour_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "framework/files/image_array.h"

namespace {

using Cell = std::array<unsigned char, 4>;

// A one-row picture of the given cells.
void MakePicture(CBArray* picture, const std::vector<Cell>& cells) {
  // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop the test as well.
  ASSERT_EQ(picture->Create(static_cast<int>(cells.size()), 1, 4), 1);
  picture->CopyFromBytes(cells.data());
}

Cell CellAt(const CBArray& picture, int x) {
  Cell cell{};
  picture.GetCell(cell.data(), x, 0);
  return cell;
}

// '#' where a 1-byte array holds the ink, '.' elsewhere, rows joined by '/'.
std::string Shape(const CBArray& array) {
  int width = 0, height = 0;
  array.GetSize(&width, &height, nullptr);
  std::string text;
  for (int y = 0; y < height; ++y) {
    if (y) text += '/';
    // The index counts cells, which equals bytes only because the array has one byte per cell.
    for (int x = 0; x < width; ++x) text += array.GetBuffer()[y * width + x] ? '#' : '.';
  }
  return text;
}

// The half sizes describe a box twice as large, placed at the array's top left: 3 and 3 cover 6 x
// 6, so in the 8 x 7 array columns 6 and 7 and row 6 stay empty.
TEST(CircleTest, DiscsFillTheirRowsSymmetricallyInsideTheirBox) {
  const unsigned char ink = 1;
  const struct {
    const char* name;
    int width, height, halfWidth, halfHeight;
    const char* shape;
  } cases[] = {
      {"radius three", 6, 6, 3, 3, "..##../.####./######/######/.####./..##.."},
      {"nothing outside the 6 x 6 box of a larger array", 8, 7, 3, 3,
       "..##..../.####.../######../######../.####.../..##..../........"},
      {"a tall box gives a stadium", 4, 6, 2, 3, ".##./####/####/####/####/.##."},
      {"radius one draws nothing", 2, 2, 1, 1, "../.."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBArray array;
    ASSERT_EQ(array.Create(c.width, c.height, 1), 1);
    // Shape takes any non-zero byte for ink, so the array must start at zero.
    array.Fill(0);
    ASSERT_EQ(CBADrawCircle(&array, &ink, c.halfWidth, c.halfHeight), 1);
    EXPECT_EQ(Shape(array), c.shape);
  }
}

TEST(CircleTest, TheCentredCircleIsWhite) {
  CBArray picture;
  ASSERT_EQ(picture.Create(4, 4, 4), 1);
  picture.Fill(0);
  ASSERT_EQ(CBADrawCentredCircle(&picture), 1);
  Cell centre{}, corner{};
  picture.GetCell(centre.data(), 1, 1);
  picture.GetCell(corner.data(), 0, 0);
  EXPECT_EQ(centre, (Cell{255, 255, 255, 0}));
  EXPECT_EQ(corner, (Cell{0, 0, 0, 0}));
}

// Mode 1 multiplies and mode 0 adds, byte by byte; the fraction is dropped and the result held to
// 0..255. So 3 * 0.5 = 1.5 gives 1, 10 - 0.9 = 9.1 gives 9, 200 * 2 gives 255 and 50 - 60 gives 0.
TEST(ColourAdjustTest, FactorsAndOffsetsAreTruncatedAndClamped) {
  struct Case {
    int mode;
    float values[4];
    Cell before, after;
  } cases[] = {
      {1, {2, 2, 2, 1}, {100, 200, 50, 0}, {200, 255, 100, 0}},
      {0, {-60, -60, -60, 0}, {100, 200, 50, 0}, {40, 140, 0, 0}},
      {1, {0.5f, 0.25f, 1.0f, 1.0f}, {3, 100, 7, 9}, {1, 25, 7, 9}},
      {0, {0.9f, 300, -0.9f, 0}, {10, 10, 10, 10}, {10, 255, 9, 10}},
  };
  for (const Case& c : cases) {
    CBArray picture;
    ASSERT_NO_FATAL_FAILURE(MakePicture(&picture, {c.before}));
    ASSERT_EQ(CBAAdjustAllColors(&picture, c.mode, c.values, nullptr), 1);
    EXPECT_EQ(CellAt(picture, 0), c.after) << "mode " << c.mode;
  }
}

TEST(ColourAdjustTest, TheKeyCellStaysAndLowerLimitsHold) {
  const Cell key{0, 0, 0, 0};
  CBArray picture;
  ASSERT_NO_FATAL_FAILURE(MakePicture(&picture, {key, {13, 100, 20, 0}}));
  const float offsets[4] = {-10, -10, -10, 0};
  ASSERT_EQ(CBAAdjustAllColors(&picture, 0, offsets, key.data()), 1);
  EXPECT_EQ(CellAt(picture, 0), key);
  EXPECT_EQ(CellAt(picture, 1), (Cell{3, 90, 10, 0}));

  picture.Free();
  ASSERT_NO_FATAL_FAILURE(MakePicture(&picture, {{13, 100, 20, 0}}));
  const unsigned char limits[4] = {10, 0, 15, 0};
  // The limits apply after the offset: 13 - 10 = 3 is raised to 10 and 20 - 10 = 10 to 15, while
  // 90 stands above its limit of 0.
  ASSERT_EQ(CBAAdjustAllColorsEx(&picture, 0, offsets, nullptr, limits), 1);
  EXPECT_EQ(CellAt(picture, 0), (Cell{10, 90, 15, 0}));
}

TEST(ColourAdjustTest, MissingPicturesOrValuesFail) {
  const float values[4] = {1, 1, 1, 1};
  CBArray empty;
  EXPECT_EQ(CBAAdjustAllColors(nullptr, 1, values, nullptr), 0);
  EXPECT_EQ(CBAAdjustAllColors(&empty, 1, values, nullptr), 0);
  CBArray picture;
  ASSERT_NO_FATAL_FAILURE(MakePicture(&picture, {{1, 2, 3, 4}}));
  EXPECT_EQ(CBAAdjustAllColorsEx(&picture, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(CBASetGreyscale(&empty, values, 0), 0);
  EXPECT_EQ(CBASetGreyscale(&picture, nullptr, 0), 0);
}

// The weight of -1 leaves the fourth byte unchanged and out of the mean, so the sum is divided by
// three: (200 + 250 + 255) / 3 = 235. A coloured cell whose mean equals the key 0 becomes 1, which
// keeps it distinct from the key cells.
TEST(GreyscaleTest, WeightedBytesTakeTheirMeanAndAvoidTheKey) {
  const float weights[4] = {1, 1, 1, -1};
  CBArray picture;
  ASSERT_NO_FATAL_FAILURE(MakePicture(&picture, {{10, 20, 30, 7}, {0, 0, 0, 9}, {1, 0, 0, 5}, {200, 250, 255, 1}}));
  ASSERT_EQ(CBASetGreyscale(&picture, weights, 0), 1);
  EXPECT_EQ(CellAt(picture, 0), (Cell{20, 20, 20, 7}));
  EXPECT_EQ(CellAt(picture, 1), (Cell{0, 0, 0, 9}));
  EXPECT_EQ(CellAt(picture, 2), (Cell{1, 1, 1, 5}));  // mean 0 is the key
  EXPECT_EQ(CellAt(picture, 3), (Cell{235, 235, 235, 1}));

  const float heavy[4] = {3, 3, 3, -1};  // a mean past 255 is held at 255
  picture.Free();
  ASSERT_NO_FATAL_FAILURE(MakePicture(&picture, {{200, 200, 200, 0}}));
  ASSERT_EQ(CBASetGreyscale(&picture, heavy, 0), 1);
  EXPECT_EQ(CellAt(picture, 0), (Cell{255, 255, 255, 0}));
}

TEST(ColourCellTest, CellsAreBlueGreenRed) {
  unsigned char cell[4];
  MakeRGBCell(cell, 10, 20, 30);
  EXPECT_EQ(Cell({cell[0], cell[1], cell[2], cell[3]}), (Cell{30, 20, 10, 0}));
  int red = 0, green = 0, blue = 0;
  SplitRGBCell(cell, &red, &green, &blue);
  EXPECT_EQ(red * 10000 + green * 100 + blue, 102030);
  float colour[4];
  MakeFloatColour(colour, 1.5f, 2.5f, 3.5f);
  EXPECT_EQ(colour[0], 3.5f);
  EXPECT_EQ(colour[2], 1.5f);
  EXPECT_EQ(colour[3], 0.0f);
}

TEST(CompareGridCellTest, LargeGridsAreAddressedWhole) {
  // 200 x 100 cells of 4 bytes: offsets far past 16 bits.
  std::vector<unsigned char> grid(200 * 100 * 4, 0);
  const unsigned char cell[4] = {1, 2, 3, 4};
  // The last cell starts at byte (199 + 99 * 200) * 4 = 79996; an offset cut to 16 bits would be
  // 14460 and miss it.
  memcpy(&grid[(199 + 99 * 200) * 4], cell, 4);
  EXPECT_EQ(CompareGridCell(199, 99, cell, grid.data(), 200, 100, 4), 1);
  EXPECT_EQ(CompareGridCell(198, 99, cell, grid.data(), 200, 100, 4), 0);
  EXPECT_EQ(CompareGridCell(200, 0, cell, grid.data(), 200, 100, 4), 0);
  EXPECT_EQ(CompareGridCell(0, -1, cell, grid.data(), 200, 100, 4), 0);
  EXPECT_EQ(CompareGridCell(0, 0, nullptr, grid.data(), 200, 100, 4), 0);
}

}  // namespace
