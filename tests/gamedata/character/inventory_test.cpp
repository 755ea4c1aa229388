/*
 * Drives inventory stacks through the functions that list, find, create, bind and merge them,
 * comparing captured output and record fields with exact values. The fixture joins two lists that
 * share one numbering: a definition sits at its ID, and Put places a stack at the position equal
 * to that ID, so definitions go in before their stacks. The InitList test instead starts from
 * stacks that carry just a definition ID. The last tests use loose items without the fixture.
 */
#include "gamedata/character/inventory.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/character/character.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/records_support.h"

namespace {

// An inventory of ten positions over a small definition list.
class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() : defs_(10) {
    inventory_.items = new CVPList;
    inventory_.items->Init(10);
    inventory_.itemDefs = defs_.List();
  }
  // The position doubles as the definition ID, and the definition is looked up during the call, so
  // Add(3, ...) has to run before Put(3, ...).
  CGItem* Put(uint16_t position, int quantity) {
    CGItem* item = MakeItem(position, defs_.Get(position), quantity, position);
    inventory_.items->Set(position, item);
    return item;
  }

  // Members are destroyed in reverse order: the inventory goes first, while the definitions its
  // stacks point to still exist.
  ItemDefs defs_;
  CGInventory inventory_;
};

TEST_F(InventoryTest, OrderListWalkSkipsZerosEmptyAndUnheldStacks) {
  defs_.Add(3, "Rope");
  defs_.Add(7, "Torch");
  Put(3, 2);
  Put(7, 0);
  CWORDList order;
  order.Init(3);
  // Torch leads the order but has quantity 0, and the closing 0 names no position. Rope, second in
  // the order, is thus the first stack listed and gets number 1.
  order.GetValues()[0] = 7;
  order.GetValues()[1] = 3;
  order.GetValues()[2] = 0;
  int count = 0;
  EXPECT_EQ(CaptureOutput([&] { count = ListInventory(&inventory_, 1, 0, &order); }), "1: Rope\n");
  EXPECT_EQ(count, 1);
  // The number asked for is the one the listing prints, from 1 up; 2 lies past the end and 0
  // before the start, so both give null.
  EXPECT_EQ(GetNthInventoryItem(&inventory_, 0, 1, &order), inventory_.Get(3));
  EXPECT_EQ(GetNthInventoryItem(&inventory_, 0, 2, &order), nullptr);
  EXPECT_EQ(GetNthInventoryItem(&inventory_, 0, 0, &order), nullptr);
}

TEST_F(InventoryTest, FiltersFollowFlagsOrTypes) {
  defs_.Add(1, "Plate", kItemTypeArmor)->itemFlags = kItemFlagGet;  // typed ARMOR, no ARMOR flag
  defs_.Add(2, "Club")->itemFlags = kItemFlagGet | kItemFlagWeapon;
  defs_.Add(3, "Buckler", kItemTypeShield);
  defs_.Add(4, "Arrow", kItemTypeAmmo);
  defs_.Add(5, "Raft", kItemTypeVehicle);
  defs_.Add(6, "Scroll", kItemTypeSpell);
  defs_.Add(7, "Gem")->itemFlags = kItemFlagCore;
  defs_.Add(8, "Bread", kItemTypeFood);
  for (uint16_t p = 1; p <= 8; ++p) Put(p, 1);
  struct Case {
    uint8_t filter;
    const char* listed;
  };
  const Case cases[] = {
      {0, "1: Plate\n2: Club\n3: Buckler\n4: Arrow\n5: Raft\n6: Scroll\n7: Gem\n8: Bread\n"},
      {6, "1: Club\n"},
      {7, ""},
      {8, "1: Buckler\n"},
      {18, "1: Plate\n2: Arrow\n3: Raft\n4: Bread\n"},
      {19, "1: Raft\n"},
      {20, "1: Club\n2: Buckler\n3: Arrow\n"},
      {2, "1: Bread\n"},
  };
  // Numbering restarts for each filter and counts just the listed stacks: Raft is 5 under filter 0
  // but 1 under filter 19. Gem and Scroll appear under filter 0 alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(CaptureOutput([&] { ListInventory(&inventory_, 1, c.filter, nullptr); }), c.listed);
  }
}

