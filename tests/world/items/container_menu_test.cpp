// The container menu's choices on a container of the demo game: taking
// what fits, putting in under a capacity, an equipped stack kept, splitting
// and reordering, combining with what the items hold kept, and the choices
// a container refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/container.h"
#include "world/combat/combat_fixture.h"

namespace {

// Drives the container choices with queued keys, then checks the printed replies, the stacks left
// in the box and those still carried. Keys must be queued before a choice runs, because it reads
// them as it prompts. Items go in at the head of the box, so the one put in last is number 1 at
// the prompts, and the expected quantities are written in that listed order.
constexpr uint16_t kGold = 1;
constexpr uint16_t kTorch = 3;    // CHARGES 6
constexpr uint16_t kArrows = 14;  // MAX 40, 50m
constexpr uint16_t kBag = 18;     // ICONTAINER

// Adds an empty container to the combat fixture's game and character. The box belongs to no item,
// so the choices are handed its address directly.
class ContainerTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    ASSERT_EQ(box.Init(), 1);
  }
  // Sets the quantity on the carried item itself, not on a copy. Gives null when the item is not
  // carried.
  CGItem* Stack(uint16_t defID, int quantity) {
    CGItem* item = game->GetInvItemObj(defID);
    if (item) item->quantity = quantity;
    return item;
  }
  // A new item at the head of the box.
  CGItem* Put(uint16_t defID, int quantity, int capacity = 0) {
    // A capacity of 0 sets no limit here, so a test can fill the box whatever the items weigh.
    // Equal items are not merged: two calls give two stacks.
    return game->CreateContainerItem(&box, capacity, defID, quantity);
  }
  // Walks the list from its head, so index 0 is the item numbered 1 at the prompts. An empty box
  // gives an empty vector.
  std::vector<int> Quantities() {
    std::vector<int> out;
    for (CVPNode* node = box.items->GetHead(); node; node = node->next)
      out.push_back(static_cast<CGItem*>(node->item)->quantity);
    return out;
  }
  // Drops the choice's own result, so callers judge a run by its printed text and by what the box
  // holds afterwards.
  std::string Run(const std::string& keys, int (CGame::*choice)(CIContainer*)) {
    QueueKeys(keys.c_str());
    CGame* target = game;
    CIContainer* container = &box;
    return CaptureOutput([target, container, choice] { (target->*choice)(container); });
  }
  // Finds the number to type for a carried item. Numbers start at 1 and the walk ends at the first
  // null, which leaves 0 free to mean not listed.
  int ListedNumber(const CGItem* item) {
    for (int n = 1; CGItem* listed = game->GetListedInvItem(0, n); ++n)
      if (listed == item) return n;
    return 0;
  }

  CIContainer box;
};

TEST_F(ContainerTest, TakingMoreThanFitsLeavesTheRestWithItsCharges) {
  // 34 carried and 10 in the box make 44, 4 over the limit of 40: 6 arrows move and 4 stay behind.
  Stack(kArrows, 34);
  CGItem* inBox = Put(kArrows, 10);
  inBox->charges = 0;
  QueueKeys("text 1\nkey RETURN\n");
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->TakeFromContainer(&box, 0), 1); });
  EXPECT_NE(printed.find("Could not get 4 Arrows (already have 34 of 40)\n"), std::string::npos) << printed;
  EXPECT_EQ(Quantity(kArrows), 40);
  EXPECT_EQ(Quantities(), std::vector<int>{4});
}

TEST_F(ContainerTest, TakingABagMovesItsContentsWithIt) {
  CGItem* bag = Put(kBag, 1);
  auto* contents = new CIContainer;
  ASSERT_EQ(contents->Init(), 1);
  // The test never deletes the container after this. Below, the carried bag must hold this same
  // pointer, which shows that the contents moved and were not rebuilt.
  bag->Attach(contents);
  ASSERT_NE(game->CreateContainerItem(contents, 0, kGold, 7), nullptr);
  QueueKeys("text 1\nkey RETURN\n");
  CaptureOutput([&] { EXPECT_EQ(game->TakeFromContainer(&box, 0), 1); });
  const CGItem* held = pc->inventory->GetChecked(kBag, 1);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->quantity, 1);
  EXPECT_EQ(held->GetContainer(), contents);
  EXPECT_EQ(Quantities(), std::vector<int>{});
}

