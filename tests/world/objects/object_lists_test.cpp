// The object lists of a running demo game: creatures, locations, vehicles
// and items created, found, hidden, shown and removed on the real start map,
// with the object map and the overlay kept in step. Removal always takes the
// object's own entry off its cell, wherever the stack has it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "world/game/demo_view_fixture.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"
#include "world/objects/location_list.h"
#include "world/objects/map_object_state.h"
#include "world/objects/object_tiles.h"
#include "world/objects/stack_order_file.h"
#include "world/objects/vehicle_list.h"

namespace {

// The demo's start map (creature 1, a wolf, at 20, 7; no items), entered.
class ObjectListsTest : public DemoViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DemoViewTest::SetUp());
    ASSERT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
    printed.clear();
  }

  uint16_t Overlay(int x, int y) const {
    return reinterpret_cast<const uint16_t*>(overhead.GetOverlayMap()->GetBuffer())[x + y * game->mapWidth];
  }
  // The cell's stack from the top, as kind * 1000 + index.
  std::vector<int> Stack(int x, int y) const {
    std::vector<int> stack;
    for (const CGQMapEntry* entry = game->objectMap->GetTop(x, y, 0); entry && stack.size() < 20;
         entry = entry->next ? game->objectMap->GetEntry(entry->next) : nullptr)
      stack.push_back(entry->kind * 1000 + entry->index);
    return stack;
  }
  CGCreature* Wolf() const { return static_cast<CGCreature*>(game->creatures->GetAt(0)); }
  uint16_t TileOfItem(const CGItem* item) const { return item->def->head.tile; }
};

constexpr uint16_t kTorch = 3;
constexpr int kWolfX = 20, kWolfY = 7;

TEST_F(ObjectListsTest, AKilledCreatureLeavesTheItemLyingOnIt) {
  CGItem* torch = CreateApplyItem(game, kTorch, kWolfX, kWolfY);
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(Stack(kWolfX, kWolfY), (std::vector<int>{4000 + torch->id, 1001}));
  EXPECT_EQ(GetCreatureAt(game, kWolfX, kWolfY, 0), nullptr);  // the top object is the item
  EXPECT_EQ(GetItemAt(game, kWolfX, kWolfY, 0), torch);

  ASSERT_EQ(RemoveCreature(game, Wolf()), 1);
  EXPECT_EQ(game->creatures->GetAt(0), nullptr);
  EXPECT_EQ(Stack(kWolfX, kWolfY), (std::vector<int>{4000 + torch->id}));
  EXPECT_EQ(Overlay(kWolfX, kWolfY), TileOfItem(torch));

  ASSERT_EQ(HideOrDeleteMapObject(game, kQMapItem, torch->id, 1), 1);
  EXPECT_EQ(Stack(kWolfX, kWolfY), std::vector<int>{});
  EXPECT_EQ(Overlay(kWolfX, kWolfY), 0);
}

TEST_F(ObjectListsTest, RemovalFollowsAStackPutBackInItsSavedOrder) {
  CGItem* torch = CreateApplyItem(game, kTorch, kWolfX, kWolfY);
  ASSERT_NE(torch, nullptr);
  // The save had the wolf on top of the torch.
  WriteBytes("save/Default1/qmstack1.dat", "STACK: 20 7\nE: 1 1 1\nE: 4 " + std::to_string(torch->id) + " 0\n");
  auto showTop = [this](int x, int y, uint16_t, uint16_t) { return RefreshCellOverlay(game, x, y); };
  ASSERT_EQ(LoadQMapStackOrder(1, 1, game->objectMap, showTop), 1);
  ASSERT_EQ(Stack(kWolfX, kWolfY), (std::vector<int>{1001, 4000 + torch->id}));
  const uint16_t wolfTile = Overlay(kWolfX, kWolfY);
  EXPECT_NE(wolfTile, TileOfItem(torch));

  // The item under the wolf goes; the wolf and what the cell shows stay.
  ASSERT_EQ(HideOrDeleteMapObject(game, kQMapItem, torch->id, 1), 1);
  EXPECT_EQ(Stack(kWolfX, kWolfY), std::vector<int>{1001});
  EXPECT_EQ(Overlay(kWolfX, kWolfY), wolfTile);
  ASSERT_EQ(RemoveCreature(game, Wolf()), 1);
  EXPECT_EQ(Stack(kWolfX, kWolfY), std::vector<int>{});
}