TEST_F(InventoryTest, ListingFormats) {
  defs_.Add(2, "Wand", kItemTypeSpell, 0, 5);
  defs_.Add(5, "Boat", kItemTypeVehicle);
  // Charges are what is left of the definition's 5, so format 4 prints 4/5. That format also drops
  // the quantity of the single Boat, which the other three formats print.
  Put(2, 3)->charges = 4;
  CGItem* boat = Put(5, 1);
  CGVehicle* vehicle = new CGVehicle;
  vehicle->name = AllocString("Gull");
  boat->Attach(vehicle);
  EXPECT_EQ(CaptureOutput([&] { ListInventory(&inventory_, 2, 0, nullptr); }), "Wand-3 Boat-1 \n");
  EXPECT_EQ(CaptureOutput([&] { ListInventory(&inventory_, 3, 0, nullptr); }), "1: Wand (3)\n2: Boat (Gull) (1)\n");
  EXPECT_EQ(CaptureOutput([&] { ListInventory(&inventory_, 4, 0, nullptr); }), "1: Wand (3) (C:4/5)\n2: Boat (Gull)\n");
  EXPECT_EQ(CaptureOutput([&] { ListInventory(&inventory_, 9, 0, nullptr); }), "1: 3 Wand\n2: 1 Boat (Gull)\n");
}

TEST_F(InventoryTest, DisplayInventoryShowsWeightsAndCharges) {
  defs_.Add(2, "Wand", kItemTypeSpell, 250, 5);
  defs_.Add(4, "Coin", kItemTypeCurrency, 10);
  // Weights are whole units, printed divided by 1000: 2 wands of 250 make 500, shown as 0.5, and
  // 30 coins of 10 make 300, shown as 0.3. GetInventoryWeight returns the undivided sum, 800.
  Put(2, 2)->charges = 4;
  Put(4, 30);
  EXPECT_EQ(CaptureOutput([&] { DisplayInventory(&inventory_, 1, nullptr); }),
            "INVENTORY:\nC=Charges\nW=Weight\nWand: 2 (W:0.5) (C:4/5)\nCoin: 30 (W:0.3)\n\n");
  EXPECT_EQ(CaptureOutput([&] { DisplayInventory(nullptr, 0, nullptr); }), "INVENTORY:\nC=Charges\nNone!\n\n");
  EXPECT_EQ(GetInventoryWeight(&inventory_), 2 * 250 + 30 * 10);
  EXPECT_EQ(GetInventoryQuantity(&inventory_, 4), 30);
  EXPECT_EQ(GetInventoryQuantity(&inventory_, 9), 0);
  EXPECT_EQ(GetInventoryTypeQuantity(&inventory_, kItemTypeCurrency), 30);
}

