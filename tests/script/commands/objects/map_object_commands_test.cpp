// The map-object commands on the demo's Vale: showing, hiding, deleting,
// making, moving and renumbering its objects, what the object map and the
// lists hold afterwards, and the statements they refuse.
#include "script/commands/objects/map_object_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/treasure_ex.h"
#include "script/commands/demo_script_fixture.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/objects/object_list_support.h"

namespace {

// The Vale of a new game: wolves 1-3 at (20, 7), (22, 23), (16, 25), Jory
// (4) at (15, 18) beside the horse (14, 18) and the stable sign (13, 18);
// the chest (item 1) at (10, 17), the bag (2) at (11, 17); the party at
// (10, 16). The creature list has 16 slots.
class MapObjectCommandsTest : public DemoScriptTest {
 protected:
  CGCreature* Creature(int id) { return ObjectAt<CGCreature>(game->creatures, id); }
  CGItem* Item(int id) { return ObjectAt<CGItem>(game->items, id); }
  // The cell's top entry, as "kind:index", or "" for an empty cell.
  std::string Top(int x, int y) {
    const CGQMapEntry* top = game->objectMap->GetTop(x, y, 0);
    return top ? std::to_string(top->kind) + ":" + std::to_string(top->index) : "";
  }
  int OnCell(int x, int y, uint16_t kind, uint16_t index) {
    return game->objectMap->FindObject(x, y, kind, index, nullptr) != nullptr;
  }
};

TEST_F(MapObjectCommandsTest, RefusalsEndTheRunWithTheirMessage) {
  const ScriptRefusal cases[] = {
      {"10 PlaceMapObj Creature\n", "SCRIPT ERROR (PlaceMapObj): Argument underrun"},
      {"10 PlaceMapObj Monster 1\n", "SCRIPT ERROR (PlaceMapObj): Invalid type \"Monster\""},
      {"10 PlaceMapObj Creature 9\n", "SCRIPT ERROR (PlaceMapObj): Placement failed"},
      {"10 PlaceMapItem\n", "SCRIPT ERROR (PlaceMapItem): Argument underrun"},
      {"10 PlaceMapItem 9\n", "SCRIPT ERROR (PlaceMapItem): Could not get item object 9"},
      {"10 PlaceMapItem 1 -POS 3\n", "SCRIPT ERROR (PlaceMapItem -POS): Argument underrun"},
      {"10 PlaceMapItem 1 -AT 3 4\n", "SCRIPT ERROR (PlaceMapItem): Invalid option: -AT"},
      {"10 RemoveMapObj C\n", "SCRIPT ERROR (RemoveMapObj): Argument underrun"},
      {"10 RemoveMapObj X 1\n", "SCRIPT ERROR (RemoveMapObj): Invalid type \"X\""},
      {"10 RemoveMapObj C 9\n", "SCRIPT ERROR (RemoveMapObj): Could not remove object 9"},
      // Held to 16 bits: 65537 is no object, where it once removed object 1.
      {"10 RemoveMapObj C 65537\n", "SCRIPT ERROR (RemoveMapObj): Could not remove object 65537"},
      {"10 RemoveMapObj C 1 -NOW\n", "SCRIPT ERROR (RemoveMapObj): Invalid option: -NOW"},
      {"10 RemoveMapObj Item CPOS\n", "SCRIPT ERROR (RemoveMapObj): Could not remove current pos object for type Item"},
      {"10 RemoveMapObj C 0\n", "SCRIPT ERROR (RemoveMapObj): Could not get creature 0"},
      {"10 RemoveMapObj I 0\n", "SCRIPT ERROR (RemoveMapObj): Could not get item 0"},
      {"10 RemoveMapObj V 0\n", "SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type V"},
      {"10 RemoveMapObj Loc 0-2\n", "SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type Loc"},
      {"10 MakeMapObj C 1 5\n", "SCRIPT ERROR (MakeMapObj): Argument underrun"},
      {"10 MakeMapObj X 1 5 5\n", "SCRIPT ERROR (MakeMapObj): Invalid type: X"},
      {"10 MakeMapObj C 1 12 12 -ID\n", "SCRIPT ERROR (MakeMapObj Creature -ID): Argument underrun"},
      {"10 MakeMapObj C 1 12 12 -GROUP\n", "SCRIPT ERROR (MakeMapObj Creature -GROUP): Argument underrun"},
      {"10 MakeMapObj C 1 12 12 -FLY\n", "SCRIPT ERROR (MakeMapObj Creature): Invalid option: -FLY"},
      {"10 MakeMapObj C 1 12 12 -ID 17\n", "SCRIPT ERROR (MakeMapObj Creature): Could not add to list at 17"},
      {"10 MakeMapObj I 1 12 12 -Q\n", "SCRIPT ERROR (MakeMapObj Item -Q): Argument underrun"},
      {"10 MakeMapObj I 1 12 12 -TRAP\n", "SCRIPT ERROR (MakeMapObj Item -TRAP): Argument underrun"},
      {"10 MakeMapObj I 1 12 12 -GLOW\n", "SCRIPT ERROR (MakeMapObj Item): Invalid option: -GLOW"},
      {"10 MakeMapObj I 1 12 12 -TRTAB 2 A\n", "SCRIPT ERROR (MakeMapObj Item TRTAB): Argument underrun"},
      {"10 MakeMapObj I 1 12 12 -TRTAB 0 A 1\n", "SCRIPT ERROR (MakeMapObj Item TRTAB): Invalid size 0"},
      {"10 MakeMapObj I 1 12 12 -TRTAB 2 TYPE IND A 3\n", "SCRIPT ERROR (MakeMapObj Item TRTAB A): Argument underrun"},
      {"10 MakeMapObj I 1 12 12 -TRTAB 2 A 3 1 TYPE\n", "SCRIPT ERROR (MakeMapObj Item TRTAB TYPE): Argument underrun"},
      {"10 MakeMapObj I 1 12 12 -TRTAB 2 B 1 1\n", "SCRIPT ERROR (MakeMapObj Item): Invalid option: B"},
      {"10 MakeMapObj I 1 12 12 -TRTAB 1 A 3 1 -TRTAB 1 A 3 1\n",
       "SCRIPT ERROR (MakeMapObj Item TRTAB): Object reference already in use"},
      {"10 MakeMapObj V 99 12 12\n", "ERROR (SetUpVehicle): Could not get definition 99"},
      {"10 MoveMapObj C 1 2\n", "SCRIPT ERROR (MoveMapObj): Argument underrun"},
      {"10 MoveMapObj Q 1 2 2\n", "SCRIPT ERROR (MoveMapObj): Invalid type \"Q\""},
      {"10 MoveMapObj C 9 2 2\n", "SCRIPT ERROR (MoveMapObj): Could not get object 9"},
      {"10 MoveMapObj C 0 2 2\n", "SCRIPT ERROR (MoveMapObj): Could not get object 0"},
      {"10 MoveMapObj C 1 40 2\n", "SCRIPT ERROR (MoveMapObj): Could not place object at 40 2"},
      {"10 SwapCreatureID 1\n", "SCRIPT ERROR (SwapCreatureID): Argument underrun"},
  };
  for (const ScriptRefusal& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<std::string> lines = RunFresh(c.script);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.message);
    EXPECT_EQ(result, 0);
  }
  ExpectRefusals(std::span<const ScriptRefusal>(cases, 3));
}