TEST_F(ObjectListsTest, AMountedCreatureLeavesItsVehicleWithItsShareOfHitPoints) {
  auto* riderDef = static_cast<CGCreatureDef*>(game->creatureDefs->GetAt(0));
  auto* boatDef = static_cast<CGVehicleDef*>(game->vehicleDefs->GetAt(0));
  riderDef->boardFlags |= 2;  // VEHICLE: 1
  riderDef->board1 = 1;
  boatDef->hpMax = 20;
  struct {
    int hp, hpMax;
    int vehicleHP;  // -1: no vehicle left
  } cases[] = {
      {6, 12, 10},   // half its hit points: half the boat's
      {0, 12, -1},   // killed: nothing is left
      {-4, 12, -1},
      {5, 0, 20},    // no maximum to share by: the boat keeps its own
      {30, 12, 20},  // above its maximum: never more than the boat's own
  };
  int x = 3;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.hp * 100 + row.hpMax);
    riderDef->hpMax = static_cast<uint16_t>(row.hpMax);
    CGCreature* rider = nullptr;
    printed = CaptureOutput([&] { rider = CreateApplyCreature(game, 1, x, 3, 0); });
    ASSERT_NE(rider, nullptr) << printed;
    rider->hp = static_cast<int16_t>(row.hp);
    CGVehicle* left = reinterpret_cast<CGVehicle*>(1);
    ASSERT_EQ(RemoveCreatureLeaveVehicle(game, rider, &left), 1);
    if (row.vehicleHP < 0) {
      EXPECT_EQ(left, nullptr);
      EXPECT_EQ(GetVehicleAt(game, x, 3, 0), nullptr);
    } else {
      ASSERT_NE(left, nullptr);
      EXPECT_EQ(left->hp, row.vehicleHP);
      EXPECT_EQ(GetVehicleAt(game, x, 3, 0), left);
      // The demo map's vehicle list has room for two more.
      ASSERT_EQ(HideOrDeleteMapObject(game, kQMapVehicle, left->head.id, 1), 1);
    }
    ++x;
  }
}

TEST_F(ObjectListsTest, AHiddenObjectKeepsItsPlaceAndComesBackOnTopOnce) {
  CGCreature* wolf = Wolf();
  ASSERT_EQ(HideOrDeleteMapObject(game, kQMapCreature, 1, 0), 1);
  EXPECT_EQ(wolf->head.state, 1);
  EXPECT_EQ(game->creatures->GetAt(0), wolf);
  EXPECT_EQ(Stack(kWolfX, kWolfY), std::vector<int>{});
  EXPECT_EQ(Overlay(kWolfX, kWolfY), 0);

  CGItem* torch = CreateApplyItem(game, kTorch, kWolfX, kWolfY);
  ASSERT_NE(torch, nullptr);
  ASSERT_EQ(ShowMapObject(game, kQMapCreature, 1), 1);
  EXPECT_EQ(wolf->head.state, 0);
  EXPECT_EQ(wolf->head.x, kWolfX);
  EXPECT_EQ(Stack(kWolfX, kWolfY), (std::vector<int>{1001, 4000 + torch->id}));
  ASSERT_EQ(ShowMapObject(game, kQMapCreature, 1), 1);  // already shown
  EXPECT_EQ(Stack(kWolfX, kWolfY), (std::vector<int>{1001, 4000 + torch->id}));

  EXPECT_EQ(ShowMapObject(game, 9, 1), 1);
  EXPECT_EQ(HideOrDeleteMapObject(game, 9, 1, 0), 0);
  EXPECT_EQ(ShowMapObject(game, kQMapItem, 15), 0);  // an empty slot
}

