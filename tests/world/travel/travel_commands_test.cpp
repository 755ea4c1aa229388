// The travel, rest, yell and screen-lock commands on the demo's Vale: what
// each prints and whether a turn passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/vehicle_list.h"
#include "world/turns/turn_game_fixture.h"

namespace {

// Runs party commands on a demo game by calling the game's own methods, then compares the printed
// text, the return value and the state left behind. SetUp gives each test a new, quiet game and
// drops the start-up text. Keys a command will read have to be queued before Run, which carries
// out the call and hands back its output. The boarding tests first alter the game's definitions,
// then check vehicle, map cell, inventory stack and torch charge together, so that a boarding left
// half done shows up.
class TravelCommandsTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    QuietWorld();
    printed.clear();
  }
};

TEST_F(TravelCommandsTest, RefusalsAndPlainCommandsPrintTheirWords) {
  struct Case {
    const char* name;
    std::function<int(CGame*)> command;
    const char* keys;
    const char* starts;  // the output begins with it
    int turn;            // a world turn passed
  };
  // The rows share one game and run in order, so the zoomAttack cleared by the rest row stays 0
  // for the rows after it.
  const Case cases[] = {
      {"launch on foot", [](CGame* g) { return g->LaunchLand(); }, "", "LAUNCH--WHAT?\nCMD: ", 0},
      {"exit on foot", [](CGame* g) { return g->ExitVehicle(); }, "", "EXIT WHAT?\nCMD: ", 0},
      {"rest where attacks are no encounters", [](CGame* g) { g->zoomAttack = 0; return g->Rest(); }, "",
       "REST\nNOT HERE!\nCMD: ", 0},
      {"enter nowhere", [](CGame* g) { return g->Enter(); }, "", "ENTER WHAT?\nCMD: ", 0},
      {"climb nothing", [](CGame* g) { return g->Climb(); }, "", "CLIMB-WHAT?\nCMD: ", 0},
      {"board nothing", [](CGame* g) { return g->Board(); }, "", "BOARD WHAT?\nCMD: ", 0},
      {"use the vehicle on foot", [](CGame* g) { return g->Use(2); }, "", "USE--WHAT?\nCMD: ", 0},
      {"yell", [](CGame* g) { return g->Yell(); }, "text help\nkey RETURN\n", "YELL WHAT?\n", 1},
      {"jump", [](CGame* g) { return g->Jump(); }, "", "JUMP...UP AND DOWN\n", 1},
  };
  for (const Case& c : cases) {
    if (*c.keys) {
      ASSERT_NO_FATAL_FAILURE(QueueKeys(c.keys));
    }
    int result = -1;
    // After a refusal the 9 is still there, so the comparison with 0 is false and matches turn 0;
    // after a yell or a jump it reads 0 and matches turn 1.
    game->movedThisTurn = 9;  // the world turn clears it
    const std::string out = Run([&] { result = c.command(game); });
    EXPECT_EQ(result, 1) << c.name;
    // A prefix test: a command that passes a turn may print more after its own words.
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << c.name << ":\n" << out;
    EXPECT_EQ(game->movedThisTurn == 0, c.turn != 0) << c.name << ":\n" << out;
  }
}

TEST_F(TravelCommandsTest, YellHandsTheWordsToTheYellScript) {
  ASSERT_NO_FATAL_FAILURE(QueueKeys("text help\nkey RETURN\n"));
  const std::string out = Run([&] { game->Yell(); });
  EXPECT_NE(out.find("Nobody comes. You will have to help yourself - press F1."), std::string::npos) << out;
}

TEST_F(TravelCommandsTest, AUseModeOutsideTheThreeFails) {
  // Use(2) on foot is an ordinary refusal with result 1, while mode 3 gives 0 and an error line
  // with no command prompt after it.
  EXPECT_EQ(Run([&] { EXPECT_EQ(game->Use(3), 0); }), "\nERROR (Use): Invalid mode 3\n");
}