TEST_F(InventoryTest, FindReportsNoneOneOrSeveralHeldStacks) {
  defs_.Add(1, "Key", kItemTypeKey);
  defs_.Add(2, "Iron key", kItemTypeKey);
  Put(1, 0);
  // Starting at -1 shows that Find writes the flag even when it finds nothing.
  int several = -1;
  CGItem* found = nullptr;
  inventory_.Find(&several, &found, kItemTypeKey);
  EXPECT_EQ(several, 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(inventory_.FindType(kItemTypeKey), inventory_.Get(1));  // quantity not tested
  EXPECT_EQ(inventory_.FindTypeHeld(kItemTypeKey), nullptr);
  Put(2, 1);
  inventory_.Find(&several, &found, kItemTypeKey);
  EXPECT_EQ(several, 0);
  EXPECT_EQ(found, inventory_.Get(2));
  inventory_.Get(1)->quantity = 1;
  inventory_.Find(&several, &found, kItemTypeKey);
  EXPECT_EQ(several, 1);
  EXPECT_EQ(CaptureOutput([&] { inventory_.Find(nullptr, &found, kItemTypeKey); }),
            "ERROR (Inventory find): Missing parameter\n");
}

TEST_F(InventoryTest, GetOrCreateBindsANewStackOnlyForAnExistingDefinition) {
  defs_.Add(6, "Lamp", kItemTypeLight, 0, 20);
  // A new stack starts with quantity 0 and the definition's full 20 charges, and a second call
  // must return the same pointer. ID 8 has no definition, so position 8 stays empty. Valid
  // positions run from 1 to 10, which rules out 0 and 11.
  CGItem* lamp = inventory_.GetOrCreate(6, 6);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->def, defs_.Get(6));
  EXPECT_EQ(lamp->quantity, 0);
  EXPECT_EQ(lamp->charges, 20);
  EXPECT_EQ(inventory_.GetOrCreate(6, 6), lamp);
  EXPECT_EQ(inventory_.GetOrCreate(8, 8), nullptr);
  EXPECT_EQ(inventory_.Get(8), nullptr);
  EXPECT_EQ(inventory_.GetChecked(0, 1), nullptr);
  EXPECT_EQ(inventory_.GetChecked(11, 1), nullptr);
}

TEST_F(InventoryTest, InitListBindsStacksAndReportsEachFailure) {
  defs_.Add(2, "Sword", kItemTypeWeapon);
  defs_.Add(5, "Boat", kItemTypeVehicle);
  defs_.Add(6, "Raft", kItemTypeVehicle);
  // Cleared so that the later check proves InitList itself stores the definition list.
  inventory_.itemDefs = nullptr;
  inventory_.items->Set(2, MakeItem(2, nullptr, 1, 2));
  inventory_.items->Set(4, MakeItem(4, nullptr, 1, 9));  // no definition 9
  CGItem* boat = MakeItem(5, nullptr, 1, 5);
  CGVehicle* vehicle = new CGVehicle;
  vehicle->defID = 3;
  boat->Attach(vehicle);
  inventory_.items->Set(5, boat);
  inventory_.items->Set(6, MakeItem(6, nullptr, 1, 6));  // no vehicle attached
  // InitList returns 1 although three stacks fail: each failure prints its line, in position
  // order, and the walk goes on.
  std::string output = CaptureOutput([&] { EXPECT_EQ(inventory_.InitList(defs_.List(), nullptr), 1); });
  EXPECT_EQ(output,
            "ERROR (CGInventory::InitList, item 4): Could not apply item - no definition for 9\n"
            "ERROR (CGInventory::InitList): Could not apply vehicle - no definitions\n"
            "ERROR (CGInventory::InitList, item 6): Vehicle missing object reference\n");
  EXPECT_EQ(inventory_.Get(2)->def, defs_.Get(2));
  EXPECT_EQ(inventory_.itemDefs, defs_.List());

  CVPList vehicleDefs;
  vehicleDefs.Init(4);
  CGVehicleDef raftDef;
  raftDef.head.id = 3;
  raftDef.hpMax = 12;
  // The list holds the address of a local record and the vehicle ends up pointing at it, so
  // raftDef has to outlive the checks. Binding through defID 3 also brings hp to the hpMax of 12.
  vehicleDefs.Set(3, &raftDef);
  inventory_.Get(6)->quantity = 0;  // a VEHICLE stack of quantity 0 needs no vehicle
  output = CaptureOutput([&] { inventory_.InitList(defs_.List(), &vehicleDefs); });
  EXPECT_EQ(output, "ERROR (CGInventory::InitList, item 4): Could not apply item - no definition for 9\n");
  EXPECT_EQ(vehicle->def, &raftDef);
  EXPECT_EQ(vehicle->hp, 12);
}