TEST_F(ObjectListsTest, NewObjectsStackOnWhatLiesOnTheirCell) {
  CGItem* torch = CreateApplyItem(game, kTorch, 5, 5);
  ASSERT_NE(torch, nullptr);
  CGVehicle* boat = CreateApplyVehicle(game, 1, 5, 5);
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(Stack(5, 5), (std::vector<int>{2000 + boat->head.id, 4000 + torch->id}));
  EXPECT_EQ(Overlay(5, 5), boat->def->head.tile);
  EXPECT_EQ(GetVehicle(game, game->objectMap->GetTop(5, 5, 0)), boat);

  // Off the map nothing is made and no slot is kept.
  const int used = game->items->CountUsed();
  printed = CaptureOutput([&] { EXPECT_EQ(CreateApplyItem(game, kTorch, -1, 5), nullptr); });
  EXPECT_EQ(printed, "ERROR (CreateApplyItem): Could not push item to map\n");
  EXPECT_EQ(game->items->CountUsed(), used);
  printed = CaptureOutput([&] { EXPECT_EQ(CreateApplyItem(game, 999, 5, 5), nullptr); });
  EXPECT_EQ(printed, "ERROR (SetUpItem): Could not get definition 999\n");
}

TEST_F(ObjectListsTest, ALeftVehicleIsPlacedUnderANewID) {
  CGVehicle* boat = CreateVehicle(game, 1);
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->head.x, -1);
  ASSERT_EQ(PlaceVehicle(game, boat, 6, 6), 1);
  EXPECT_EQ(game->vehicles->GetAt(boat->head.id - 1), boat);
  EXPECT_EQ(GetVehicleAt(game, 6, 6, 0), boat);
  CGVehicle* stray = CreateVehicle(game, 1);
  ASSERT_NE(stray, nullptr);
  EXPECT_EQ(PlaceVehicle(game, stray, -5, 6), 0);  // refused: still the caller's
  EXPECT_EQ(stray->head.x, -1);
  delete stray;
}

TEST_F(ObjectListsTest, CreaturesTakeTheirModesAndTargetsInOrder) {
  auto* npc = static_cast<CGNPCDef*>(game->npcDefs->GetAt(3));  // Old Tom
  npc->aiMode = 3;                                                // HOSTILE
  CGCreature* tom = CreateApplyCreature(game, 5, 4, 4, 4);  // Townsfolk: WANDER
  ASSERT_NE(tom, nullptr);
  EXPECT_EQ(tom->aiMode, 3);           // the NPC definition's mode wins
  EXPECT_EQ(tom->attackTargets, 2);    // and a hostile one attacks the party
  EXPECT_EQ(tom->npc, npc);

  ASSERT_EQ(RemoveAllCreatures(game), 1);
  EXPECT_EQ(game->creatures->CountUsed(), 0);
  auto* def = static_cast<CGCreatureDef*>(game->creatureDefs->GetAt(4));
  struct {
    uint8_t aiMode, attackTargets, flags2;
    int placed;
    uint8_t expectedMode, expectedTargets;
  } cases[] = {
      {0, 0, 0, 1, 3, 2},                  // NPC mode over the definition's
      {12, 0, 0, 1, 12, 0},                // its own peaceful mode
      {8, 1, 0, 1, 8, 1},                  // ATTACKTARGET: 0 0 0 0 keeps only bit 1
      {0, 0, kCreatureTempDef, 0, 0, 0},   // TEMPDEF: held off the map, unbound
  };
  for (int i = 0; i < 4; ++i) {
    auto* creature = new CGCreature();
    creature->npcID = 4;
    creature->defID = 5;
    creature->aiMode = cases[i].aiMode;
    creature->attackTargets = cases[i].attackTargets;
    creature->flags2 = cases[i].flags2;
    creature->head.x = static_cast<int16_t>(8 + i);
    creature->head.y = 8;
    game->creatures->Set(i + 1, creature);
  }
  ASSERT_EQ(ApplyCreatureList(game), 1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* creature = static_cast<CGCreature*>(game->creatures->GetAt(i));
    EXPECT_EQ(creature->aiMode, cases[i].expectedMode);
    EXPECT_EQ(creature->attackTargets, cases[i].expectedTargets);
    EXPECT_EQ(GetCreatureAt(game, 8 + i, 8, 0) == creature, cases[i].placed == 1);
    EXPECT_EQ(creature->def == def, cases[i].placed == 1);
  }
  EXPECT_EQ(static_cast<CGCreature*>(game->creatures->GetAt(3))->head.state, 1);
}