TEST_F(MapObjectCommandsTest, PlaceShowsHiddenObjectsByRange) {
  struct Case {
    const char* place;
    std::vector<int> shown;  // wolves standing on their cells afterwards
  };
  const Case cases[] = {
      {"11 PlaceMapObj Creature 1-3\n", {1, 2, 3}},
      {"11 PlaceMapObj Creature 3-1\n", {3}},
      {"11 PlaceMapObj Creature 2\n", {2}},
  };
  const int cells[][2] = {{20, 7}, {22, 23}, {16, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run(std::string("10 RemoveMapObj C 1-3\n") + c.place));
    EXPECT_EQ(result, 1) << printed;
    for (int id = 1; id <= 3; ++id) {
      const bool shown = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
      ASSERT_NE(Creature(id), nullptr);
      EXPECT_EQ(Creature(id)->head.state, shown ? 0 : 1) << id;
      EXPECT_EQ(OnCell(cells[id - 1][0], cells[id - 1][1], kQMapCreature, id), shown) << id;
    }
  }
  // Shown twice, a creature still stands once on its cell.
  ASSERT_NO_FATAL_FAILURE(Run("10 PlaceMapObj Creature 1\n11 RemoveMapObj C 1\n"));
  EXPECT_EQ(Top(20, 7), "");
}