TEST_F(ContainerTest, PuttingInStopsAtTheCapacityAndKeepsAnEquippedStack) {
  CGItem* arrows = Stack(kArrows, 10);
  const int n = ListedNumber(arrows);
  ASSERT_GT(n, 0);
  const std::string pick = "text " + std::to_string(n) + "\nkey RETURN\n";
  // A capacity of 150 thousandths holds 3 arrows of 50.
  QueueKeys((pick + "text 4\nkey RETURN\n").c_str());
  // 3 * 50 = 150 fills the box exactly, so the fourth arrow is refused and 10 - 3 = 7 stay
  // carried. A partial put still returns 1.
  std::string printed = CaptureOutput([&] { EXPECT_EQ(game->PutInContainer(&box, 150, 1), 1); });
  EXPECT_NE(printed.find("Could not put 1 Arrows (too heavy)\n"), std::string::npos) << printed;
  EXPECT_EQ(Quantities(), std::vector<int>{3});
  EXPECT_EQ(box.weight, 150);
  EXPECT_EQ(static_cast<CGItem*>(box.items->GetAt(0))->flags & kItemSecCheck, kItemSecCheck);
  EXPECT_EQ(arrows->quantity, 7);
  // The box now weighs 150 of 150, so even a single arrow is turned away.
  QueueKeys((pick + "text 1\nkey RETURN\n").c_str());
  printed = CaptureOutput([&] { EXPECT_EQ(game->PutInContainer(&box, 150, 0), 1); });
  EXPECT_NE(printed.find("There is not enough room\n"), std::string::npos) << printed;
  // The slot names the item's definition, not one stack, so this alone puts the arrows in use. The
  // refusal must leave all 7 carried.
  pc->equipment.ammo = kArrows;
  QueueKeys((pick + "text A\nkey RETURN\n").c_str());
  printed = CaptureOutput([&] { EXPECT_EQ(game->PutInContainer(&box, 0, 0), 1); });
  EXPECT_NE(printed.find("In use!  You may not move this item.\n"), std::string::npos) << printed;
  EXPECT_EQ(arrows->quantity, 7);
}

TEST_F(ContainerTest, SplitRefusesTooManyAndTooFew) {
  Put(kArrows, 5);
  // A split has to leave at least one unit behind, so 5 allows no more than 4. The refused answer
  // leaves the stack at 5 for the next run.
  EXPECT_NE(Run("text 1\nkey RETURN\ntext 5\nkey RETURN\n", &CGame::SplitContainerItem)
                .find("How many of 5? You may only split up to 4\n"),
            std::string::npos);
  Run("text 1\nkey RETURN\ntext 2\nkey RETURN\n", &CGame::SplitContainerItem);
  EXPECT_EQ(Quantities(), (std::vector<int>{2, 3}));
  // The torch becomes number 1, ahead of the stacks of 2 and 3. Only one answer is queued because
  // a single item is refused before a quantity is asked for.
  Put(kTorch, 1);
  EXPECT_NE(Run("text 1\nkey RETURN\n", &CGame::SplitContainerItem)
                .find("You may only split an item with a quantity of 2 or more\n"),
            std::string::npos);
}

