// The movement commands' own rules: a paralysed character, the turn of the
// first-person facing, and cheat mode's free moves that wrap at every edge.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "support/headless_fixture.h"
#include "world/game/game.h"
#include "world/turns/terrain_world.h"

namespace {

class MovementCommandsTest : public HeadlessTest {
 protected:
  // A 9 x 9 land map with rock at (8, 4), the party at (0, 4) on a 5 x 5 view.
  void SetUp() override {
    HeadlessTest::SetUp();
    world = std::make_unique<TerrainWorld>(9, 9, std::vector<std::pair<std::pair<int, int>, uint16_t>>{
                                                      {{8, 4}, kRockTile}});
    ASSERT_NO_FATAL_FAILURE(world->PutParty(0, 4, kOnFoot));
    ASSERT_NO_FATAL_FAILURE(world->world.Show(5, 5, 0, 4));
    game()->playing = 1;
  }
  void TearDown() override {
    world.reset();
    HeadlessTest::TearDown();
  }
  CGame* game() const { return world->game(); }
  template <class Body>
  std::string Run(Body&& body) {
    return CaptureOutput(body);
  }
  std::unique_ptr<TerrainWorld> world;
};

TEST_F(MovementCommandsTest, ParalysedLegsRefuseTheStepByVerbosity) {
  game()->activeChar->body->legsParalysed = 3;
  game()->verbosity = 2;
  EXPECT_EQ(Run([&] { EXPECT_EQ(game()->MoveStep(1, 0, "EAST"), 1); }),
            "EAST\nCan't move (legs paralyzed)\nCMD: ");
  game()->verbosity = 1;
  EXPECT_EQ(Run([&] { EXPECT_EQ(game()->MoveStep(1, 0, "EAST"), 1); }), "EAST\nCMD: ");
  EXPECT_EQ(game()->partyColumn, 0);
}

TEST_F(MovementCommandsTest, ABlockedStepEndsTheEchoLine) {
  ASSERT_NO_FATAL_FAILURE(world->PutParty(7, 4, kOnFoot));
  EXPECT_EQ(Run([&] { EXPECT_EQ(game()->MoveStep(1, 0, "EAST"), 1); }), "EAST--INVALID MOVE!\nCMD: ");
  EXPECT_EQ(game()->partyColumn, 7);
}

TEST_F(MovementCommandsTest, CheatMovesWrapAndLookAtNothing) {
  game()->cheatMode = 1;
  // West from column 0 lands on the last column, on rock, whatever the borders say.
  EXPECT_EQ(Run([&] { EXPECT_EQ(game()->MoveStep(-1, 0, "WEST"), 1); }),
            "WEST\nDBG: Position: 8 4, Facing: NORTH\nCMD: ");
  EXPECT_EQ(game()->partyColumn, 8);
  EXPECT_EQ(game()->activeChar->body->head.x, 8);
  EXPECT_EQ(Run([&] { EXPECT_EQ(game()->MoveStep(0, 5, "SOUTH"), 1); }),
            "SOUTH\nDBG: Position: 8 0, Facing: NORTH\nCMD: ");
  // A locked view keeps a cheat move inside it.
  game()->viewLocked = 1;
  game()->partyScreenColumn = 4;
  game()->partyScreenRow = 2;
  game()->lockWidth = 4;
  game()->lockHeight = 4;
  EXPECT_EQ(Run([&] { EXPECT_EQ(game()->MoveStep(1, 0, "EAST"), 1); }),
            "EAST\nBlocked\nDBG: Position: 8 0, Facing: NORTH\nCMD: ");
  EXPECT_EQ(Run([&] { EXPECT_EQ(game()->TurnFP(-1, "LEFT"), 1); }), "LEFT\nDBG: Position: 8 0, Facing: WEST\nCMD: ");
}

TEST_F(MovementCommandsTest, TurnsWrapAroundTheCompass) {
  game()->fpTurningFree = 1;  // no world turn for a turn
  const struct {
    uint8_t from;
    int turn;
    uint8_t to;
  } cases[] = {{0, -1, 3}, {3, 1, 0}, {1, 1, 2}, {2, -1, 1}};
  for (const auto& c : cases) {
    game()->partyFacing = c.from;
    Run([&] { EXPECT_EQ(game()->TurnFP(c.turn, "TURN"), 1); });
    EXPECT_EQ(game()->partyFacing, c.to);
    EXPECT_EQ(game()->activeChar->body->head.facing, c.to);
  }
}

}  // namespace
