// The cell next to the party that a command aims at, on the demo's Vale,
// which wraps east to west and has blocked mountain rows north and south.
#include <gtest/gtest.h>

#include <string>

#include "world/maps/map_positions.h"
#include "world/turns/turn_game_fixture.h"

namespace {

class TargetPositionTest : public TurnGameTest {};

TEST_F(TargetPositionTest, ADirectionKeyAimsAtTheNeighbouringCell) {
  struct Case {
    int column, row;
    const char* keys;
    int result, targetColumn, targetRow;
    const char* printed;
  };
  const Case cases[] = {
      {10, 16, "key UP\n", 1, 10, 15, "-NORTH"},
      // West of column 0 is the last column of the same row.
      {0, 16, "key LEFT\n", 1, 39, 16, "-WEST"},
      {39, 16, "key RIGHT\n", 1, 0, 16, "-EAST"},
      // The north edge does not wrap: the cell lies off the map.
      {10, 0, "key UP\n", 0, -1, -1, "-NORTH\nNOT HERE!\n"},
      {10, 16, "key SPACE\n", 0, -1, -1, "-NOT HERE!\n"},
  };
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    game->partyColumn = c.column;
    game->partyRow = c.row;
    ASSERT_NO_FATAL_FAILURE(QueueKeys(c.keys));
    int column = -1, row = -1, result = -1;
    const std::string printed = Run([&] { result = PromptTargetPosition(game, &column, &row); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(column, c.targetColumn);
    EXPECT_EQ(row, c.targetRow);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(TargetPositionTest, TheFirstPersonViewAimsAheadWithoutAKey) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  game->displayType = 2;
  game->partyColumn = 10;
  game->partyRow = 16;
  game->partyFacing = 1;  // east
  int column = -1, row = -1, result = -1;
  const std::string printed = Run([&] { result = PromptTargetPosition(game, &column, &row); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(column, 11);
  EXPECT_EQ(row, 16);
  EXPECT_EQ(printed, "");
}

}  // namespace