TEST_F(ContainerTest, ReorderPutsTheItemAtThePositionAsked) {
  // Each quantity doubles as the item's label. Moving 3 to position 1 gives 3 1 2 4 5; its own
  // position and position 6, past the end, change nothing.
  const struct {
    const char* keys;
    std::vector<int> order;
  } cases[] = {
      {"text 3\nkey RETURN\ntext 1\nkey RETURN\n", {3, 1, 2, 4, 5}},
      {"text 3\nkey RETURN\ntext 5\nkey RETURN\n", {1, 2, 4, 5, 3}},
      {"text 3\nkey RETURN\ntext 3\nkey RETURN\n", {1, 2, 3, 4, 5}},
      {"text 3\nkey RETURN\ntext 6\nkey RETURN\n", {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Rebuilt in place so that each case starts empty. The destructor and the placement new must
    // stay paired, since the fixture destroys box once more at its end.
    box.~CIContainer();
    new (&box) CIContainer;
    ASSERT_EQ(box.Init(), 1);
    // Counts down because each new item goes to the head.
    for (int q = 5; q >= 1; --q) Put(kArrows, q);  // listed 1 to 5
    Run(c.keys, &CGame::ReorderContainerItem);
    EXPECT_EQ(Quantities(), c.order);
  }
}

TEST_F(ContainerTest, CombiningPoolsChargesAndKeepsWhatTheSourceHolds) {
  auto* def = static_cast<CGItemDef*>(game->itemDefs->Get(kBag));
  // A unit holds 5 charges, so 2 left means 3 used and 1 left means 4 used. Those 7 use up one
  // unit and 2 charges of the next: 3 units become 2, with 3 charges left.
  def->charges = 5;
  CGItem* target = Put(kBag, 2);
  target->charges = 2;
  CGItem* source = Put(kBag, 1);  // listed first
  source->charges = 1;
  auto* contents = new CIContainer;
  ASSERT_EQ(contents->Init(), 1);
  source->Attach(contents);
  Run("text 1\nkey RETURN\ntext 2\nkey RETURN\n", &CGame::CombineContainerItem);
  // 3 and 4 used: one unit used up, 3 charges left; the contents pass on.
  EXPECT_EQ(Quantities(), std::vector<int>{2});
  EXPECT_EQ(target->charges, 3);
  EXPECT_EQ(target->GetContainer(), contents);
  // Two holders are not combined: neither's contents are lost.
  CGItem* other = Put(kBag, 1);
  // The target already holds the first bag's contents, so a second container would have nowhere to
  // go.
  auto* more = new CIContainer;
  ASSERT_EQ(more->Init(), 1);
  other->Attach(more);
  EXPECT_NE(Run("text 1\nkey RETURN\ntext 2\nkey RETURN\n", &CGame::CombineContainerItem)
                .find("You may not combine these items; both hold other items\n"),
            std::string::npos);
  EXPECT_EQ(Quantities(), (std::vector<int>{1, 2}));
}

TEST_F(ContainerTest, StacksWhoseSumTheCountCannotHoldStayApart) {
  // Together 4000000000, above INT32_MAX (2147483647), so adding them would overflow the int
  // quantity.
  Put(kGold, 2000000000);
  Put(kGold, 2000000000);
  EXPECT_NE(Run("text 1\nkey RETURN\ntext 2\nkey RETURN\n", &CGame::CombineContainerItem)
                .find("You may not combine these items; together they are too many\n"),
            std::string::npos);
  EXPECT_EQ(Quantities(), (std::vector<int>{2000000000, 2000000000}));
  // 2000000000 + 147483647 is INT32_MAX itself, so the limit is inclusive. Number 1 merges into
  // number 2 and the third stack is untouched.
  Put(kGold, 147483647);  // listed first: exactly what the count holds
  Run("text 1\nkey RETURN\ntext 2\nkey RETURN\n", &CGame::CombineContainerItem);
  EXPECT_EQ(Quantities(), (std::vector<int>{INT32_MAX, 2000000000}));
}

TEST_F(ContainerTest, TheMenuListsOnlyTheChoicesAllowed) {
  // Passing null offers taking but not destroying; {1, 1} adds destroying and {0, 0} removes
  // taking.
  const CContainerOpts cargo{1, 1};
  const CContainerOpts noTake{0, 0};
  QueueKeys("key RETURN\n");
  std::string printed = CaptureOutput([&] { EXPECT_EQ(game->UseContainer(&box, 0, 0, nullptr), 1); });
  EXPECT_NE(printed.find("T: Take from content\n"), std::string::npos);
  EXPECT_EQ(printed.find("D: Destroy item\n"), std::string::npos);
  QueueKeys("key RETURN\n");
  printed = CaptureOutput([&] { EXPECT_EQ(game->UseContainer(&box, 0, 0, &cargo), 1); });
  EXPECT_NE(printed.find("D: Destroy item\n"), std::string::npos);
  // T where taking is not allowed leaves the menu, as any other key.
  QueueKeys("key T\n");
  printed = CaptureOutput([&] { EXPECT_EQ(game->UseContainer(&box, 0, 0, &noTake), 1); });
  EXPECT_EQ(printed.find("T: Take from content\n"), std::string::npos);
  EXPECT_EQ(printed.find("Take"), std::string::npos);
  Put(kTorch, 1);
  // L lists the box and returns to the short prompt, so a RETURN is needed to leave the menu.
  QueueKeys("key L\nkey RETURN\n");
  printed = CaptureOutput([&] { EXPECT_EQ(game->UseContainer(&box, 0, 0, nullptr), 1); });
  EXPECT_NE(printed.find("Option? List\n1: 1 Torch\nOption (M for menu)? \n"), std::string::npos) << printed;
}

}  // namespace