TEST_F(TravelCommandsTest, F8LocksAndUnlocksTheOverheadView) {
  EXPECT_EQ(Run([&] { EXPECT_EQ(game->ToggleScreenLock(), 1); }), "Screen locked\nCMD: ");
  EXPECT_EQ(game->viewLocked, 1);
  // Relies on the lock set by the call above. Locking has to print exactly its two lines, but here
  // other text may surround them.
  const std::string unlocked = Run([&] { EXPECT_EQ(game->ToggleScreenLock(), 1); });
  EXPECT_NE(unlocked.find("Screen unlocked\nCMD: "), std::string::npos) << unlocked;
  EXPECT_EQ(game->viewLocked, 0);
}

TEST_F(TravelCommandsTest, ScreenLockOptionsNeedALockForCentreAndFit) {
  struct Case {
    const char* key;
    const char* answer;
  };
  // No lock is set in this test, so C and F end in their refusal; Q is none of the letters
  // offered. All three still return 1.
  const Case cases[] = {{"key C\n", "CENTER\nScreen locking not active\nCMD: "},
                        {"key F\n", "FIT\nScreen locking not active\nCMD: "},
                        {"key Q\n", "NONE!\nCMD: "}};
  const std::string menu = "Screen locking options\nC: Center\nM: Set/reset map default position\n"
                           "F: Fit by map and position\n? ";
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(QueueKeys(c.key));
    EXPECT_EQ(Run([&] { EXPECT_EQ(game->ScreenLockOptions(), 1); }), menu + c.answer) << c.key;
  }
}

TEST_F(TravelCommandsTest, CastingModeTakesZeroOrOneOnly) {
  struct Case {
    const char* typed;
    uint8_t mode;
    const char* answer;
  };
  // The order matters: the rejected 2 expects the mode 1 left by the first row, which shows that a
  // bad value changes nothing, and only then does 0 reset it.
  const Case cases[] = {{"1", 1, "Cast mode=1\n"}, {"2", 1, "None\n"}, {"0", 0, "Cast mode=0\n"}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(QueueKeys((std::string("text ") + c.typed + "\nkey RETURN\n").c_str()));
    const std::string out = Run([&] { EXPECT_EQ(game->CastingModeOptions(), 1); });
    EXPECT_NE(out.find(c.answer), std::string::npos) << c.typed << ":\n" << out;
    EXPECT_EQ(game->castingMode, c.mode) << c.typed;
  }
}

TEST_F(TravelCommandsTest, BoardingTheHorseTakesItOffTheMapAndExitPutsItBack) {
  // The position is kept both in the game and in the body's head, so the two are set together.
  game->partyColumn = 14, game->partyRow = 18;  // the stable's horse
  Body()->head.x = 14, Body()->head.y = 18;
  const std::string boarded = Run([&] { EXPECT_EQ(game->Board(), 1); });
  EXPECT_EQ(boarded.rfind("BOARD Bramble\n", 0), 0u) << boarded;
  ASSERT_NE(game->activeChar->vehicle, nullptr);
  // A boarded vehicle hangs on the character and is no longer found on its cell.
  EXPECT_EQ(GetVehicleAt(game, 14, 18, 0), nullptr);
  EXPECT_EQ(game->partyIcon, 501);  // the rider on grass, as the turn after boarding gives it
  const std::string left = Run([&] { EXPECT_EQ(game->ExitVehicle(), 1); });
  EXPECT_EQ(left.rfind("EXIT\n", 0), 0u) << left;
  EXPECT_EQ(game->activeChar->vehicle, nullptr);
  ASSERT_NE(GetVehicleAt(game, 14, 18, 0), nullptr);
  EXPECT_STREQ(GetVehicleAt(game, 14, 18, 0)->GetName(), "Bramble");
}

