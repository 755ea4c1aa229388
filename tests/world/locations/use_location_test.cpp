// Following locations on the demo: the town gate and the mine's ladders and
// stairs, then a location of every link type made on the Vale.
#include "world/locations/use_location.h"

#include <gtest/gtest.h>

#include <string>

#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/location_list.h"
#include "world/turns/first_person_game_fixture.h"

namespace {

// Moves the party through locations and checks where it arrives, what is printed and what the
// return stack holds. SetUp starts the demo on map 1; a test then places the party with PutParty
// or builds a location with MakeLocation, fills in its link, and follows it through Use or through
// the Enter, Climb and Descend commands. Run captures the text, while the outcome is read from the
// game's map, party cell and exit points. A change of map frees the location, so its pointer must
// not be used after a successful move to another map.
class UseLocationTest : public FirstPersonGameTest {
 protected:
  void SetUp() override {
    FirstPersonGameTest::SetUp();
    // A fatal failure inside Start returns only from Start, so the macro is needed to end SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  // The party's cell is held both in the game and in the body's head, and the two must agree.
  // Writing them directly places the party without a move or a turn.
  void PutParty(int column, int row) {
    game->partyColumn = column, game->partyRow = row;
    Body()->head.x = static_cast<int16_t>(column), Body()->head.y = static_cast<int16_t>(row);
  }

  // 0 stands for no map loaded.
  int MapID() const { return game->map ? game->map->id : 0; }
  // A location of the demo's "Brookholm" definition at (12, 16) on the Vale,
  // its link set by the test.
  CGLocation* MakeLocation() {
    CGLocation* location = CreateApplyLocation(game, 1, 12, 16);
    // ASSERT cannot be used in a function that returns a value, so a null location is only
    // reported here and callers must test the pointer themselves.
    EXPECT_NE(location, nullptr);
    PutParty(12, 16);
    return location;
  }
  LocationUse Use(CGLocation* location, std::string* out = nullptr) {
    // Run returns the printed text, so the lambda stores the result in this variable, which starts
    // as kFailed.
    LocationUse result = LocationUse::kFailed;
    const std::string text = Run([&] { result = UseLocation(game, location); });
    if (out) *out = text;
    return result;
  }
};

TEST_F(UseLocationTest, TheGateEntersTheTownAndKeepsTheWayBack) {
  std::string out;
  PutParty(10, 14);
  ASSERT_EQ(Use(GetLocationAt(game, 10, 14, 0), &out), LocationUse::kDone);
  EXPECT_EQ(MapID(), 2);
  EXPECT_EQ(game->partyColumn, 12);
  EXPECT_EQ(game->partyRow, 16);
  // The way back is the cell the party left, (10, 14) on map 1, kept in the first slot of the
  // return stack.
  EXPECT_EQ(game->exitPoints[0].map, 1);
  EXPECT_EQ(game->exitPoints[0].column, 10);
  EXPECT_EQ(game->exitPoints[0].row, 14);
  EXPECT_NE(out.find("You pass through the gate into Brookholm."), std::string::npos) << out;
}

TEST_F(UseLocationTest, DownIntoTheMineDownTheStairsAndClimbingBackOut) {
  struct Step {
    const char* what;
    int fromColumn, fromRow;
    int descend;
    int map, column, row;
    const char* echo;
  };
  // The ladder out leads one cell south of the mouth (its OFFSET 0 1).
  const Step steps[] = {
      {"the mine mouth", 36, 16, 1, 3, 1, 14, "DESCEND-Old Mine\n"},
      {"the way out", 1, 14, 0, 1, 36, 17, "CLIMB-Way Out\n"},
      {"the mine mouth again", 36, 16, 1, 3, 1, 14, "DESCEND-Old Mine\n"},
  };
  for (const Step& step : steps) {
    // Placing the party in each round matters for the third step: climbing out ends on (36, 17),
    // one cell south of the mouth, where the mine cannot be entered again. That last step leaves
    // the party on map 3 for the stairs below.
    PutParty(step.fromColumn, step.fromRow);
    const std::string out = Run([&] { EXPECT_EQ(step.descend ? game->Descend() : game->Climb(), 1); });
    EXPECT_EQ(out.rfind(step.echo, 0), 0u) << step.what << ":\n" << out;
    EXPECT_EQ(MapID(), step.map) << step.what << ":\n" << out;
    EXPECT_EQ(game->partyColumn, step.column) << step.what;
    EXPECT_EQ(game->partyRow, step.row) << step.what;
  }
  // On the first level: the stairs down to the second, and up again.
  PutParty(14, 1);
  const std::string down = Run([&] { EXPECT_EQ(game->Descend(), 1); });
  EXPECT_EQ(down.rfind("DESCEND-Stairs Down\n", 0), 0u) << down;
  EXPECT_EQ(MapID(), 4);
  EXPECT_EQ(game->partyFacing, 2);
  EXPECT_EQ(game->movedThisTurn, 0);  // the turn that followed the descent is over
  // The party now stands where the stairs lead only up, so Descend finds nothing to follow; it
  // still returns 1 and the map stays the same.
  const std::string wrongWay = Run([&] { EXPECT_EQ(game->Descend(), 1); });
  EXPECT_EQ(wrongWay, "DESCEND-WHAT?\nCMD: ");
  const std::string up = Run([&] { EXPECT_EQ(game->Climb(), 1); });
  EXPECT_EQ(up.rfind("CLIMB-Stairs Up\n", 0), 0u) << up;
  EXPECT_EQ(MapID(), 3);
  EXPECT_EQ(game->partyColumn, 14);
  EXPECT_EQ(game->partyRow, 1);
}

TEST_F(UseLocationTest, EveryLinkType) {
  struct Case {
    const char* what;
    uint8_t type;
    uint16_t map;
    int16_t x, y;
    uint8_t posType;
    uint8_t borderDirection;
    uint16_t linkObject;
    LocationUse result;
    int arrivedMap, column, row;
    const char* says;  // printed somewhere, or empty
  };
  // For a normal link, map 0 and the current map's own number both mean staying on this map. An
  // enter link uses its x and y only with a posType: kPlaceGiven takes (3, 4) as it is, 0 ignores
  // it for the map's start (12, 16), and kPlaceOffset adds to that start. So -20 gives 12 - 20 =
  // -8 and 5 gives 16 + 5 = 21, and a coordinate past either edge becomes 0. The missing object
  // fails only after the map has changed, so the party is already on map 3.
  const Case cases[] = {
      {"normal on the same map", kLinkNormal, 0, 20, 16, 0, 0, 0, LocationUse::kDone, 1, 20, 16, ""},
      {"normal on the same map, keep x", kLinkNormal, 1, -1, 16, 0, 0, 0, LocationUse::kFailed, 1, 12, 16,
       "ERROR (Use Location): X position -1 out of bounds"},
      {"normal to another map", kLinkNormal, 2, 5, 9, 0, 0, 0, LocationUse::kDone, 2, 5, 9, ""},
      {"enter at the given place", kLinkEnter, 2, 3, 4, kPlaceGiven, 0, 0, LocationUse::kDone, 2, 3, 4, ""},
      {"enter at the map's start", kLinkEnter, 2, 3, 4, 0, 0, 0, LocationUse::kDone, 2, 12, 16, ""},
      {"border after going up", kLinkBorder, 3, 0, 0, 0, 4, 0, LocationUse::kDone, 3, 14, 1, ""},
      {"enter by border when up", kLinkEnterBorder, 3, 0, 0, 0, 4, 0, LocationUse::kDone, 3, 1, 14, ""},
      {"to the stairs of level 1", kLinkObject, 3, 0, 0, 0, 0, 2, LocationUse::kDone, 3, 14, 1, ""},
      {"to a missing object", kLinkObject, 3, 0, 0, 0, 0, 9, LocationUse::kFailed, 3, 1, 14,
       "ERROR (Use Location): Destination object undefined"},
      {"an offset past the west edge", kLinkEnter, 2, -20, 1, kPlaceOffset, 0, 0, LocationUse::kDone, 2, 0, 17,
       "WARNING (Use Location): X position -8 out of bounds, using 0 instead"},
      {"an offset past the south edge", kLinkEnter, 2, 0, 5, kPlaceOffset, 0, 0, LocationUse::kDone, 2, 12, 0,
       "WARNING (Use Location): Y position 21 out of bounds, using 0 instead"},
  };
  for (const Case& c : cases) {
    // The case before may have left the party on another map and freed its location, so each one
    // starts a new game and makes its own.
    ASSERT_NO_FATAL_FAILURE(Start());
    CGLocation* location = MakeLocation();
    ASSERT_NE(location, nullptr);
    location->linkType = c.type, location->linkMap = c.map, location->linkX = c.x, location->linkY = c.y;
    location->posType = c.posType;
    location->linkObject = c.linkObject;
    game->borderDirection = c.borderDirection;
    std::string out;
    EXPECT_EQ(Use(location, &out), c.result) << c.what << ":\n" << out;
    EXPECT_EQ(MapID(), c.arrivedMap) << c.what;
    EXPECT_EQ(game->partyColumn, c.column) << c.what;
    EXPECT_EQ(game->partyRow, c.row) << c.what;
    // The body has to arrive with the party, not stay at the old column.
    EXPECT_EQ(Body()->head.x, game->partyColumn) << c.what;
    if (*c.says) {
      EXPECT_NE(out.find(c.says), std::string::npos) << c.what << ":\n" << out;
    }
  }
}

TEST_F(UseLocationTest, AnExitGoesBackToTheTopOfTheReturnStack) {
  CGLocation* location = MakeLocation();
  ASSERT_NE(location, nullptr);
  // Each exit point is a map, a column and a row. The highest slot with a map other than 0 is the
  // top of the stack, here slot 1, so the party goes to (4, 5) on map 2 and slot 0 remains for the
  // next exit.
  game->exitPoints[0] = {1, 30, 20};
  game->exitPoints[1] = {2, 4, 5};
  location->linkType = kLinkExit;
  ASSERT_EQ(Use(location), LocationUse::kDone);
  EXPECT_EQ(MapID(), 2);
  EXPECT_EQ(game->partyColumn, 4);
  EXPECT_EQ(game->partyRow, 5);
  EXPECT_EQ(game->exitPoints[1].map, 0);  // popped
  EXPECT_EQ(game->exitPoints[0].map, 1);
}

TEST_F(UseLocationTest, TheLinkIsTakenBeforeTheMapChangeFreesTheLocation) {
  // Triggers on arrival, the entry reason and a collision shift all come from
  // the location, which the change of map has freed by the time they act.
  CGLocation* location = MakeLocation();
  ASSERT_NE(location, nullptr);
  // Object 2 on map 3 forces a real change of map, so whatever is needed from the location must
  // have been copied by then.
  location->linkType = kLinkObject, location->linkMap = 3, location->linkObject = 2;
  location->flags = kLocationCheckTriggers;
  location->doTriggers = 1;
  location->screenShift = 1;
  ASSERT_EQ(Use(location), LocationUse::kDone);
  EXPECT_EQ(MapID(), 3);
  // The results are read from the game alone, because the location pointer is dangling here.
  EXPECT_EQ(game->mapEntryReason, 4);
  EXPECT_EQ(game->borderDirection, 255);
}

TEST_F(UseLocationTest, MapZeroShowsTheLocationsMessageOnly) {
  CGLocation* location = MakeLocation();
  ASSERT_NE(location, nullptr);
  // Map 0 is an error for an enter link without a message. With a message the same link counts as
  // done: the text is shown and the party stays on map 1, so the location can be used twice here.
  location->linkType = kLinkEnter, location->linkMap = 0;
  std::string out;
  EXPECT_EQ(Use(location, &out), LocationUse::kFailed);
  EXPECT_NE(out.find("ERROR (Use Location): Illegal link map value 0"), std::string::npos) << out;
  // Seven characters and the terminating zero fill the 8 bytes exactly.
  location->message = static_cast<char*>(malloc(8));
  std::snprintf(location->message, 8, "%s", "Closed.");
  EXPECT_EQ(Use(location, &out), LocationUse::kDone);
  EXPECT_NE(out.find("Closed.\n"), std::string::npos) << out;
  EXPECT_EQ(MapID(), 1);
}

TEST_F(UseLocationTest, ASplitPartyLeavesOnlyWhereTheMapAlwaysSplits) {
  CGLocation* location = MakeLocation();
  ASSERT_NE(location, nullptr);
  location->linkType = kLinkEnter, location->linkMap = 2;
  // A slot other than 0 marks the party as split, which brings the map's partySplit rule into
  // force.
  game->splitSlot = 1;
  struct Case {
    uint8_t partySplit, exitDirection;
    const char* says;
  };
  // With partySplit 1 the exit is refused outright. With 3 leaving is possible, but the rest of
  // the party has already gone by direction 2 and this exit does not match it.
  const Case cases[] = {{1, 0, "You may not exit here when the party is split\n"},
                        {3, 2, "You must use the same exit as the rest of your party\n"}};
  for (const Case& c : cases) {
    game->mapGameData->partySplit = c.partySplit;
    game->partyExitDirection = c.exitDirection;
    std::string out;
    // A refusal changes no map, so the same location serves both rounds.
    EXPECT_EQ(Use(location, &out), LocationUse::kRefused) << c.says;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(MapID(), 1);
  }
  // The split is undone so that the fixture is torn down with a whole party.
  game->splitSlot = 0;
}

TEST_F(UseLocationTest, ASignIsReadWithEnter) {
  // The sign is reached through the Enter command, which looks up the location under the party, so
  // the party has to stand on its cell.
  PutParty(13, 18);  // the stable's sign
  const std::string out = Run([&] { EXPECT_EQ(game->Enter(), 1); });
  EXPECT_EQ(out.rfind("ENTER-The sign reads:\nBrookholm Stable.", 0), 0u) << out;
}

TEST_F(UseLocationTest, OnlyOnFootUnlessTheLocationTakesVehicles) {
  CGLocation* gate = GetLocationAt(game, 10, 14, 0);
  ASSERT_NE(gate, nullptr);
  // The vehicle lives on the test's stack, so the character's pointer to it is cleared right after
  // the call, before the object goes out of scope.
  CGVehicle vehicle;
  game->activeChar->vehicle = &vehicle;
  const std::string out = Run([&] { EXPECT_EQ(CheckVehicleUseLocation(game, gate), 0); });
  game->activeChar->vehicle = nullptr;
  EXPECT_EQ(out, "-ONLY ON FOOT!\n");
  // A null location is reported and answered with 0, the same result as a refusal.
  EXPECT_EQ(Run([&] { EXPECT_EQ(CheckVehicleUseLocation(game, nullptr), 0); }),
            "\nERROR (CheckVehicleUseLocation): Missing param(s)\n");
}

}  // namespace