TEST_F(ObjectListsTest, AFullCreatureListGrowsAndAFullLocationListRefuses) {
  const int size = game->creatures->GetSize();
  for (int used = game->creatures->CountUsed(); used < size; ++used)
    ASSERT_NE(CreateApplyCreature(game, 1, 2, 2, 0), nullptr);
  ASSERT_NE(CreateApplyCreature(game, 1, 2, 2, 0), nullptr);
  EXPECT_EQ(game->creatures->GetSize(), size + 10);

  for (int used = game->locations->CountUsed(); used < game->locations->GetSize(); ++used)
    ASSERT_NE(CreateApplyLocation(game, 6, 2, 3), nullptr);
  printed = CaptureOutput([&] { EXPECT_EQ(CreateApplyLocation(game, 6, 2, 3), nullptr); });
  EXPECT_EQ(printed, "ERROR (CreateApplyLocation): Could not add location to list\n");
  EXPECT_EQ(GetLocationAt(game, 2, 3, 0), static_cast<CGLocation*>(game->locations->GetAt(game->locations->GetSize() - 1)));
}

TEST_F(ObjectListsTest, ItemsKeepTheirChargesAndAContainerWithoutItsListIsHeldOffTheMap) {
  auto* torchDef = static_cast<CGItemDef*>(game->itemDefs->GetAt(kTorch - 1));
  torchDef->charges = 10;
  // The demo's own items in the two slots the test fills leave the map first.
  for (int id : {1, 2}) {
    if (!game->items->GetAt(id - 1)) continue;
    ASSERT_EQ(HideOrDeleteMapObject(game, kQMapItem, id, 1), 1);
  }
  auto* loaded = new CGItem();
  loaded->defID = kTorch;
  loaded->charges = 3;
  loaded->x = loaded->y = 9;
  game->items->Set(1, loaded);
  auto* chest = new CGItem();
  chest->defID = 10;  // Iron-bound Chest, made an item container here
  static_cast<CGItemDef*>(game->itemDefs->GetAt(9))->head.type = kItemTypeIContainer;
  chest->Attach(new CIContainer());  // its item list never made
  chest->x = chest->y = 10;
  game->items->Set(2, chest);
  printed = CaptureOutput([&] { ASSERT_EQ(ApplyItemList(game), 1); });
  EXPECT_EQ(printed, "ERROR (ApplyItemList, item 2): Container object missing item list\n");
  EXPECT_EQ(loaded->charges, 3);
  EXPECT_EQ(GetItemAt(game, 9, 9, 0), loaded);
  EXPECT_EQ(Stack(10, 10), std::vector<int>{});
  EXPECT_EQ(chest->state, kObjectOffMap);  // listed, and nothing takes it for one on its cell

  // A vehicle whose cargo cannot be bound likewise.
  auto* boatDef = static_cast<CGVehicleDef*>(game->vehicleDefs->GetAt(0));
  boatDef->cargoCapacity = 100000;
  auto* boat = new CGVehicle();
  boat->defID = 1;
  boat->cargo = new CIContainer();  // its item list never made
  boat->head.x = boat->head.y = 12;
  const int slot = game->vehicles->GetSize() + 1;
  ASSERT_EQ(game->vehicles->Resize(slot), 1);
  game->vehicles->Set(slot, boat);
  printed = CaptureOutput([&] { ASSERT_EQ(ApplyVehicleList(game), 1); });
  EXPECT_NE(printed.find("Container object missing item list"), std::string::npos) << printed;
  EXPECT_EQ(boat->head.state, kObjectOffMap);
  EXPECT_EQ(GetVehicleAt(game, 12, 12, 0), nullptr);

  CGItem* fresh = CreateApplyItem(game, kTorch, 11, 11);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->charges, 10);
}