TEST_F(TravelCommandsTest, ExitOnACellThatHoldsSomethingKeepsTheVehicle) {
  game->partyColumn = 14, game->partyRow = 18;
  Body()->head.x = 14, Body()->head.y = 18;
  Run([&] { game->Board(); });
  // Created only after boarding, so that Board has just the horse to find here.
  ASSERT_NE(CreateApplyVehicle(game, 1, 14, 18), nullptr);  // a boat left on the same cell
  EXPECT_EQ(Run([&] { EXPECT_EQ(game->ExitVehicle(), 1); }), "EXIT NOT HERE!\nCMD: ");
  EXPECT_NE(game->activeChar->vehicle, nullptr);
}

// The torch the character holds, used charge by charge: the item a vehicle
// or a BOARD creature wants in the cases below.
CGItem* WantedTorch(CGame* game) {
  CGItemDef* torch = DefinitionByID<CGItemDef>(game->itemDefs, 3);
  if (!torch) return nullptr;
  torch->useCharges = 1;
  CGItem* held = game->GetInvItemObj(3);
  // With two charges or more, using one lowers charges by 1 and leaves quantity alone, which the
  // tests count on. A null return stops the caller at its ASSERT.
  return held && held->quantity >= 1 && held->charges >= 2 ? held : nullptr;
}

// Boarding a second horse from the first, which goes into the inventory: it
// is stored before it is left, so whatever fails the party rides one of them
// and the other is held (the leak check of the sanitizer build sees a lost one).
// The second horse wants a torch, whose charge is used only when the party
// rides it: a store that fails keeps the torch whole.
struct CraftCase {
  const char* name;
  int brokenEngine;  // the horse's engine sound cannot be played
  int itemIsVehicle;
  // What Board returns, kept apart from ridesNew because the two can differ: with the broken
  // engine sound Board gives 0, yet the party ends up on the second horse.
  int result;
  int ridesNew;
};

class BoardFromCraftTest : public TravelCommandsTest, public ::testing::WithParamInterface<CraftCase> {};

