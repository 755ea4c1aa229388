// The active character's inventory on the demo game: what fits under the
// stack maximum and the carrying capacity, the charge merge of an incoming
// unit, a second vehicle refused, the excess of a gift on the ground, and
// the weight kept and repaired while units leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/objects/object_map.h"
#include "world/combat/combat_fixture.h"
#include "world/objects/item_list.h"
#include "world/objects/vehicle_list.h"

namespace {

constexpr uint16_t kArrows = 14;  // MAX 40, 50m a unit
constexpr uint16_t kTorch = 3;    // CHARGES 6
constexpr uint16_t kBoat = 1;     // vehicle definition

class InventoryTest : public CombatTest {
 protected:
  CGItem* Stack(uint16_t defID, int quantity) {
    CGItem* item = game->GetInvItemObj(defID);
    if (item) item->quantity = quantity;
    return item;
  }
  CGItemDef* Def(uint16_t id) { return static_cast<CGItemDef*>(game->itemDefs->Get(id)); }
  // Encumbrance on with the capacity and the weight carried, in thousandths.
  void Encumber(uint32_t capacity, int32_t carried) {
    game->encumbrance = 1;
    pc->weightCapacity = capacity;
    pc->carriedWeight = static_cast<uint32_t>(carried);
  }
};

struct COverMaxCase {
  const char* name;
  int held;
  int asked;
  uint32_t capacity;  // 0: encumbrance off
  int32_t carried;
  int excess;
  const char* printed;
};

TEST_F(InventoryTest, OverMaxReportsTheUnitsThatWouldNotFit) {
  const COverMaxCase cases[] = {
      {"all fit", 0, 10, 0, 0, 0, ""},
      {"stack maximum", 35, 10, 0, 0, 5, "Could not get 5 Arrows (already have 35 of 40)\n"},
      {"weight", 0, 10, 10000, 9800, 6, "Could not get 6 Arrows (too heavy)\n"},
      {"the larger of both", 35, 10, 10000, 9800, 6,
       "Could not get 5 Arrows (already have 35 of 40)\nCould not get 6 Arrows (too heavy)\n"},
      // A carried weight already past the capacity leaves room for none, never for fewer than none.
      {"over capacity", 0, 10, 10000, 12000, 10, "Could not get 10 Arrows (too heavy)\n"},
      {"quantity below 1", 0, 0, 0, 0, 0, "ERROR (OverMaxInvItem): Quantity parameter out of range (0)\n"},
  };
  for (const COverMaxCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGItem* arrows = Stack(kArrows, c.held);
    ASSERT_NE(arrows, nullptr);
    game->encumbrance = 0;
    if (c.capacity) Encumber(c.capacity, c.carried);
    int excess = -1;
    EXPECT_EQ(CaptureOutput([&] { excess = game->OverMaxInvItem(arrows, c.asked); }), c.printed);
    EXPECT_EQ(excess, c.excess);
  }
}

TEST_F(InventoryTest, AStackWithoutAMaximumStopsAtWhatItsCountHolds) {
  constexpr uint16_t kGold = 1;  // no MAX
  struct Row {
    int held, asked, excess;
    const char* printed;
  };
  const Row rows[] = {
      {2000000000, 2000000000, 1852516353,
       "Could not get 1852516353 Gold (already have 2000000000 of 2147483647)\n"},
      {INT32_MAX - 1, 1, 0, ""},
      {INT32_MAX, 1, 1, "Could not get 1 Gold (already have 2147483647 of 2147483647)\n"},
      {0, INT32_MAX, 0, ""},
  };
  game->encumbrance = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.held);
    CGItem* gold = Stack(kGold, row.held);
    ASSERT_NE(gold, nullptr);
    int excess = -1;
    EXPECT_EQ(CaptureOutput([&] { excess = game->OverMaxInvItem(gold, row.asked); }), row.printed);
    EXPECT_EQ(excess, row.excess);
  }
  // What would pass the count is refused whole, nothing lost to a clamp.
  CGItem* gold = Stack(kGold, 2000000000);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->ApplyIncInvItem(gold, 2000000000, 0, nullptr), nullptr); }),
            "Could not get 1852516353 Gold (already have 2000000000 of 2147483647)\n");
  EXPECT_EQ(gold->quantity, 2000000000);
}