TEST_F(MapObjectCommandsTest, PlaceMapItemMovesTheItemWithoutLeavingItsOldEntry) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // The bag is on the map already: placed at a new cell it leaves its old one.
  ASSERT_NO_FATAL_FAILURE(Run("10 PlaceMapItem 2 -POS 12 -1\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Item(2)->x, 12);
  EXPECT_EQ(Item(2)->y, 17);
  EXPECT_EQ(Top(11, 17), "");
  EXPECT_EQ(Top(12, 17), "4:2");
  // Hidden, then put back at another cell.
  ASSERT_NO_FATAL_FAILURE(Run("10 RemoveMapObj I 1-2\n11 PlaceMapItem 1-2 -POS 5 20\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Top(10, 17), "");
  EXPECT_EQ(Top(12, 17), "");
  EXPECT_TRUE(OnCell(5, 20, kQMapItem, 1));
  EXPECT_TRUE(OnCell(5, 20, kQMapItem, 2));
  EXPECT_EQ(Item(1)->state, 0);
  // A refused option leaves it where it stood, its entry with it.
  for (const char* refused : {"10 PlaceMapItem 2 -AT 3 4\n", "10 PlaceMapItem 2 1 0 20\n", "10 PlaceMapItem 2 -POS 3\n"}) {
    SCOPED_TRACE(refused);
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Item(2)->x, 5);
    EXPECT_EQ(Item(2)->y, 20);
    EXPECT_EQ(Item(2)->state, 0);
    EXPECT_TRUE(OnCell(5, 20, kQMapItem, 2));
  }
}

TEST_F(MapObjectCommandsTest, RemoveHidesDeletesAndSkips) {
  struct Case {
    const char* script;
    int result;
    std::vector<int> hidden, deleted;
  };
  const Case cases[] = {
      {"10 RemoveMapObj C 2\n", 1, {2}, {}},
      {"10 RemoveMapObj C 2-3 -DELETE\n", 1, {}, {2, 3}},
      // Slots 5 and 6 are empty: skipped with -FAILOK, a failure without.
      {"10 RemoveMapObj C 3-6 -FAILOK\n", 1, {3, 4}, {}},
      {"10 RemoveMapObj C 3-6\n", 0, {3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, c.result) << printed;
    for (int id : c.hidden) {
      ASSERT_NE(Creature(id), nullptr);
      EXPECT_EQ(Creature(id)->head.state, 1);
    }
    for (int id : c.deleted) EXPECT_EQ(Creature(id), nullptr);
  }
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 RemoveMapObj C 2\n"));
  EXPECT_EQ(Top(22, 23), "");
}

TEST_F(MapObjectCommandsTest, RemoveTheScriptCreatureDeletesIt) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptCreature = Creature(2);
  ASSERT_NO_FATAL_FAILURE(Run("10 RemoveMapObj C 0\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Creature(2), nullptr);
  EXPECT_EQ(game->scriptCreature.Get(), nullptr);
  EXPECT_EQ(Top(22, 23), "");
}

TEST_F(MapObjectCommandsTest, RemoveTheScriptItemNeverLeavesItOwnedByNothing) {
  // Without -DELETE the map's item is hidden: in its list, still the script object.
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGItem* chest = Item(1);
  game->scriptObject.Set(chest);
  ASSERT_NO_FATAL_FAILURE(Run("10 RemoveMapObj I 0\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Item(1), chest);
  EXPECT_EQ(chest->state, 1);
  EXPECT_EQ(game->scriptObject.Get<CGItem>(), chest);
  EXPECT_EQ(Top(10, 17), "");
  // Shown again by its ID, as any hidden item.
  ASSERT_NO_FATAL_FAILURE(Run("10 PlaceMapItem 1\n"));
  EXPECT_EQ(Top(10, 17), "4:1");

  // With -DELETE it leaves the list and the script object is none.
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptObject.Set(Item(2));
  ASSERT_NO_FATAL_FAILURE(Run("10 RemoveMapObj I 0 -DELETE\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Item(2), nullptr);
  EXPECT_TRUE(game->scriptObject.IsNone());
  EXPECT_EQ(Top(11, 17), "");

  // An item of the inventory belongs to no list of the map: refused, untouched.
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGItem* torch = game->GetInvItemObj(3);
  ASSERT_NE(torch, nullptr);
  game->scriptObject.Set(torch);
  ASSERT_NO_FATAL_FAILURE(Run("10 RemoveMapObj I 0 -DELETE\n"));
  const std::vector<std::string> lines = script_test::Lines(printed);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "SCRIPT ERROR (RemoveMapObj): Could not remove current item object from list (Torch)");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(game->GetInvItemObj(3), torch);
  EXPECT_EQ(Item(1)->state, 0);
}

TEST_F(MapObjectCommandsTest, MakeCreatesEachKind) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptTargetX = 7;
  game->scriptTargetY = 20;
  ASSERT_NO_FATAL_FAILURE(Run(
      "10 MakeMapObj C 2 12 12 8 -D -DELAY -ENEMY -GROUP 6 -TEMPDEF\n"
      "11 MakeMapObj C 1 T T\n"
      "12 MakeMapObj V 2 12 20\n"
      "13 MakeMapObj L 7 12 21 3 4 5\n"
      "14 MakeMapObj I 1 12 20 -Q 5 -TRAP 3 -BPARAM 258 -TRTAB 2 TYPE IND A 7 2 -REF 9\n"
      "15 MakeMapObj I 2 12 22 -CONSCRIPT 4\n"));
  EXPECT_EQ(result, 1) << printed;
  // The first free creature slots, each on top of its cell, its home there.
  CGCreature* made = Creature(5);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->head.id, 5);
  EXPECT_EQ(made->defID, 2);
  EXPECT_EQ(made->npcID, 8);
  EXPECT_EQ(made->delay, 2);
  EXPECT_EQ(made->aiMode, 8);
  EXPECT_NE(made->attackTargets & 2, 0);
  EXPECT_EQ(made->groupID, 6);
  EXPECT_NE(made->flags2 & kCreatureTempDef, 0);
  EXPECT_EQ(made->anchorX, 12);
  EXPECT_EQ(Top(12, 12), "1:5");
  ASSERT_NE(Creature(6), nullptr);
  EXPECT_EQ(Top(7, 20), "1:6");
  // The item on the vehicle's cell lies on top of it.
  EXPECT_EQ(Top(12, 20), "4:5");
  CGItem* item = Item(5);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->quantity, 5);
  EXPECT_EQ(item->refType, 1);
  EXPECT_EQ(item->refID2, 3);
  EXPECT_EQ(item->param, 2);
  EXPECT_EQ(item->refID, 9);
  ASSERT_NE(item->GetTreasureTable(), nullptr);
  EXPECT_EQ(item->GetTreasureTable()->type, kTreasureTableInd);
  ASSERT_NE(item->GetTreasureTable()->GetEntry(0), nullptr);
  EXPECT_EQ(item->GetTreasureTable()->GetEntry(0)->kind, kTreasureEntryAmount);
  EXPECT_EQ(item->GetTreasureTable()->GetEntry(0)->id, 7);
  EXPECT_EQ(item->GetTreasureTable()->GetEntry(0)->amount, 2);
  ASSERT_NE(Item(6), nullptr);
  EXPECT_EQ(Item(6)->refType, 3);
  EXPECT_EQ(Item(6)->refID2, 4);
  EXPECT_EQ(Item(6)->quantity, 1);
  const CGQMapEntry* location = game->objectMap->GetTop(12, 21, kQMapLocation);
  ASSERT_NE(location, nullptr);
  const auto* made_location = ObjectAt<CGLocation>(game->locations, location->index);
  ASSERT_NE(made_location, nullptr);
  EXPECT_EQ(made_location->linkMap, 3);
  EXPECT_EQ(made_location->linkX, 4);
  EXPECT_EQ(made_location->linkY, 5);
}

TEST_F(MapObjectCommandsTest, MakeOnABlockedCellCreatesNothingAndLeavesINC) {
  const char* cases[] = {
      "10 MakeMapObj C 1 20 7\n",   // a wolf stands there
      "10 MakeMapObj V 1 10 17\n",  // the chest lies there
      "10 MakeMapObj L 1 10 17\n",
      "10 MakeMapObj I 1 13 18\n",  // the stable sign, a location
      "10 MakeMapObj I 1 15 18\n",  // Jory
  };
  for (const char* make : cases) {
    SCOPED_TRACE(make);
    const std::vector<std::string> lines =
        RunFresh(std::string(make) + "11 CheckState INC 20\n12 M not blocked\n13 BREAK\n20 M blocked\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"blocked"});
    EXPECT_EQ(Creature(5), nullptr);
    EXPECT_EQ(Item(5), nullptr);
  }
}

TEST_F(MapObjectCommandsTest, MakeIntoAnIDReplacesTheOldCreatureWhole) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptCreature = Creature(2);
  ASSERT_NO_FATAL_FAILURE(Run("10 MakeMapObj C 4 12 12 -ID 2\n"));
  EXPECT_EQ(result, 1) << printed;
  // The wolf that held slot 2 is gone from its cell and from the script
  // context (the sanitizer build shows it freed, not leaked).
  EXPECT_EQ(Top(22, 23), "");
  EXPECT_EQ(game->scriptCreature.Get(), nullptr);
  ASSERT_NE(Creature(2), nullptr);
  EXPECT_EQ(Creature(2)->defID, 4);
  EXPECT_EQ(Creature(2)->head.id, 2);
  EXPECT_EQ(Top(12, 12), "1:2");
  // Into an empty slot it simply goes there.
  ASSERT_NO_FATAL_FAILURE(Run("10 MakeMapObj C 4 13 12 -ID 9\n"));
  ASSERT_NE(Creature(9), nullptr);
  EXPECT_EQ(Top(13, 12), "1:9");
  EXPECT_EQ(Creature(5), nullptr);
}

TEST_F(MapObjectCommandsTest, MakeRefusesASelectEntryWithoutChance) {
  const std::vector<std::string> lines = RunFresh("10 MakeMapObj I 1 12 12 -TRTAB 3 TYPE SELECT A 12 1\n");
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[lines.size() - 3], "SCRIPT ERROR (MakeMapObj Item TRTAB A): Could not add entry object for ID 12");
  // The item made before the failing option stays.
  ASSERT_NE(Item(5), nullptr);
  EXPECT_EQ(Top(12, 12), "4:5");
}

TEST_F(MapObjectCommandsTest, MoveTakesTheObjectsOwnEntry) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptCreature = Creature(3);
  ASSERT_NO_FATAL_FAILURE(Run("10 MoveMapObj C 0 17 24\n11 MoveMapObj V 2 19 18\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Creature(3)->head.x, 17);
  EXPECT_EQ(Creature(3)->head.y, 24);
  EXPECT_EQ(Creature(3)->anchorX, 16);  // its home stays
  EXPECT_EQ(Creature(3)->anchorY, 25);
  EXPECT_EQ(Top(16, 25), "");
  EXPECT_EQ(Top(17, 24), "1:3");
  EXPECT_EQ(Top(14, 18), "");
  EXPECT_EQ(Top(19, 18), "2:2");

  // A creature on the chest's cell stays when the chest below it moves.
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 MakeMapObj C 1 10 17\n11 MoveMapObj I 1 12 12\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Top(10, 17), "1:5");
  EXPECT_FALSE(OnCell(10, 17, kQMapItem, 1));
  EXPECT_EQ(Top(12, 12), "4:1");
  EXPECT_EQ(Item(1)->x, 12);
  // A hidden object has no cell to leave.
  const std::vector<std::string> lines = RunFresh("10 RemoveMapObj C 1\n11 MoveMapObj C 1 3 3\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "SCRIPT ERROR (MoveMapObj): Could not remove object from 20 7");
}

TEST_F(MapObjectCommandsTest, SwapRenumbersCreaturesAndTheirEntries) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGCreature* wolf = Creature(1);
  CGCreature* jory = Creature(4);
  ASSERT_NO_FATAL_FAILURE(Run("10 SwapCreatureID 1 4\n11 SwapCreatureID 4 6\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Creature(1), jory);
  EXPECT_EQ(jory->head.id, 1);
  EXPECT_EQ(Top(15, 18), "1:1");
  EXPECT_EQ(Creature(4), nullptr);
  EXPECT_EQ(Creature(6), wolf);
  EXPECT_EQ(wolf->head.id, 6);
  EXPECT_EQ(Top(20, 7), "1:6");
  // A position outside the list takes nothing, and the creature keeps its slot.
  const std::vector<std::string> lines = RunFresh("10 SwapCreatureID 2 40\n");
  EXPECT_EQ(result, 0);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ERROR (CVPList::Get): Position out of range: 39");
  EXPECT_EQ(lines[1], "SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to 40");
  ASSERT_NE(Creature(2), nullptr);
  EXPECT_EQ(Creature(2)->head.id, 2);
  EXPECT_EQ(Top(22, 23), "1:2");
}

}  // namespace