TEST(ItemKind, TypeElseTheWeaponOrArmourFlagAlone) {
  ItemDefs defs(4);
  struct Case {
    uint16_t type;
    uint8_t flags;
    int kind;
  };
  // A type other than 0 decides by itself, as Food does despite its weapon flag. With type 0,
  // exactly one of the weapon and armour flags must be set.
  const Case cases[] = {{kItemTypeFood, kItemFlagWeapon, kItemTypeFood},
                        {0, kItemFlagGet | kItemFlagWeapon, kItemTypeWeapon},
                        {0, kItemFlagGet | kItemFlagArmor, kItemTypeArmor},
                        {0, kItemFlagWeapon | kItemFlagArmor, 0},
                        {0, kItemFlagGet, 0}};
  for (const Case& c : cases) {
    CGItemDef* def = defs.Add(1, "x", c.type);
    def->itemFlags = c.flags;
    CGItem item;
    item.SetDef(1, def);
    EXPECT_EQ(GetItemKind(&item), c.kind) << c.type << " " << int(c.flags);
  }
  EXPECT_EQ(GetItemKind(nullptr), 0);
  defs.Add(2, "Axe")->itemFlags |= kItemFlag2H;
  EXPECT_EQ(IsTwoHanded(defs.List(), 2), 1);
  EXPECT_EQ(IsTwoHanded(defs.List(), 0), 0);
  EXPECT_EQ(IsTwoHanded(defs.List(), 3), 0);
}

TEST(ItemEquipped, WeaponArmourShieldOrAmmunitionButNotTheSpell) {
  CGPC pc;
  pc.equipment.weapon = 1;
  pc.equipment.armour = 2;
  pc.equipment.shield = 3;
  pc.equipment.ammo = 4;
  pc.equipment.spell = 5;
  // IDs 1 to 4 match the slots that count, 5 matches just the spell slot and 6 matches none. The
  // match goes by definition ID; no definition is bound.
  for (uint16_t id = 1; id <= 6; ++id) {
    CGItem item;
    item.defID = id;
    EXPECT_EQ(IsItemEquipped(&item, &pc), id <= 4 ? 1 : 0) << id;
  }
  EXPECT_EQ(IsItemEquipped(nullptr, &pc), 0);
}

TEST(CombineItemCharges, TopUnitsPoolTheirCharges) {
  ItemDefs defs(1);
  CGItemDef* wand = defs.Add(1, "Wand", kItemTypeSpell, 0, 10);
  struct Case {
    int stackCharges;
    int incoming;
    int quantity;
    int result;
    int quantityAfter;
    int chargesAfter;
  };
  // Each side's use is 10 minus its charges. The first row has 6 and 7, together 13: 10 of them
  // cost one unit, so the quantity drops from 2 to 1, and the remaining 3 leave 7 charges. A
  // refusal, as with quantity 0, changes neither the quantity nor the stack.
  const Case cases[] = {
      {4, 3, 2, 1, 1, 7},   // used 6 + 7 = 13: one whole unit used up
      {8, 9, 2, 1, 2, 7},   // used 2 + 1 = 3
      {0, 6, 1, 1, 1, 6},   // a stack without charges counts as full
      {4, 0, 3, 1, 3, 4},   // nothing incoming: unchanged
      {2, 1, 0, 0, 0, 2},   // one unit less than none: refused
      {4, -1, 2, 1, 2, 4},  // negative incoming: only the stack's use
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stackCharges << " " << c.incoming << " " << c.quantity);
    CGItem stack;
    stack.SetDef(1, wand);
    stack.charges = static_cast<int16_t>(c.stackCharges);
    int quantity = c.quantity;
    EXPECT_EQ(CombineItemCharges(&quantity, &stack, c.incoming), c.result);
    EXPECT_EQ(quantity, c.quantityAfter);
    EXPECT_EQ(stack.charges, c.chargesAfter);
  }
  CGItem plain;
  int quantity = 2;
  EXPECT_EQ(CombineItemCharges(&quantity, &plain, 3), 1);  // no definition charges
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(CombineItemCharges(nullptr, &plain, 3), 0); }),
            "ERROR (CombineItemCharges): Missing parameter(s)\n");
}

}  // namespace