TEST_F(InventoryTest, AddingIsRefusedWholeOverTheMaximumOrTheCapacity) {
  CGItem* arrows = Stack(kArrows, 38);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->ApplyIncInvItem(arrows, 3, 0, nullptr), nullptr); }),
            "Could not get 1 Arrows (already have 38 of 40)\n");
  EXPECT_EQ(arrows->quantity, 38);
  Encumber(10000, 9950);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->ApplyIncInvItem(arrows, 2, 0, nullptr), nullptr); }),
            "Too heavy!\n");
  EXPECT_EQ(game->ApplyIncInvItem(arrows, 1, 0, nullptr), arrows);
  EXPECT_EQ(arrows->quantity, 39);
  EXPECT_EQ(pc->carriedWeight, 10000u);
}

TEST_F(InventoryTest, AnIncomingUnitPoolsItsChargesWithTheTopUnit) {
  Def(kTorch)->charges = 5;
  Encumber(100000, 1000);
  CGItem* torches = Stack(kTorch, 2);
  torches->charges = 2;
  // Used 3 on the stack and 4 on the unit: one whole unit used up, 3 charges left.
  ASSERT_EQ(game->ApplyIncInvItem(torches, 1, 1, nullptr), torches);
  EXPECT_EQ(torches->quantity, 2);
  EXPECT_EQ(torches->charges, 3);
  EXPECT_EQ(pc->carriedWeight, 1000u);
}

TEST_F(InventoryTest, AVehicleStackKeepsTheVehicleItHolds) {
  Def(kArrows)->head.type = kItemTypeVehicle;
  Def(kArrows)->refID = kBoat;
  CGItem* stack = Stack(kArrows, 0);
  ASSERT_NE(game->ApplyIncInvItem(stack, 1, 0, nullptr), nullptr);
  CGVehicle* first = stack->GetVehicle();
  ASSERT_NE(first, nullptr);
  CGVehicle* second = CreateVehicle(game, kBoat);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->ApplyIncInvItem(stack, 1, 0, second), nullptr); }),
            "Could not get Arrows (already have one)\n");
  EXPECT_EQ(stack->GetVehicle(), first);
  EXPECT_EQ(stack->quantity, 1);
  delete second;  // refused: still the caller's
}

TEST_F(InventoryTest, AGiftPutsWhatPassesTheMaximumOnTheGround) {
  Stack(kArrows, 37);
  std::string printed = CaptureOutput([&] { EXPECT_EQ(game->GiveInvItem(kArrows, 10), 1); });
  EXPECT_EQ(printed, "Could not get 7 Arrows (already have 37 of 40)\n");
  EXPECT_EQ(Quantity(kArrows), 40);
  const CGItem* ground = GetItemAt(game, game->partyColumn, game->partyRow, 0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->defID, kArrows);
  EXPECT_EQ(ground->quantity, 7);
}

TEST_F(InventoryTest, UnitsLeavingKeepTheWeightAndABelowZeroWeightIsRecalculated) {
  CGItem* arrows = Stack(kArrows, 20);
  Encumber(100000, 500);
  EXPECT_EQ(game->DecInvItem(arrows, 21), 0);
  EXPECT_EQ(game->DecInvItem(arrows, 4), 1);
  EXPECT_EQ(pc->carriedWeight, 300u);
  game->UseUpInvItem(arrows);
  EXPECT_EQ(pc->carriedWeight, 250u);
  // Exactly 0 is no error; below it the inventory is weighed again.
  pc->carriedWeight = 250;
  EXPECT_EQ(CaptureOutput([&] { game->UseUpInvItemCount(arrows, 5); }), "");
  EXPECT_EQ(pc->carriedWeight, 0u);
  pc->carriedWeight = 10;
  EXPECT_EQ(CaptureOutput([&] { game->UseUpInvItem(arrows); }),
            "ERROR (VerifyWeight): Inventory weight has attempted to drop to -40; recalculating\n");
  EXPECT_EQ(arrows->quantity, 9);
  EXPECT_EQ(static_cast<int>(pc->carriedWeight), GetInventoryWeight(pc->inventory));
}

}  // namespace
