// The view's follow of the party under the screen lock on the demo's Vale
// (40 x 30, wrapping east to west) seen through the 19 x 13 overhead view:
// the party's screen cell follows its moves, the view moves only when the
// party leaves it, and the party's icon is drawn at its cell, across the
// wrapping edge too.
#include <gtest/gtest.h>

#include <string>

#include "world/game/demo_view_fixture.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"

namespace {

class MoveViewLockedTest : public DemoViewTest {
 protected:
  void PlaceParty(int column, int row) {
    game->partyColumn = column;
    game->partyRow = row;
  }
  // The lock as the screen lock leaves it, on a view centred on the cell.
  void Lock(int column, int row) {
    ASSERT_EQ(SetViewPos(game, column, row), 1);
    game->viewLocked = 1;
    game->partyDrawnAtCell = 1;
  }
  void ExpectView(int column, int row) {
    int x = -1, y = -1;
    overhead.GetPos(&x, &y);
    EXPECT_EQ(x, column);
    EXPECT_EQ(y, row);
  }
  void ExpectPartyScreenCell(int column, int row) {
    EXPECT_EQ(game->partyScreenColumn, column);
    EXPECT_EQ(game->partyScreenRow, row);
  }
};

TEST_F(MoveViewLockedTest, TheLockedViewStaysUntilThePartyLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(Lock(20, 15));  // columns 11 to 29, rows 9 to 21
  PlaceParty(19, 16);
  ASSERT_EQ(MoveViewLocked(game, 19, 16), 1);
  ExpectView(20, 15);
  ExpectPartyScreenCell(8, 7);
  CaptureOutput([&] { ASSERT_EQ(game->RedrawAll(), 1); });
  EXPECT_EQ(overhead.GetScreenTile(8, 7), game->partyIcon);
  EXPECT_NE(overhead.GetScreenTile(9, 6), game->partyIcon);  // not the centre

  PlaceParty(33, 16);
  ASSERT_EQ(MoveViewLocked(game, 33, 16), 1);
  ExpectView(33, 16);
  ExpectPartyScreenCell(9, 6);

  game->viewLocked = 0;
  ASSERT_EQ(MoveViewLocked(game, 34, 16), 1);
  ExpectView(34, 16);
  EXPECT_EQ(MoveViewLocked(game, 34, 40), 0);  // off the map: refused
  ExpectView(34, 16);
}

// The lock fails only for a view too small to hold the party: a party out
// of the map's middle view is locked in a view centred near it.
TEST_F(MoveViewLockedTest, ThePartyOutsideTheMapsMiddleIsLockedInView) {
  const struct {
    int column, row;
    int viewColumn, viewRow;
  } cases[] = {
      {20, 15, 20, 15},  // in the middle's view: the middle
      {2, 3, 9, 6},      // the north-west corner: half a view from the edges
      {38, 28, 30, 23},  // the south-east corner
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.row);
    PlaceParty(c.column, c.row);
    std::string printed = CaptureOutput([&] { EXPECT_EQ(SetScreenLockingByMap(game), 1); });
    EXPECT_EQ(printed, "");
    ExpectView(c.viewColumn, c.viewRow);
    ExpectPartyScreenCell(c.column - c.viewColumn + 9, c.row - c.viewRow + 6);
    EXPECT_EQ(game->viewLocked, 1);
    ClearScreenLocking(game);
  }
}

TEST_F(MoveViewLockedTest, ASplitPartyReCentresTheLock) {
  ASSERT_NO_FATAL_FAILURE(Lock(20, 15));
  game->splitSlot = 1;
  PlaceParty(2, 28);
  ASSERT_EQ(MoveViewLocked(game, 2, 28), 1);
  ExpectView(9, 23);  // half a view from the west and south edges
  ExpectPartyScreenCell(2, 11);
  game->splitSlot = 0;
}

TEST_F(MoveViewLockedTest, ThePartyIconCrossesTheWrappingEdge) {
  ASSERT_NO_FATAL_FAILURE(Lock(35, 15));  // columns 26 to 39, then 0 to 4
  PlaceParty(1, 15);
  CaptureOutput([&] { ASSERT_EQ(game->RedrawAll(), 1); });
  EXPECT_EQ(overhead.GetScreenTile(15, 6), game->partyIcon);
  PlaceParty(8, 15);  // not on the view at all: left out
  CaptureOutput([&] { ASSERT_EQ(game->RedrawAll(), 1); });
  for (int column = 0; column < kColumns; ++column) EXPECT_NE(overhead.GetScreenTile(column, 6), game->partyIcon);
}

}  // namespace
