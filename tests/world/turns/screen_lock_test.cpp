// The screen lock: where the locked view stands on maps smaller and larger
// than the view, the views too small for it, and how it follows the party.
#include "world/game/view/screen_lock.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/records_support.h"
#include "support/headless_fixture.h"
#include "world/turns/small_map_game.h"

namespace {

class ScreenLockTest : public HeadlessTest {
 protected:
  static void ExpectViewAt(const SmallMapGame& world, int x, int y) {
    int viewX = -1, viewY = -1;
    world.display.GetPos(&viewX, &viewY);
    EXPECT_EQ(viewX, x);
    EXPECT_EQ(viewY, y);
  }
};

TEST_F(ScreenLockTest, ASmallMapIsLockedWithItsCornerInTheViewsCorner) {
  SmallMapGame world(16, 12, {});
  ASSERT_NO_FATAL_FAILURE(world.Show(21, 15, 3, 4));
  CGame* game = world.game.get();
  ASSERT_EQ(SetScreenLockingByMap(game), 1);
  ExpectViewAt(world, 10, 7);
  EXPECT_EQ(game->partyScreenColumn, 3);  // map (0, 0) on screen (0, 0)
  EXPECT_EQ(game->partyScreenRow, 4);
  EXPECT_EQ(game->lockWidth, 20);
  EXPECT_EQ(game->lockHeight, 14);
  EXPECT_EQ(game->viewLocked, 1);
  EXPECT_EQ(game->partyDrawnAtCell, 1);
  int column = -1, row = -1;
  GetPartyScreenCell(game, &column, &row);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 4);

  // Steps inside the view leave it where it is.
  game->partyColumn = 15;
  game->partyRow = 11;
  ASSERT_EQ(UpdateScreenLocking(game), 1);
  ExpectViewAt(world, 10, 7);
  EXPECT_EQ(game->partyScreenColumn, 15);
  EXPECT_EQ(game->partyScreenRow, 11);

  ASSERT_EQ(ClearScreenLocking(game), 1);
  EXPECT_EQ(game->viewLocked, 0);
  EXPECT_EQ(game->partyDrawnAtCell, 0);
  GetPartyScreenCell(game, &column, &row);
  EXPECT_EQ(column, 10);  // the display's centre again
  EXPECT_EQ(row, 7);
  EXPECT_EQ(UpdateScreenLocking(game), 0);
}

TEST_F(ScreenLockTest, OnlyViewsTooSmallToHoldTheLockAreRefused) {
  struct Case {
    const char* name;
    int mapWidth, mapHeight, columns, rows, partyX, partyY;
    int viewX, viewY;  // where the view stands afterwards
  };
  // Only a view of two cells or fewer on an axis is refused; a middle
  // outside a narrow map, or a party out of the middle's view, is locked
  // in a view that holds the party.
  const Case cases[] = {
      {"a view of two columns", 30, 30, 2, 9, 3, 4, 3, 4},
      {"a view of two rows", 30, 30, 9, 2, 3, 4, 3, 4},
      {"a middle outside a narrow map: the party's cell", 10, 12, 21, 15, 3, 4, 3, 4},
      {"the party off the middle's view: half a view from the edges", 40, 40, 5, 5, 1, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool refused = c.columns <= 2 || c.rows <= 2;
    SmallMapGame world(c.mapWidth, c.mapHeight, {});
    ASSERT_NO_FATAL_FAILURE(world.Show(c.columns, c.rows, c.partyX, c.partyY));
    int result = -1;
    std::string printed = CaptureOutput([&] { result = SetScreenLockingByMap(world.game.get()); });
    EXPECT_EQ(result, refused ? 0 : 1);
    EXPECT_EQ(printed, refused ? "ERROR (SetScreenLockingByMap): Failed\n" : "");
    EXPECT_EQ(world.game->viewLocked, refused ? 0 : 1);
    ExpectViewAt(world, c.viewX, c.viewY);
  }
}

TEST_F(ScreenLockTest, ALargeMapsLockFollowsThePartyHalfAViewFromTheEdges) {
  SmallMapGame world(40, 40, {});
  ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 20, 20));
  CGame* game = world.game.get();
  ASSERT_EQ(SetScreenLockingByMap(game), 1);
  ExpectViewAt(world, 20, 20);
  struct Step {
    int x, y, viewX, viewY, screenColumn, screenRow;
  };
  const Step steps[] = {
      {30, 22, 30, 22, 4, 4},  // inside: centred on the party
      {1, 38, 4, 35, 1, 7},    // near a corner: the view stops half a view in
      {39, 0, 35, 4, 8, 0},
  };
  for (const Step& s : steps) {
    game->partyColumn = s.x;
    game->partyRow = s.y;
    ASSERT_EQ(UpdateScreenLocking(game), 1);
    ExpectViewAt(world, s.viewX, s.viewY);
    EXPECT_EQ(game->partyScreenColumn, s.screenColumn);
    EXPECT_EQ(game->partyScreenRow, s.screenRow);
  }
}

}  // namespace
