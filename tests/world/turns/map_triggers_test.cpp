// Map triggers on a small map with its trigger list read from a real
// triglist file: the flags that hold a trigger back, ONCE, REMOVE, the
// re-check after a move, the order of the kinds, the cap on re-checks and
// a map change in the middle of a walk over the area triggers.
#include "world/turns/map_triggers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/tables/encounter_table.h"
#include "script/dispatch/script_call.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "script/script_game_fixture.h"

namespace {

using script_test::ScriptGameTest;
using script_test::StandIn;
using Lines = std::vector<std::string>;

constexpr int kWidth = 12;
constexpr int kHeight = 10;

// Stands in for Teleport: "Teleport x y" moves the party and its body on
// the map and asks for the new cell's triggers, as the real command does;
// "Teleport x y m" enters map m instead: the lists of the map left are
// freed and those of triglist<m>.dat loaded, as a map change does.
// "Teleport x y m KEEP" keeps the map left in memory (EnterKeepingMap).
int EnterKeepingMap(CScriptCall& call);

void MoveParty(CScriptCall& call) {
  CGame* game = call.game;
  game->partyColumn = call.Short(0);
  game->partyRow = call.Short(1);
  CGCreature* body = game->activeChar->body;
  body->head.x = call.Short(0);
  body->head.y = call.Short(1);
  game->movedThisTurn = 7;
}

int TeleportStandIn(CScriptCall& call) {
  CGame* game = call.game;
  if (call.Count() >= 4) return EnterKeepingMap(call);
  MoveParty(call);
  if (call.Count() < 3) {
    game->triggerRecheck = 1;
    return 1;
  }
  game->map->id = call.UShort(2);
  game->objectMap->ClearTriggers();
  game->mapGameData->triggerList = call.UShort(2);
  game->scriptFlags |= kScriptFlagTeleported;
  return LoadMapTriggers(game);
}

// The current map is kept whole in memory with the party's cell on the
// return stack, and map m, with the triggers of triglist<m>.dat, takes its
// place.
int EnterKeepingMap(CScriptCall& call) {
  CGame* game = call.game;
  PushReturnPosition(game, game->map->id, static_cast<int16_t>(game->partyColumn), static_cast<int16_t>(game->partyRow));
  const uint16_t leftID = game->map->id;
  std::unique_ptr<CMapBuffer> left = DetachMapState(game);
  if (!PutMapBuffer(game->mapBuffers, leftID, &left)) return 0;
  game->map = new CGMap;
  game->map->id = call.UShort(2);
  game->objectMap = new CGQMap;
  if (!game->objectMap->Create(kWidth, kHeight, 16)) return 0;
  game->mapGameData = new CGMapGameData;
  game->mapGameData->triggerList = call.UShort(2);
  MoveParty(call);
  game->scriptFlags |= kScriptFlagTeleported;
  return LoadMapTriggers(game);
}

class MapTriggersTest : public ScriptGameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScriptGameTest::SetUp());
    game.map = new CGMap;
    game.map->id = 1;
    game.objectMap = new CGQMap;
    ASSERT_EQ(game.objectMap->Create(kWidth, kHeight, 16), 1);
    game.mapWidth = kWidth;
    game.mapHeight = kHeight;
    game.mapGameData = new CGMapGameData;
    game.mapGameData->triggerList = 1;
    game.activeChar = new CGPC;
    game.activeChar->body = new CGCreature;
    game.creaturesSkipTurn = 0;
    game.movedThisTurn = 1;
    StandAt(1, 1);
  }

  // DATA1\triglist<n>.dat with the header and the lines; for list 1 the
  // map's triggers are loaded from it.
  void WriteList(int list, const std::string& lines) {
    ASSERT_NO_FATAL_FAILURE(WriteScript("triglist" + std::to_string(list) + ".dat", "KESTRELVAN1987 DATA V1\n" + lines));
    if (list == 1) {
      ASSERT_EQ(LoadMapTriggers(&game), 1);
    }
  }
  void StandAt(int x, int y) {
    game.partyColumn = x;
    game.partyRow = y;
    Body()->head.x = static_cast<int16_t>(x);
    Body()->head.y = static_cast<int16_t>(y);
  }
  CGCreature* Body() { return game.activeChar->body; }
  CGTrigger* Trigger(int id) { return static_cast<CGTrigger*>(game.triggers->GetByID(static_cast<int16_t>(id))); }
  // The position and area triggers of the body's cell, with what they
  // printed; what they print is what these tests read.
  Lines Check() {
    return Run([&] { (void)CheckPosAndAreaTriggers(&game, Body()); });
  }
};

