// Tactical encounters on the demo: the Vale's wolves (1 of the grass, 2 and
// 3 of the woods) fought on the skirmish field, won and fled, and entries
// that fail after the Vale was left, which bring the party back where it
// stood.
#include "world/zoom/zoom_encounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "world/game/demo_game_fixture.h"
#include "world/maps/map_positions.h"
#include "world/objects/item_list.h"
#include "world/objects/location_list.h"
#include "world/zoom/zm_enc_info.h"

namespace {

// kVale and kField are map IDs, kWolf and kWoodsWolf creature definitions.
constexpr uint16_t kVale = 1, kField = 5;
constexpr uint16_t kWolf = 1, kWoodsWolf = 15;

// (definition, x, y) of every creature of the current map's list, in order.
using Creatures = std::vector<std::tuple<int, int, int>>;

// Each test starts afresh in the Vale. A wolf is named by its place in the Vale's creature list,
// counted from 1, and the tests compare the whole list before and after a fight to see that only
// the expected creature has changed.
class ZoomEncounterTest : public LinkedDemoGameTest {
 protected:
  void SetUp() override {
    LinkedDemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(game->map->id, kVale);
    game->verbosity = 2;
  }

  Creatures CreaturesNow() const {
    // Empty slots are skipped but the order is kept, so two lists are equal only if the same
    // creatures stand on the same cells in the same order.
    Creatures list;
    for (int slot = 0; slot < game->creatures->GetSize(); ++slot)
      if (auto* c = static_cast<CGCreature*>(game->creatures->GetAt(slot))) list.emplace_back(c->defID, c->head.x, c->head.y);
    return list;
  }
  // IDs count from 1 and slots from 0. The result is null once the creature has been removed.
  CGCreature* Creature(int id) const { return static_cast<CGCreature*>(game->creatures->GetAt(id - 1)); }
  int HostileCount() const {
    int count = 0;
    for (int slot = 0; slot < game->creatures->GetSize(); ++slot)
      if (auto* c = static_cast<CGCreature*>(game->creatures->GetAt(slot))) count += c->aiMode != ai_mode::kBody;
    return count;
  }
  void Start(int wolf) {
    CGCreature* creature = Creature(wolf);
    ASSERT_NE(creature, nullptr);
    // Stops the test if the demo's list has changed and the ID no longer belongs to a wolf.
    ASSERT_TRUE(creature->defID == kWolf || creature->defID == kWoodsWolf) << creature->defID;
    // The output is added to what is already there, so a test that starts a second fight clears
    // printed first.
    printed += CaptureOutput([&] {
      StartZoomMapEncounter(game, creature->head.x, creature->head.y, creature, kZMPartyAttacked);
    });
  }
  uint16_t ReturnMap() const {
    // Stays 0 when no return position is set, which is how the tests see that a fight has been
    // closed. The coordinates are not asked for.
    uint16_t map = 0;
    GetReturnPosition(game, &map, nullptr, nullptr);
    return map;
  }
};

TEST_F(ZoomEncounterTest, AWonFightRemovesTheWolfAndBringsTheFieldsItemsToTheParty) {
  const int column = game->partyColumn, row = game->partyRow;
  const Creatures before = CreaturesNow();
  Start(1);
  ASSERT_EQ(game->map->id, kField) << printed;
  EXPECT_EQ(game->mapWidth, 16);
  EXPECT_EQ(game->mapHeight, 12);
  // The party stands at the middle column, 16 / 2 = 8, one row in from the bottom row 11.
  EXPECT_EQ(game->partyColumn, 8) << "the bottom side's start";
  EXPECT_EQ(game->partyRow, 10);
  EXPECT_EQ(ReturnMap(), kVale);
  EXPECT_NE(game->mapBuffers->GetByID(kVale), nullptr) << "the Vale waits whole in memory";
  // The size of the group is rolled, so the test takes the number found on the field instead of a
  // fixed one.
  const int placed = HostileCount();
  EXPECT_GE(placed, 2);
  EXPECT_EQ(game->encounterKillsToWin, placed);
  EXPECT_NE(printed.find("Battle!"), std::string::npos) << "the field's start script";

  // Not yet won: the fight goes on.
  game->hostileKills = static_cast<int16_t>(placed - 1);
  EXPECT_EQ(ZoomAttackResult(game, 0), EncounterResult::kGoOn);
  // The items lie on two different cells away from the party, so finding both on its cell later
  // shows that they were moved and not merely kept.
  ASSERT_NE(CreateApplyItem(game, 1, 3, 3), nullptr);
  ASSERT_NE(CreateApplyItem(game, 2, 12, 2), nullptr);
  game->hostileKills = static_cast<int16_t>(placed);
  printed = CaptureOutput([&] { EXPECT_EQ(ZoomAttackResult(game, 0), EncounterResult::kWon); });
  EXPECT_NE(printed.find("Victory!"), std::string::npos);
  ASSERT_EQ(game->map->id, kVale);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(game->partyRow, row);
  EXPECT_EQ(game->encounterKillsToWin, 0);
  EXPECT_EQ(ReturnMap(), 0);
  Creatures expected = before;
  // Wolf 1 is the first entry of the list, so the expected Vale is the old one without its first
  // creature.
  expected.erase(expected.begin());
  EXPECT_EQ(CreaturesNow(), expected) << "the wolf is gone, the rest stand where they stood";
  int atParty = 0;
  for (int slot = 0; slot < game->items->GetSize(); ++slot)
    if (auto* item = static_cast<CGItem*>(game->items->GetAt(slot)))
      atParty += item->x == column && item->y == row && item->id == slot + 1;
  EXPECT_EQ(atParty, 2);
  EXPECT_NE(GetItemAt(game, column, row, 0), nullptr);
}

// Where the party stands on a location no item may lie: the field's items
// are lost with the battle.
TEST_F(ZoomEncounterTest, AWonFightOnACellBlockedForItemsBringsNoItems) {
  const int column = game->partyColumn, row = game->partyRow;
  // The location is put down before the fight, on the cell to which the party will return.
  ASSERT_NE(CreateApplyLocation(game, 7, column, row), nullptr);  // the stable's sign
  // Counted before the start, so the comparison covers the whole way to the field and back.
  const int itemsBefore = game->items->CountUsed();
  Start(1);
  ASSERT_EQ(game->map->id, kField) << printed;
  ASSERT_NE(CreateApplyItem(game, 1, 3, 3), nullptr);
  game->hostileKills = static_cast<int16_t>(HostileCount());
  printed = CaptureOutput([&] { EXPECT_EQ(ZoomAttackResult(game, 0), EncounterResult::kWon); });
  ASSERT_EQ(game->map->id, kVale) << printed;
  EXPECT_EQ(game->items->CountUsed(), itemsBefore);
  EXPECT_EQ(GetItemAt(game, column, row, 0), nullptr);
  // Losing the items is a normal outcome here, so nothing may be reported as an error.
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
}

// A retreat leaves the overland wolf in place and files the survivors under its ID. The next fight
// with it must use that record instead of rolling a new group, which the equal numbers and kinds
// show.
TEST_F(ZoomEncounterTest, AFleeingPartyIsChasedByTheSurvivorsWhoComeBackAsTheyWere) {
  const Creatures before = CreaturesNow();
  const int column = game->partyColumn, row = game->partyRow;
  Start(2);
  ASSERT_EQ(game->map->id, kField) << printed;
  const Creatures onField = CreaturesNow();
  const int placed = HostileCount();
  // A wolf of the woods brings the grass wolves' pack: the field is grass.
  for (auto [def, x, y] : onField) EXPECT_NE(def, kWoodsWolf);
  printed = CaptureOutput([&] { EXPECT_EQ(ZoomMapRetreat(game, 1), 1); });
  EXPECT_NE(printed.find("The wolf group chases you!"), std::string::npos) << printed;
  ASSERT_EQ(game->map->id, kVale);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(game->partyRow, row);
  EXPECT_EQ(CreaturesNow(), before) << "the Vale as it was";
  ASSERT_NE(game->zmEncounters, nullptr);
  ASSERT_NE(game->zmEncounters->GetHead(), nullptr);
  // The record carries the ID of the overland creature, 2, not a definition or a map.
  EXPECT_EQ(game->zmEncounters->GetHead()->id, 2);
  // The next fight with the same wolf: exactly the survivors again.
  printed.clear();
  Start(2);
  ASSERT_EQ(game->map->id, kField) << printed;
  EXPECT_EQ(HostileCount(), placed);
  EXPECT_EQ(game->encounterKillsToWin, placed);
  // Only the definitions are compared, and sorted, because the survivors return in the same
  // numbers but not necessarily in the same order or on the same cells.
  std::vector<int> kindsBefore, kindsNow;
  for (auto [def, x, y] : onField) kindsBefore.push_back(def);
  for (auto [def, x, y] : CreaturesNow()) kindsNow.push_back(def);
  std::sort(kindsBefore.begin(), kindsBefore.end());
  std::sort(kindsNow.begin(), kindsNow.end());
  EXPECT_EQ(kindsNow, kindsBefore);
  // The filed survivors belong to the map the party is on, so the list is empty while it stands on
  // the field.
  EXPECT_EQ(game->zmEncounters, nullptr) << "the field has no survivors of its own";
}

TEST_F(ZoomEncounterTest, AGroupThatWithdrawsTakesItsOverlandCreatureWithIt) {
  Start(3);
  ASSERT_EQ(game->map->id, kField) << printed;
  // One kill meets the threshold of one, so the group gives up when the party leaves. The overland
  // wolf then goes from its slot and no survivors are filed, in contrast to a group that gives
  // chase.
  game->hostileKillsToFlee = 1;
  game->hostileKills = 1;
  printed = CaptureOutput([&] { EXPECT_EQ(ZoomMapRetreat(game, 1), 1); });
  EXPECT_NE(printed.find("The wolf group also withdraws"), std::string::npos) << printed;
  ASSERT_EQ(game->map->id, kVale);
  EXPECT_EQ(Creature(3), nullptr);
  EXPECT_EQ(game->zmEncounters, nullptr);
}

// The group is made only after the field has replaced the Vale, so a failure there has to undo a
// finished change of map: the party's cell, the creatures, the return position, the kills to win
// and the creature index must all be as they were.
TEST_F(ZoomEncounterTest, AnEntryThatFailsAfterTheValeWasLeftComesBackToIt) {
  const Creatures before = CreaturesNow();
  const int column = game->partyColumn, row = game->partyRow;
  // A group the group file does not have: the field is made, the group is not.
  auto* wolf = static_cast<CGCreatureDef*>(game->creatureDefs->GetAt(kWolf - 1));
  // Changes the definition itself, which wolf 1 shares with all of its kind. The same pointer is
  // used below to put the value back.
  wolf->eGroup = 99;
  Start(1);
  EXPECT_NE(printed.find("ERROR (DoStaticZoomMap): Failed to create map"), std::string::npos) << printed;
  ASSERT_NE(game->map, nullptr);
  EXPECT_EQ(game->map->id, kVale);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(game->partyRow, row);
  EXPECT_EQ(CreaturesNow(), before);
  EXPECT_EQ(ReturnMap(), 0);
  EXPECT_EQ(game->encounterKillsToWin, 0);
  EXPECT_EQ(game->zmCreatureIndex, 0);

  // The dynamic map fails at the same step for the same reason, and must bring the Vale back in
  // the same way.
  printed = CaptureOutput([&] { EXPECT_EQ(DoDynamicZoomMap(game, column, row, kWolf, 2, 0, nullptr), 0); });
  EXPECT_NE(printed.find("ERROR (DoDynamicZoomMap): Failed to create map"), std::string::npos) << printed;
  ASSERT_NE(game->map, nullptr);
  EXPECT_EQ(game->map->id, kVale);
  EXPECT_EQ(CreaturesNow(), before);
  EXPECT_EQ(ReturnMap(), 0);
  EXPECT_EQ(game->zmSavedFacing, 255);

  // Once the group can be had again, the fight starts.
  wolf->eGroup = 1;
  printed.clear();
  // Shows that the two failed entries left nothing behind that would keep a later fight with the
  // same wolf from starting.
  Start(1);
  EXPECT_EQ(game->map->id, kField) << printed;
}

}  // namespace
