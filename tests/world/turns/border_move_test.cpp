// Crossing a map edge by each border action, on the demo scenario: refused,
// wrapped, and leaving for the exit point (with its step), a linked cell or
// the far edge of another map; a border that names no map, and the
// tactical encounter's edge.
#include "world/turns/border_move.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"

namespace {

using BorderMoveTest = LinkedDemoGameTest;

struct BorderCase {
  const char* name;
  uint8_t action;
  const char* message;
  uint16_t targetMap;
  int16_t x, y;  // LINK: the cell; EXIT and LINKWRAP: the step
  int fromColumn, fromRow, side;
  BorderCrossing result;
  uint16_t mapAfter;
  int column, row;  // the position given back (going on) or the party's (left)
  std::string output;  // what is printed up to the map's own scripts
};

TEST_F(BorderMoveTest, EachActionOfTheBorder) {
  const BorderCase cases[] = {
      {"blocked", kCrossBlocked, nullptr, 0, 0, 0, 10, -1, 0, BorderCrossing::kHandled, 1, 10, -1, "\n--INVALID MOVE!\nCMD: "},
      {"blocked with the border's message, printed as it stands", kCrossBlocked, "100% too steep", 0, 0, 0, 10, -1,
       0, BorderCrossing::kHandled, 1, 10, -1, "\n100% too steep\nCMD: "},
      {"wrap west", kCrossWrap, nullptr, 0, 0, 0, -1, 16, 3, BorderCrossing::kGoOn, 1, 39, 16, ""},
      {"wrap with a message", kCrossWrap, "Around the world", 0, 0, 0, 40, 16, 1, BorderCrossing::kGoOn, 1, 0, 16,
       "Around the world\n"},
      {"link to a cell of Brookholm", kCrossLink, "Into town", 2, 5, 10, 10, -1, 0, BorderCrossing::kHandled, 2, 5, 10,
       "Into town\n"},
      {"link and wrap: the far edge of the other map, one step in", kCrossLinkWrap, nullptr, 2, 0, 1,
       10, 30, 2, BorderCrossing::kHandled, 2, 10, 1, ""},
      {"link without a map", kCrossLink, nullptr, 0, 5, 5, 10, -1, 0, BorderCrossing::kFailed, 1, 10, 16,
       "\nERROR (BorderMove): Link map undefined\n"},
      {"an action beyond the five", 7, nullptr, 2, 0, 0, 10, -1, 0, BorderCrossing::kFailed, 1, 10, 16,
       "\nERROR (BorderMove): Invalid border type 7\n"},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Restart());
    CGBorder border;
    border.action = c.action;
    border.message = c.message ? strdup(c.message) : nullptr;
    border.targetMap = c.targetMap;
    border.x = c.x;
    border.y = c.y;
    int column = c.fromColumn, row = c.fromRow;
    BorderCrossing result = BorderCrossing::kFailed;
    printed += CaptureOutput([&] { result = BorderMove(game, &column, &row, &border, c.side, 0); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(game->map->id, c.mapAfter);
    if (c.result == BorderCrossing::kGoOn || c.result == BorderCrossing::kFailed) {
      if (c.result == BorderCrossing::kGoOn) {
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
      } else {
        EXPECT_EQ(game->partyColumn, c.column);
        EXPECT_EQ(game->partyRow, c.row);
      }
      EXPECT_EQ(printed, c.output);
    } else if (c.mapAfter != 1) {
      EXPECT_EQ(game->partyColumn, c.column);
      EXPECT_EQ(game->partyRow, c.row);
      EXPECT_EQ(game->activeChar->body->head.x, c.column);
      EXPECT_EQ(printed.substr(0, c.output.size()), c.output);
    } else {
      EXPECT_EQ(printed, c.output);
    }
  }
}

TEST_F(BorderMoveTest, AnExitGoesBackToTheExitPointWithItsStep) {
  struct ExitCase {
    int16_t dx, dy;
    int column, row;
    uint8_t borderDirection;  // after a step south into the border
  };
  // Entered Brookholm from the Vale's road at (20, 16).
  const ExitCase cases[] = {{0, 1, 20, 17, 2}, {0, 0, 20, 16, 0}};
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.dx << "," << c.dy);
    ASSERT_NO_FATAL_FAILURE(Restart());
    printed += CaptureOutput([&] { ASSERT_EQ(ChangeMapPos(game, 2, 12, 17, 1), 1); });
    PushReturnPosition(game, 1, 20, 16);
    game->borderDirection = 2;
    CGBorder border;
    border.action = kCrossExit;
    border.x = c.dx;
    border.y = c.dy;
    int column = 12, row = 18;
    printed += CaptureOutput([&] { EXPECT_EQ(BorderMove(game, &column, &row, &border, 2, 0), BorderCrossing::kHandled); });
    ASSERT_EQ(game->map->id, 1);
    EXPECT_EQ(game->partyColumn, c.column);
    EXPECT_EQ(game->partyRow, c.row);
    EXPECT_EQ(game->borderDirection, c.borderDirection);
    // The exit point is used up.
    uint16_t map = 9;
    GetReturnPosition(game, &map, nullptr, nullptr);
    EXPECT_EQ(map, 0);
  }
}

TEST_F(BorderMoveTest, AnExitPointOnAMapThatCannotBeEnteredIsKept) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  PushReturnPosition(game, 99, 3, 3);  // no such map
  CGBorder border;
  border.action = kCrossExit;
  int column = 10, row = -1;
  printed += CaptureOutput([&] { EXPECT_EQ(BorderMove(game, &column, &row, &border, 0, 0), BorderCrossing::kFailed); });
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyColumn, 10);
  EXPECT_EQ(game->partyRow, 16);
  uint16_t map = 0;
  GetReturnPosition(game, &map, nullptr, nullptr);
  EXPECT_EQ(map, 99);
}

}  // namespace
