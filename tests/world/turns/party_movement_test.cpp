// The party's step: its direction, the cell ahead's objects and terrain, a
// boat's wind, slow terrain, the locked view's shift and a map edge without
// a border.
#include "world/turns/party_movement.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/records_support.h"
#include "support/headless_fixture.h"
#include "world/turns/terrain_world.h"

namespace {

TEST(PartyMovementTest, MoveDirectionOfAStep) {
  struct Case {
    int dx, dy;
    uint8_t direction;
  };
  const Case cases[] = {{0, -1, 0}, {1, 0, 1}, {0, 1, 2}, {-1, 0, 3}, {0, 0, 255},
                        {1, -1, 0}, {-1, -1, 0}, {1, 1, 1}, {-1, 1, 2}, {5, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(GetMoveDir(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

class PartyStepTest : public HeadlessTest {
 protected:
  // A 9 x 9 land map: rock north of the party's (4, 4), water west of it,
  // forest east, a fence item south-east; shown on a 5 x 5 view.
  void SetUp() override {
    HeadlessTest::SetUp();
    world = std::make_unique<TerrainWorld>(9, 9, std::vector<std::pair<std::pair<int, int>, uint16_t>>{
                                                      {{4, 3}, kRockTile}, {{3, 4}, kWaterTile}, {{5, 4}, kForestTile}});
    ASSERT_NO_FATAL_FAILURE(world->PutItem(5, 5, kFenceTile));
    ASSERT_NO_FATAL_FAILURE(world->PutParty(4, 4, kOnFoot));
    ASSERT_NO_FATAL_FAILURE(world->world.Show(5, 5, 4, 4));
    game()->map->id = 1;
  }
  void TearDown() override {
    world.reset();
    HeadlessTest::TearDown();
  }
  CGame* game() const { return world->game(); }
  PartyMove Move(int dx, int dy) {
    PartyMove result = PartyMove::kFailed;
    printed += CaptureOutput([&] { result = MovePC(game(), dx, dy); });
    return result;
  }

  std::unique_ptr<TerrainWorld> world;
  std::string printed;
};

TEST_F(PartyStepTest, BlockedCellsLeaveThePartyWhereItIs) {
  EXPECT_EQ(Move(0, -1), PartyMove::kBlocked);  // rock
  EXPECT_EQ(game()->borderDirection, 0);  // the way tried is kept all the same
  EXPECT_EQ(Move(-1, 0), PartyMove::kBlocked);  // water on foot
  EXPECT_EQ(game()->borderDirection, 3);
  EXPECT_EQ(Move(1, 1), PartyMove::kBlocked);  // the fence on top of land
  EXPECT_EQ(game()->partyColumn, 4);
  EXPECT_EQ(game()->partyRow, 4);
  EXPECT_EQ(game()->movedThisTurn, 0);
  EXPECT_EQ(printed, "");
}

TEST_F(PartyStepTest, AStepMovesThePartyItsBodyAndTheView) {
  EXPECT_EQ(Move(0, 1), PartyMove::kMade);
  EXPECT_EQ(game()->partyColumn, 4);
  EXPECT_EQ(game()->partyRow, 5);
  EXPECT_EQ(game()->activeChar->body->head.y, 5);
  EXPECT_EQ(game()->movedThisTurn, 3);
  EXPECT_EQ(game()->borderDirection, 2);
  EXPECT_EQ(game()->redrawNeeded, 1);
  int x = 0, y = 0;
  game()->overhead->GetPos(&x, &y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(game()->autoTurns, 0);
  EXPECT_EQ(printed, "");
}

TEST_F(PartyStepTest, SlowTerrainAddsAutomaticTurns) {
  EXPECT_EQ(Move(1, 0), PartyMove::kMade);  // forest costs the walker one turn
  EXPECT_EQ(game()->autoTurns, 1);
  EXPECT_EQ(game()->fastAutoTurns, 1);
  EXPECT_EQ(printed, "--SLOW MOVEMENT!");
  // On horseback forest costs two (TerrainInfo of this world).
  printed.clear();
  game()->activeChar->body->def->moveClass = kOnHorseback;
  EXPECT_EQ(Move(-1, 0), PartyMove::kMade);
  EXPECT_EQ(Move(1, 0), PartyMove::kMade);
  EXPECT_EQ(game()->autoTurns, 3);
}

TEST_F(PartyStepTest, TheWindStopsAndSlowsABoat) {
  CGVehicleDef boatDef;
  boatDef.wind = 1;  // needs wind
  CGVehicle* boat = new CGVehicle;  // the character's to free
  boat->def = &boatDef;
  game()->activeChar->vehicle = boat;
  game()->currentWind = 5;  // calm
  EXPECT_EQ(Move(0, 1), PartyMove::kBlocked);
  game()->currentWind = 3;  // blowing south
  EXPECT_EQ(Move(0, 1), PartyMove::kMade);
  EXPECT_EQ(game()->autoTurns, 1);
  EXPECT_EQ(printed, "--SLOW MOVEMENT!");
  // Without wind on the map the boat's wind use is not looked at.
  game()->currentWind = 0;
  EXPECT_EQ(Move(0, 1), PartyMove::kMade);
  EXPECT_EQ(game()->autoTurns, 1);
}

TEST_F(PartyStepTest, ALockedViewShiftsInsteadOfStepping) {
  // Locked with the party in the view's middle: its cell there is (2, 2) of 0-4.
  game()->viewLocked = 1;
  game()->partyScreenColumn = 4;  // at the view's east edge
  game()->partyScreenRow = 2;
  game()->lockWidth = 4;
  game()->lockHeight = 4;
  // East leaves the view: the view shows the target column, the party stays
  // even though its way (forest) would be open, and no step is made.
  EXPECT_EQ(Move(1, 0), PartyMove::kHandled);
  EXPECT_EQ(game()->partyColumn, 4);
  EXPECT_EQ(game()->partyScreenColumn, 1);
  int x = 0, y = 0;
  game()->overhead->GetPos(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(printed, " VIEW SHIFT\nCMD: ");
  // Inside the view the party steps and its view cell follows; blocked stays blocked.
  printed.clear();
  EXPECT_EQ(Move(0, -1), PartyMove::kBlocked);
  EXPECT_EQ(Move(0, 1), PartyMove::kMade);
  EXPECT_EQ(game()->partyScreenRow, 3);
  game()->overhead->GetPos(&x, &y);
  EXPECT_EQ(y, 4);  // the view did not move
}

TEST_F(PartyStepTest, AnEdgeWithoutABorderRefusesTheStep) {
  ASSERT_NO_FATAL_FAILURE(world->PutParty(0, 0, kOnFoot));
  EXPECT_EQ(Move(-1, 0), PartyMove::kHandled);
  EXPECT_EQ(printed, "\n--INVALID MOVE!\nCMD: ");
  EXPECT_EQ(game()->partyColumn, 0);
}

}  // namespace