// A list's line whose cell lies off the map is reported once and held off
// the map, whatever the kind: nothing takes it for an object of a cell.
TEST_F(ObjectListsTest, AnObjectOfAListWhoseCellLiesOffTheMapIsHeldOffIt) {
  auto add = [](CVPList* list, void* object) {
    const int slot = list->GetSize() + 1;
    EXPECT_EQ(list->Resize(slot), 1);
    list->Set(slot, object);
  };
  auto* creature = new CGCreature();
  creature->defID = 5;
  creature->head.x = 18, creature->head.y = 98;
  add(game->creatures, creature);
  auto* vehicle = new CGVehicle();
  vehicle->defID = 1;
  vehicle->head.x = 18, vehicle->head.y = 98;
  add(game->vehicles, vehicle);
  auto* location = new CGLocation();
  location->defID = 6;
  location->head.x = 18, location->head.y = 98;
  add(game->locations, location);
  auto* item = new CGItem();
  item->defID = kTorch;
  item->x = 18, item->y = 98;
  add(game->items, item);
  printed = CaptureOutput([&] {
    ASSERT_EQ(ApplyCreatureList(game), 1);
    ASSERT_EQ(ApplyVehicleList(game), 1);
    ASSERT_EQ(ApplyLocationList(game), 1);
    ASSERT_EQ(ApplyItemList(game), 1);
  });
  EXPECT_NE(printed.find("at 18,98"), std::string::npos) << printed;
  EXPECT_EQ(creature->head.state, kObjectOffMap);
  EXPECT_EQ(vehicle->head.state, kObjectOffMap);
  EXPECT_EQ(location->head.state, kObjectOffMap);
  EXPECT_EQ(item->state, kObjectOffMap);
}

TEST_F(ObjectListsTest, ItemDefinitionsByCategory) {
  // The demo's items: 5 Dagger and 6 Sword (WEAPON), 7 Wooden Shield.
  struct {
    uint16_t filter;
    int n;
    int id;  // 0: none
    int count;
  } cases[] = {
      {kItemFilterReadyable, 1, 5, 1}, {kItemFilterReadyable, 3, 7, 3}, {kItemFilterReadyable, 5, 14, 5},
      {kItemFilterReadyable, 6, 0, 5},
      {kItemFilterWeapon, 2, 6, 2},    {kItemTypeShield, 1, 7, 1},      {kItemFilterAny, 2, 2, 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.filter * 100 + row.n);
    int count = -1;
    CGItemDef* def = FindItemDefByCategory(game, row.filter, row.n, &count);
    EXPECT_EQ(def ? def->head.id : 0, row.id);
    EXPECT_EQ(count, row.count);
  }
}

TEST_F(ObjectListsTest, CreaturesWithoutDefinitionsAreRemovedByTheCheck) {
  Wolf()->def = nullptr;
  printed = CaptureOutput([&] { EXPECT_EQ(VerifyCreatureList(game), 1); });
  EXPECT_EQ(printed, "ERROR (VerifyCreatureList): Creature 1 missing definition; deleting creature\n");
  EXPECT_EQ(game->creatures->GetAt(0), nullptr);
  EXPECT_EQ(Stack(kWolfX, kWolfY), std::vector<int>{});
}

}  // namespace