TEST_P(BoardFromCraftTest, TheCraftIsStoredBeforeItIsLeft) {
  const CraftCase& c = GetParam();
  {
    game->partyColumn = 14, game->partyRow = 18;
    Body()->head.x = 14, Body()->head.y = 18;
    Run([&] { EXPECT_EQ(game->Board(), 1); });
    CGVehicle* first = game->activeChar->vehicle;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->def, nullptr);
    CGItemDef* form = DefinitionByID<CGItemDef>(game->itemDefs, 1);
    ASSERT_NE(form, nullptr);
    // Item 1 becomes the inventory form of the horse, with refID naming the horse's definition. In
    // the StackCannotHoldACraft row the type 0 is what makes storing fail.
    form->head.type = c.itemIsVehicle ? kItemTypeVehicle : 0;
    form->refID = first->def->head.id;
    form->weight = 0;
    first->def->portableItem = 1;
    CGVehicle* second = CreateApplyVehicle(game, first->def->head.id, 14, 18);
    ASSERT_NE(second, nullptr);
    // Set after the first horse was boarded, so that boarding asked for no torch. The second horse
    // has the same definition id and therefore wants item 3 as well.
    first->def->items[0] = 3;
    CGItem* torch = WantedTorch(game);
    ASSERT_NE(torch, nullptr);
    const int torches = torch->quantity, charges = torch->charges;
    if (c.brokenEngine) {
      game->soundOn = 1;
      first->def->sounds[1] = 999;
    }
    CGItem* stack = game->GetInvItemObj(1);
    ASSERT_NE(stack, nullptr);
    // The stack starts without a craft, so one found in it later can only come from this boarding.
    ASSERT_EQ(stack->GetVehicle(), nullptr);
    const int held = stack->quantity;
    // The key sends the first horse into the inventory.
    ASSERT_NO_FATAL_FAILURE(QueueKeys("key I\n"));
    const std::string said = Run([&] { EXPECT_EQ(game->Board(), c.result); });
    // Reset in every row, so that nothing after the boarding runs into the broken sound.
    game->soundOn = 0;
    first->def->sounds[1] = 0;
    // Chosen by ridesNew and not by result: the engine sound row returns 0 but must still show the
    // first horse stored, the stack one larger, the cell empty and one charge used.
    if (c.ridesNew) {
      EXPECT_EQ(game->activeChar->vehicle, second) << said;
      EXPECT_EQ(stack->GetVehicle(), first);
      EXPECT_EQ(stack->quantity, held + 1);
      EXPECT_EQ(GetVehicleAt(game, 14, 18, 0), nullptr);
      EXPECT_EQ(torch->charges, charges - 1);
    } else {
      // A failed store has to leave everything as it was, with the second horse still on the cell.
      EXPECT_EQ(game->activeChar->vehicle, first) << said;
      EXPECT_EQ(stack->GetVehicle(), nullptr);
      EXPECT_EQ(stack->quantity, held);
      EXPECT_EQ(GetVehicleAt(game, 14, 18, 0), second);
      EXPECT_EQ(torch->charges, charges);
    }
    // Holds in both branches, since boarding uses up a charge and not a whole torch.
    EXPECT_EQ(torch->quantity, torches);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardFromCraftTest,
                         ::testing::Values(CraftCase{"Stored", 0, 1, 1, 1}, CraftCase{"EngineSoundFailsOnLeaving", 1, 1, 0, 1},
                                           CraftCase{"StackCannotHoldACraft", 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<CraftCase>& info) { return std::string(info.param.name); });

// A BOARD creature that wants a torch becomes its vehicle; when the vehicle
// cannot be made the boarding fails whole: the creature stays and so does
// the torch's charge.
struct BoardCreatureCase {
  const char* name;
  // Serves twice: it picks the vehicle id the creature turns into, and it is the result expected
  // from Board.
  int vehicleMade;
};

class BoardCreatureTest : public TravelCommandsTest, public ::testing::WithParamInterface<BoardCreatureCase> {};

TEST_P(BoardCreatureTest, TheWantedItemIsUsedOnlyWhenBoarded) {
  const BoardCreatureCase& c = GetParam();
  // The creature is placed on the party's own starting cell, so nobody has to be moved before
  // boarding.
  const int x = game->partyColumn, y = game->partyRow;
  CGCreature* pony = CreateApplyCreature(game, 5, x, y, 0);
  ASSERT_NE(pony, nullptr);
  ASSERT_NE(pony->def, nullptr);
  constexpr uint16_t kHorse = 2;
  // Makes sure the horse's definition exists, so that the Boarded row cannot fail merely for want
  // of it.
  ASSERT_NE(DefinitionByID<CGVehicleDef>(game->vehicleDefs, kHorse), nullptr);
  pony->def->boardFlags |= 1;
  pony->def->board1 = c.vehicleMade ? kHorse : 999;
  pony->def->board2 = 3;
  CGItem* torch = WantedTorch(game);
  ASSERT_NE(torch, nullptr);
  const int torches = torch->quantity, charges = torch->charges;
  const std::string said = Run([&] { EXPECT_EQ(game->Board(), c.vehicleMade); });
  EXPECT_EQ(torch->quantity, torches) << said;
  if (c.vehicleMade) {
    ASSERT_NE(game->activeChar->vehicle, nullptr) << said;
    EXPECT_EQ(game->activeChar->vehicle->def->head.id, kHorse);
    EXPECT_EQ(GetCreatureAt(game, x, y, 0), nullptr);
    EXPECT_EQ(torch->charges, charges - 1);
  } else {
    EXPECT_EQ(game->activeChar->vehicle, nullptr) << said;
    // Compared by pointer: the very same creature must still stand there, not a new one made in
    // its place.
    EXPECT_EQ(GetCreatureAt(game, x, y, 0), pony);
    EXPECT_EQ(torch->charges, charges);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardCreatureTest,
                         ::testing::Values(BoardCreatureCase{"Boarded", 1}, BoardCreatureCase{"NoSuchVehicle", 0}),
                         [](const ::testing::TestParamInfo<BoardCreatureCase>& info) {
                           // GoogleTest uses this as the test's suffix, so a new row needs a
                           // unique name without spaces or punctuation.
                           return std::string(info.param.name);
                         });

}  // namespace
