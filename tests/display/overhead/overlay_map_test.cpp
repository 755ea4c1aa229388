#include "display/overhead/overlay_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

TEST(OverlayMapTest, TileCellsOfATwoByteGrid) {
  std::unique_ptr<CBArray> overlay = NewOverlayMap(4, 3);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(GetTileCell(overlay.get(), 3, 2), 0);
  ASSERT_EQ(SetOverlayCell(overlay.get(), 3, 2, 0x1234), 1);
  EXPECT_EQ(GetTileCell(overlay.get(), 3, 2), 0x1234);
  ASSERT_EQ(MoveOverlayCell(overlay.get(), 3, 2, 0, 0), 1);
  EXPECT_EQ(GetTileCell(overlay.get(), 0, 0), 0x1234);
  EXPECT_EQ(GetTileCell(overlay.get(), 3, 2), 0);
  EXPECT_EQ(GetTileCell(overlay.get(), 4, 0), 0);
  EXPECT_EQ(SetOverlayCell(overlay.get(), 0, 3, 1), 0);
  EXPECT_EQ(NewOverlayMap(0, 3), nullptr);
}

// An overlay handed to a display may be any array: tile IDs are 2 bytes, so
// one of other cells is refused instead of copied past the ID.
TEST(OverlayMapTest, GridsOfOtherCellSizesAreRefused) {
  for (int bytes : {1, 3, 4}) {
    CBArray grid;
    ASSERT_TRUE(grid.Create(2, 2, bytes));
    grid.Fill(0x11);
    EXPECT_EQ(GetTileCell(&grid, 0, 0), 0) << bytes;
    EXPECT_EQ(SetOverlayCell(&grid, 0, 0, 7), 0) << bytes;
    EXPECT_EQ(MoveOverlayCell(&grid, 0, 0, 1, 1), 0) << bytes;
    for (int i = 0; i < 4 * bytes; ++i) EXPECT_EQ(grid.GetBuffer()[i], 0x11) << bytes;
  }
  EXPECT_EQ(GetTileCell(nullptr, 0, 0), 0);
  EXPECT_EQ(SetOverlayCell(nullptr, 0, 0, 7), 0);
  EXPECT_EQ(MoveOverlayCell(nullptr, 0, 0, 1, 1), 0);
}

}  // namespace
