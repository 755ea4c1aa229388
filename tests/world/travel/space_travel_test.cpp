// Space travel from the Vale in the demo's Star Arrow: warps for fuel, an
// orbit that cannot be landed from, a cancelled warp, a collision and the
// landing back on the Vale.
#include "world/travel/space_travel.h"

#include <gtest/gtest.h>

#include <string>

#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/vehicle_list.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/turn_game_fixture.h"

namespace {

constexpr uint16_t kStarArrow = 4;
constexpr uint16_t kFuelCell = 21;

class SpaceTravelTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    QuietWorld();
    craft = CreateVehicle(game, kStarArrow);
    ASSERT_NE(craft, nullptr);
    ASSERT_EQ(BoardVehicle(game, craft), 1);
    fuel = game->GetInvItemObj(kFuelCell);
    ASSERT_NE(fuel, nullptr);
    fuel->quantity = 2;
    printed.clear();
  }
  std::string Travel(int expected = 1) {
    return Run([&] { EXPECT_EQ(TravelInSpace(game, craft), expected); });
  }

  CGVehicle* craft = nullptr;
  CGItem* fuel = nullptr;
};

TEST_F(SpaceTravelTest, AWarpCostsOneFuelAndAMoonOfNoMapCannotBeLandedOn) {
  game->cheatMode = 1;  // F12 ends the trip
  ASSERT_NO_FATAL_FAILURE(QueueKeys(
      "wait 200\nkey H\nwait 200\ntext 5\nkey RETURN\ntext 5\nkey RETURN\ntext 5\nkey RETURN\nwait 200\nkey L\nwait 200\n"
      "key H\nwait 200\ntext 1\nkey RETURN\nkey RETURN\nwait 200\nkey F12\nwait 500\n"));
  const std::string out = Travel();
  EXPECT_EQ(out.rfind("PREPARE FOR LAUNCH!\nWARP ENGAGED!\nIN ORBIT AROUND Demo Vale.\nCMD: ", 0), 0u) << out;
  EXPECT_NE(out.find("PREPARE FOR WARP!\nWARP ENGAGED!\nIN ORBIT AROUND Red Moon.\nCMD: LAND\nNOT HERE!\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("(DEBUG EXIT)"), std::string::npos) << out;
  // The second warp was cancelled at YPOS=: no fuel for it.
  EXPECT_EQ(fuel->quantity, 1);
  EXPECT_EQ(game->map->id, 1);
}

TEST_F(SpaceTravelTest, WarpingIntoTheShardWrecksTheCraft) {
  ASSERT_NO_FATAL_FAILURE(
      QueueKeys("wait 200\nkey H\nwait 200\ntext 9\nkey RETURN\ntext 0\nkey RETURN\ntext 9\nkey RETURN\nwait 200\nkey Q\nwait 500\n"));
  const std::string out = Travel();
  EXPECT_NE(out.find("COLLISION WITH Shard!"), std::string::npos) << out;
}

// A typed coordinate is held to 32 bits: 2^32 + 9 is no longer the Shard's 9.
TEST_F(SpaceTravelTest, ACoordinatePast32BitsNeverWrapsOntoAnObject) {
  ASSERT_NO_FATAL_FAILURE(QueueKeys("wait 200\nkey H\nwait 200\ntext 4294967305\nkey RETURN\ntext 0\nkey RETURN\n"
                                    "text 9\nkey RETURN\nwait 200\nkey Q\nwait 500\n"));
  const std::string out = Travel();
  EXPECT_NE(out.find("PREPARE FOR WARP!"), std::string::npos) << out;
  EXPECT_EQ(out.find("COLLISION WITH Shard!"), std::string::npos) << out;
  EXPECT_EQ(fuel->quantity, 1);
}

TEST_F(SpaceTravelTest, WithoutFuelThereIsNoWarp) {
  game->cheatMode = 1;
  fuel->quantity = 0;
  ASSERT_NO_FATAL_FAILURE(QueueKeys(
      "wait 200\nkey H\nwait 200\ntext 5\nkey RETURN\ntext 5\nkey RETURN\ntext 5\nkey RETURN\nwait 200\nkey F12\nwait 500\n"));
  const std::string out = Travel();
  EXPECT_NE(out.find("NO FUEL!"), std::string::npos) << out;
  EXPECT_EQ(out.find("Red Moon"), std::string::npos) << out;
}

// The Star Arrow has no flight terrain class: it lands by its movement class
// (LAND), so open ground takes it.
TEST_F(SpaceTravelTest, LandingOnTheValeScansItUntilL) {
  ASSERT_NO_FATAL_FAILURE(QueueKeys("wait 200\nkey L\nwait 450\nkey L\nwait 500\n"));
  const std::string out = Travel();
  EXPECT_NE(out.find("LAND\n"), std::string::npos) << out;
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyColumn, 0);  // the scan runs down the first column
  EXPECT_GE(game->partyRow, 2);  // below the mountains of the top rows
  EXPECT_NE(out.find("LAND Star Arrow."), std::string::npos) << out;
  EXPECT_GT(Body()->hp, 0) << out;
}

}  // namespace