TEST_F(MapTriggersTest, FlagsHoldATriggerBackInTheirOrder) {
  struct Case {
    const char* name;
    const char* flags;  // keyword lines after the T: line
    void (*setUp)(CGame* game, CGTrigger* trigger);
    int fires;
  };
  auto none = [](CGame*, CGTrigger*) {};
  const Case cases[] = {
      {"plain", "", none, 1},
      {"running", "", [](CGame*, CGTrigger* t) { t->flags |= kTriggerRunning; }, 0},
      {"NODARK in the dark", "NODARK\n", [](CGame* g, CGTrigger*) { g->dark = 1; }, 0},
      {"NODARK in the light", "NODARK\n", none, 1},
      {"dark without NODARK", "", [](CGame* g, CGTrigger*) { g->dark = 1; }, 1},
      {"first turn after a load", "", [](CGame* g, CGTrigger*) { g->creaturesSkipTurn = 1, g->mapEntryReason = 1; }, 0},
      {"IMMEDIATE after a load", "IMMEDIATE\n",
       [](CGame* g, CGTrigger*) { g->creaturesSkipTurn = 1, g->mapEntryReason = 1; }, 1},
      {"first turn of a new game", "", [](CGame* g, CGTrigger*) { g->creaturesSkipTurn = 1, g->mapEntryReason = 2; }, 1},
      {"DONE", "DONE\n", none, 0},
      {"fired without ONCE", "", [](CGame*, CGTrigger* t) { t->flags |= kTriggerFired; }, 1},
      {"MOVEONLY standing still", "MOVEONLY\n", [](CGame* g, CGTrigger*) { g->movedThisTurn = 0; }, 0},
      {"MOVEONLY after a step", "MOVEONLY\n", none, 1},
      {"NOINCAP with delay turns", "NOINCAP\n", [](CGame* g, CGTrigger*) { g->autoTurns = 2; }, 0},
      {"NOINCAP asleep", "NOINCAP\n", [](CGame* g, CGTrigger*) { g->activeChar->body->asleep = 5; }, 0},
      {"delay turns without NOINCAP", "", [](CGame* g, CGTrigger*) { g->autoTurns = 2; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.dark = 0, game.creaturesSkipTurn = 0, game.mapEntryReason = 0, game.movedThisTurn = 1, game.autoTurns = 0;
    Body()->asleep = 0;
    ASSERT_NO_FATAL_FAILURE(
        WriteList(1, std::string("LIST: 2\nT: 5 0 0\nP: 1 1\n") + c.flags + "SCRIPT: 1\n10 M fired\nEND\nEND\n"));
    c.setUp(&game, Trigger(5));
    const uint8_t flagsBefore = Trigger(5)->flags;
    EXPECT_EQ(Check(), c.fires ? Lines{"fired"} : Lines{});
    if (c.fires) EXPECT_TRUE(Trigger(5)->flags & kTriggerFired);
    else EXPECT_EQ(Trigger(5)->flags, flagsBefore);  // a held trigger is left as it was
    EXPECT_NE(Trigger(5)->script, nullptr);
  }
}

TEST_F(MapTriggersTest, OnceFiresOnceUnlessItsScriptEndsIncomplete) {
  ASSERT_NO_FATAL_FAILURE(WriteList(1,
                                    "LIST: 2\n"
                                    "T: 1 0 1\nP: 1 1\nSCRIPT: 1\n10 M once\nEND\n"
                                    "T: 2 0 1\nP: 2 1\nSCRIPT: 2\n10 M again\n20 BREAK INC\nEND\nEND\n"));
  EXPECT_EQ(Check(), Lines{"once"});
  EXPECT_EQ(Check(), Lines{});
  StandAt(2, 1);
  EXPECT_EQ(Check(), Lines{"again"});
  EXPECT_EQ(Check(), Lines{"again"});
  EXPECT_FALSE(Trigger(2)->flags & kTriggerFired);
  EXPECT_EQ(CheckPosTriggers(&game, Body(), 9), TriggerResult::kNoSuchTrigger);  // no such trigger
}

TEST_F(MapTriggersTest, RemoveClearsOnlyTheCellItFiredOn) {
  ASSERT_NO_FATAL_FAILURE(WriteList(1,
                                    "LIST: 2\n"
                                    "T: 1 0 0\nP: 1 1 3 1\nREMOVE\nSCRIPT: 1\n10 M removed\nEND\n"
                                    "T: 2 0 0\nP: 1 3 2 3\nREMOVE\nSCRIPT: 2\n10 M stays\n20 BREAK INC\nEND\nEND\n"));
  game.encounters = new CGEncTable;
  game.encounters->currentCount = 3;
  StandAt(2, 1);
  EXPECT_EQ(Check(), Lines{"removed"});
  EXPECT_EQ(game.objectMap->GetTrigger(2, 1), 0);
  EXPECT_EQ(game.objectMap->GetTrigger(1, 1), 1);
  EXPECT_EQ(game.objectMap->GetTrigger(3, 1), 1);
  EXPECT_EQ(game.encounters->currentCount, 2);
  EXPECT_EQ(Check(), Lines{});
  // A run that ends INC neither marks the trigger fired nor removes it.
  StandAt(1, 3);
  EXPECT_EQ(Check(), Lines{"stays"});
  EXPECT_EQ(game.objectMap->GetTrigger(1, 3), 2);
  EXPECT_EQ(game.encounters->currentCount, 2);
}

TEST_F(MapTriggersTest, AMoveInsideATriggerChecksTheNewCellAtOnce) {
  StandIn teleport("Teleport", TeleportStandIn);
  ASSERT_NO_FATAL_FAILURE(WriteList(1,
                                    "LIST: 3\nZLIST: 1\n"
                                    "T: 1 0 1\nP: 1 1\nREMOVE\nSCRIPT: 2\n10 M \"a trap door\"\n20 Teleport 6 6\nEND\n"
                                    "T: 2 0 0\nP: 6 6\nSCRIPT: 1\n10 M \"the cellar\"\nEND\n"
                                    "T: 3 0 0\nZONE: 0 0 2 2\nSCRIPT: 1\n10 M \"by the trap door\"\nEND\nEND\n"));
  // The area of the cell left is not run once the party is gone from it.
  EXPECT_EQ(Check(), (Lines{"a trap door", "the cellar"}));
  // The cell it fired on lost it, not the cell the party was sent to.
  EXPECT_EQ(game.objectMap->GetTrigger(1, 1), 0);
  EXPECT_EQ(game.objectMap->GetTrigger(6, 6), 2);
  EXPECT_EQ(game.triggerRecheck, 0);
  EXPECT_EQ(game.triggerRecheckDepth, 0);
}

TEST_F(MapTriggersTest, PositionTriggerFirstThenAreasInListOrder) {
  ASSERT_NO_FATAL_FAILURE(WriteList(1,
                                    "LIST: 4\nZLIST: 4\n"
                                    "T: 1 0 0\nZONE: 0 0 5 5\nSCRIPT: 1\n10 M \"first area\"\nEND\n"
                                    "T: 2 0 0\nP: 3 3\nSCRIPT: 1\n10 M cell\nEND\n"
                                    "T: 3 0 0\nZONE: 4 4 6 6\nSCRIPT: 1\n10 M \"other area\"\nEND\n"
                                    "T: 4 0 0\nZONE: ALL\nSCRIPT: 1\n10 M \"whole map\"\nEND\nEND\n"));
  StandAt(3, 3);
  EXPECT_EQ(Check(), (Lines{"cell", "first area", "whole map"}));
  StandAt(5, 5);
  EXPECT_EQ(Check(), (Lines{"first area", "other area", "whole map"}));
  StandAt(11, 9);
  EXPECT_EQ(Check(), Lines{"whole map"});
  // The full check: terrain and object first (nothing on these cells), then these.
  EXPECT_EQ(Run([&] { CheckActiveBodyTriggers(&game); }), Lines{"whole map"});
}

TEST_F(MapTriggersTest, TriggersSendingThePartyBackAndForthEndWithAMessage) {
  StandIn teleport("Teleport", TeleportStandIn);
  ASSERT_NO_FATAL_FAILURE(WriteList(1,
                                    "LIST: 2\n"
                                    "T: 1 0 0\nP: 1 1\nSCRIPT: 1\n10 Teleport 8 8\nEND\n"
                                    "T: 2 0 0\nP: 8 8\nSCRIPT: 1\n10 Teleport 1 1\nEND\nEND\n"));
  const Lines printed = Check();
  ASSERT_EQ(printed.size(), 1u);
  // The author is told which trigger's list to look in.
  EXPECT_EQ(printed[0], "ERROR (CheckPosTriggers): Too many trigger re-checks nested (16): trigger 1 of DATA1\\triglist1.dat");
  EXPECT_EQ(game.triggerRecheckDepth, 0);
  EXPECT_EQ(game.scriptDepth, 0);
  // Both triggers are whole again and can run once more.
  EXPECT_FALSE(Trigger(1)->flags & kTriggerRunning);
  EXPECT_NE(Trigger(1)->script, nullptr);
  EXPECT_NE(Trigger(2)->script, nullptr);
}

// Areas that each ask for a re-check after their run multiply within the
// depth: seven of them would run 7^16 times for one step. The first re-check
// past the depth stops the whole firing, with one message for each of the
// seven the step fired.
TEST_F(MapTriggersTest, RechecksThatMultiplyStopTheWholeFiring) {
  StandIn teleport("Teleport", TeleportStandIn);
  std::string list = "LIST: 7\nZLIST: 7\n";
  for (int id = 1; id <= 7; ++id)
    list += "T: " + std::to_string(id) + " 0 0\nZONE: ALL\nSCRIPT: 1\n10 Teleport 3 3\nEND\n";
  ASSERT_NO_FATAL_FAILURE(WriteList(1, list + "END\n"));
  StandAt(3, 3);
  EXPECT_EQ(Check(), Lines(7, "ERROR (CheckPosTriggers): Too many trigger re-checks nested (16): trigger 1 of DATA1\\triglist1.dat"));
  EXPECT_EQ(game.triggerRecheckDepth, 0);
  for (int id = 1; id <= 7; ++id) EXPECT_NE(Trigger(id)->script, nullptr) << id;
}

TEST_F(MapTriggersTest, AMapChangeEndsTheWalkOverTheOldMapsAreas) {
  StandIn teleport("Teleport", TeleportStandIn);
  ASSERT_NO_FATAL_FAILURE(WriteList(2, "LIST: 1\nZLIST: 1\nT: 1 0 0\nZONE: ALL\nSCRIPT: 1\n10 M \"new map\"\nEND\nEND\n"));
  ASSERT_NO_FATAL_FAILURE(WriteList(1,
                                    "LIST: 2\nZLIST: 2\n"
                                    "T: 1 0 0\nZONE: ALL\nSCRIPT: 2\n10 M leaving\n20 Teleport 4 4 2\nEND\n"
                                    "T: 2 0 0\nZONE: ALL\nSCRIPT: 1\n10 M \"old map\"\nEND\nEND\n"));
  ToggleDebug();
  const Lines printed = Check();
  ToggleDebug();
  // The trigger that left went with its list; its script is freed, not put
  // back, and the old map's second area is not run.
  ASSERT_GE(printed.size(), 2u);
  EXPECT_EQ(printed.front(), "leaving");
  EXPECT_EQ(printed.back(), "DBG (CheckPosTriggers): Script deleted after load");
  for (const std::string& line : printed) EXPECT_NE(line, "old map");
  EXPECT_EQ(game.map->id, 2);
  EXPECT_FALSE(Trigger(1)->flags & (kTriggerFired | kTriggerRunning));
  EXPECT_EQ(Check(), Lines{"new map"});
}

TEST_F(MapTriggersTest, ATriggerOfAMapKeptInMemoryIsPutBackAndLeavesItsCellThere) {
  StandIn teleport("Teleport", TeleportStandIn);
  ASSERT_EQ(CreateMapBufferList(&game), 1);
  game.encounters = new CGEncTable;
  game.encounters->currentCount = 2;
  ASSERT_NO_FATAL_FAILURE(WriteList(2, "LIST: 1\nT: 1 0 0\nP: 2 2\nSCRIPT: 1\n10 M x\nEND\nEND\n"));
  ASSERT_NO_FATAL_FAILURE(WriteList(1,
                                    "LIST: 1\n"
                                    "T: 4 0 0\nP: 3 3 4 3\nREMOVE\nSCRIPT: 2\n10 M \"down the well\"\n20 Teleport 2 2 2 KEEP\nEND\nEND\n"));
  StandAt(3, 3);
  EXPECT_EQ(Check(), Lines{"down the well"});
  ASSERT_EQ(game.map->id, 2);
  CMapBuffer* left = static_cast<CMapBuffer*>(game.mapBuffers->GetByID(1));
  ASSERT_NE(left, nullptr);
  auto* trigger = static_cast<CGTrigger*>(left->triggers->GetByID(4));
  ASSERT_NE(trigger, nullptr);
  EXPECT_NE(trigger->script, nullptr);
  EXPECT_EQ(trigger->flags & (kTriggerFired | kTriggerRunning), kTriggerFired);
  // The cell on top of the return stack, in the map left, not the new map's.
  EXPECT_EQ(left->objectMap->GetTrigger(3, 3), 0);
  EXPECT_EQ(left->objectMap->GetTrigger(4, 3), 4);
  EXPECT_EQ(left->encounters->currentCount, 1);
  EXPECT_EQ(game.objectMap->GetTrigger(2, 2), 1);
}

TEST_F(MapTriggersTest, ATriggerWithoutItsScriptFails) {
  ASSERT_NO_FATAL_FAILURE(WriteList(1, "LIST: 1\nT: 1 0 0\nP: 1 1\nSCRIPT: 1\n10 M x\nEND\nEND\n"));
  FreeScript(Trigger(1)->script);
  Trigger(1)->script = nullptr;
  TriggerResult result = TriggerResult::kDone;
  EXPECT_EQ(Run([&] { result = CheckPosTriggers(&game, Body(), 1); }),
            Lines{"ERROR (CheckPosTriggers): Script does not exist (incorrectly deleted after a load?)"});
  EXPECT_EQ(result, TriggerResult::kFailed);
}

TEST_F(MapTriggersTest, StepChecksKeepTheirGates) {
  // Off the map the terrain check refuses; after a loaded game's first turn it waits.
  StandAt(-1, 2);
  int result = -1;
  EXPECT_EQ(Run([&] { result = CheckBMapTriggers(&game, Body()); }),
            Lines{"ERROR (CheckBMapTriggers): Invalid position less than 0"});
  EXPECT_EQ(result, 0);
  game.creaturesSkipTurn = 1;
  game.mapEntryReason = 1;
  EXPECT_EQ(Run([&] { result = CheckBMapTriggers(&game, Body()); }), Lines{});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(CheckPosAndAreaTriggers(&game, nullptr), TriggerResult::kFailed);
  FreeTriggerList(game.triggers);
  game.triggers = nullptr;  // none loaded: nothing to check
  StandAt(1, 1);
  EXPECT_EQ(CheckPosAndAreaTriggers(&game, Body()), TriggerResult::kFailed);
}

TEST_F(MapTriggersTest, TheDemoValeGreetsTheDockAndTheForest) {
  ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
  std::filesystem::copy_file(demo_test::DataSetDir() / "triglist1.dat", "DATA1/triglist1.dat");
  delete game.objectMap;
  game.objectMap = new CGQMap;
  ASSERT_EQ(game.objectMap->Create(40, 30, 16), 1);  // the Vale's size
  ASSERT_EQ(LoadMapTriggers(&game), 1);
  struct Case {
    int x, y, moved;
    Lines printed;
  };
  const Case cases[] = {
      {27, 7, 1, {"The planks of the dock are wet. A boat is tied up beside it."}},
      {27, 7, 0, {}},  // waiting on the dock
      {3, 6, 1, {"The trees of the western forest close in around you."}},
      {7, 5, 1, {"The trees of the western forest close in around you."}},
      {4, 8, 1, {"The trees of the western forest close in around you."}},
      {1, 19, 1, {"The trees of the western forest close in around you."}},
      // The grass around and between the wood's two parts says nothing.
      {1, 4, 1, {}},
      {3, 10, 1, {}},
      {6, 26, 1, {}},
      {7, 10, 1, {}},
      {10, 16, 1, {}},  // where a new game starts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    StandAt(c.x, c.y);
    game.movedThisTurn = static_cast<uint8_t>(c.moved);
    EXPECT_EQ(Check(), c.printed);
  }
}

}  // namespace
