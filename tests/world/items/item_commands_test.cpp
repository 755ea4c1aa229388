// The item commands and the rules under them on the demo game: Get takes
// what fits and leaves the rest, Drop refuses nothing and cuts too much to
// what is owned, R with 0 takes off the one thing readied, the security
// check by the map's and the container's SECURITY, and a locked, trapped
// container.
#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vp_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/maps/map_game_data.h"
#include "world/combat/combat_fixture.h"
#include "world/items/container_checks.h"
#include "world/items/item_security.h"
#include "world/objects/item_list.h"
#include "world/objects/object_tiles.h"
#include "gamedata/objects/object_map.h"

namespace {

// Runs the Get, Drop and Ready commands on the active character and calls the item security and
// container checks directly. A test first sets the stack count, the party's cell or the definition
// it needs, queues the keys the command will read, then runs it under CaptureOutput and compares
// the printed text with the quantities and flags left behind. Keys have to be queued before the
// call that reads them. Changes made through Def and mapGameData last into the next round of a
// loop, so each round sets its own values again.
constexpr uint16_t kTorch = 3;
constexpr uint16_t kShield = 7;
constexpr uint16_t kBrassKey = 8;
constexpr uint16_t kArrows = 14;  // MAX 40
constexpr uint16_t kChest = 19;   // ICONTAINER
constexpr uint16_t kNeedleTrap = 3;

class ItemCommandTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    game->playing = 1;
  }
  // Writes the count straight into the inventory item, past the maximum and weight rules of a
  // normal gain. A count of 0 still returns the item, so a test can start from an empty stack;
  // null comes back when the inventory has no object for the definition.
  CGItem* Stack(uint16_t defID, int quantity) {
    CGItem* item = game->GetInvItemObj(defID);
    if (item) item->quantity = quantity;
    return item;
  }
  CGItemDef* Def(uint16_t id) { return static_cast<CGItemDef*>(game->itemDefs->Get(id)); }
  CGItem* OnPartyCell(uint16_t defID, int quantity) {
    CGItem* item = CreateApplyItem(game, defID, game->partyColumn, game->partyRow);
    if (item) item->quantity = quantity;
    return item;
  }
  // Every item on the party's cell off the map.
  void ClearPartyCell() {
    // Index 0 is asked for again after each removal, so the loop ends once the cell is empty. The
    // item leaves the cell and the item list before the delete because both steps read its
    // position and id.
    while (CGItem* item = GetItemAt(game, game->partyColumn, game->partyRow, 0)) {
      RemoveKindFromCell(game, item->x, item->y, kQMapItem, item->id);
      game->items->Set(item->id, nullptr);
      delete item;
    }
  }
  // The number the inventory listing gives the stack.
  int ListedNumber(const CGItem* item) {
    // Listing numbers start at 1 and a null item ends the list. The result 0 therefore means that
    // the stack is not listed.
    for (int n = 1; CGItem* listed = game->GetListedInvItem(0, n); ++n)
      if (listed == item) return n;
    return 0;
  }
};

TEST_F(ItemCommandTest, GetTakesWhatFitsAndLeavesTheRestOnTheCell) {
  // 36 held and 10 on the ground make 46, 6 past the maximum of 40: 4 units are taken and the same
  // ground object stays with 6.
  Stack(kArrows, 36);
  CGItem* ground = OnPartyCell(kArrows, 10);
  ASSERT_NE(ground, nullptr);
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Get(), 1); });
  EXPECT_EQ(printed.rfind("GET 10 Arrows\nCould not get 6 Arrows (already have 36 of 40)\n", 0), 0u) << printed;
  EXPECT_EQ(Quantity(kArrows), 40);
  EXPECT_EQ(GetItemAt(game, game->partyColumn, game->partyRow, 0), ground);
  EXPECT_EQ(ground->quantity, 6);
}

TEST_F(ItemCommandTest, GetOfAnItemThatFitsTakesItOffTheMap) {
  Stack(kArrows, 0);
  CGItem* ground = OnPartyCell(kArrows, 10);
  ASSERT_NE(ground, nullptr);
  // The id is copied before Get, because the ground pointer may no longer be used once the item
  // has left the map.
  const int id = ground->id;
  CaptureOutput([&] { EXPECT_EQ(game->Get(), 1); });
  EXPECT_EQ(Quantity(kArrows), 10);
  EXPECT_EQ(GetItemAt(game, game->partyColumn, game->partyRow, 0), nullptr);
  EXPECT_EQ(game->items->Get(id), nullptr);
}

// The amount is the text typed at the quantity prompt, and dropped is how many of the 3 arrows
// held must reach the ground.
struct CDropCase {
  const char* name;
  const char* amount;
  int dropped;  // 0: refused
};

TEST_F(ItemCommandTest, DropCutsTheAmountToWhatIsOwnedAndRefusesLessThanOne) {
  const CDropCase cases[] = {
      {"more than owned", "5", 3},
      {"all", "A", 3},
      {"part", "2", 2},
      {"zero", "0", 0},
      {"negative", "-2", 0},
  };
  for (const CDropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Arrows left by the round before would be found at index 0, and the refused cases need an
    // empty cell to prove that nothing fell.
    ClearPartyCell();
    CGItem* arrows = Stack(kArrows, 3);
    // The number depends on what else the inventory lists, so it is looked up in each round after
    // the stack is back at 3.
    const int n = ListedNumber(arrows);
    ASSERT_GT(n, 0);
    // Two answers are queued, the stack's listing number and then the amount, each closed by
    // RETURN.
    QueueKeys(("text " + std::to_string(n) + "\nkey RETURN\ntext " + c.amount + "\nkey RETURN\n").c_str());
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Drop(), 1); });
    EXPECT_NE(printed.find("You own 3; drop how many (A=ALL)\n? "), std::string::npos) << printed;
    const CGItem* ground = GetItemAt(game, game->partyColumn, game->partyRow, 0);
    if (c.dropped == 0) {
      EXPECT_NE(printed.find("None!\nCMD: "), std::string::npos) << printed;
      EXPECT_EQ(ground, nullptr);
      EXPECT_EQ(arrows->quantity, 3);
      continue;
    }
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->quantity, c.dropped);
    // A dropped item is marked for the security check; CheckItemSecurity takes the mark off again
    // when it decides to keep the item.
    EXPECT_EQ(ground->flags & kItemSecCheck, kItemSecCheck);
    EXPECT_EQ(arrows->quantity, 3 - c.dropped);
  }
}

TEST_F(ItemCommandTest, DropReportsTheAreaSecurity) {
  const struct {
    uint8_t security;
    // A security of 0 has a label of its own and is not read as the low end of the scale: 0 is
    // "Unsafe" while 10 is "Extremely unsafe".
    const char* line;
  } cases[] = {{0, "Area security: Unsafe\n"},          {10, "Area security: Extremely unsafe\n"},
               {80, "Area security: Somewhat safe\n"},   {101, "Area security: Completely safe\n"},
               {102, "Area security: Completely unsafe\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    game->mapGameData->save = 1;
    game->mapGameData->security = c.security;
    // RETURN alone picks no item, yet the security line must still be printed.
    QueueKeys("key RETURN\n");
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Drop(), 1); });
    EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
  }
}

TEST_F(ItemCommandTest, UnreadyingTheOnlyThingReadiedNeedsNoChoice) {
  Stack(kShield, 1);
  // The slot is set directly instead of through DoReady, so the shield's armour was never added to
  // ac. Taking it off still subtracts the armour, which is why the value expected below lies under
  // the starting one.
  pc->equipment.shield = kShield;
  const int16_t ac = body->def->ac;
  // Only the 0 is queued: with a single thing readied, no second answer says which one to take
  // off.
  QueueKeys("text 0\nkey RETURN\n");
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Ready(), 1); });
  EXPECT_EQ(printed.rfind("READY WEAPON:\nReady No shield ready.\n", 0), 0u) << printed;
  EXPECT_EQ(pc->equipment.shield, 0);
  EXPECT_EQ(body->def->ac, ac - Def(kShield)->armour);
}

struct CSecurityCase {
  const char* name;
  uint8_t mapSecurity;
  int inContainer;
  uint8_t containerSecurity;
  int roll;  // 0: no roll is drawn
  int result;
};

TEST_F(ItemCommandTest, TheSecurityCheckFollowsTheMapAndTheContainer) {
  // A roll below the security in force keeps the item and a roll equal to it removes it: at 100, a
  // roll of 1 keeps and a roll of 100 removes. Security 0 acts as 25 on the open map and as 45 in
  // a container, so 24 and 44 keep while 25 and 45 remove. With the map at 50, the container's
  // SAFE or UNSAFE decides without a roll.
  const CSecurityCase cases[] = {
      {"map SAFE", kSecuritySafe, 0, 0, 0, kSecurityKeep},
      {"map UNSAFE", kSecurityUnsafe, 0, 0, 0, kSecurityRemove},
      {"container SAFE", 50, 1, kSecuritySafe, 0, kSecurityKeep},
      {"container UNSAFE", 50, 1, kSecurityUnsafe, 0, kSecurityRemove},
      {"map 0 below 25", 0, 0, 0, 24, kSecurityKeep},
      {"map 0 at 25", 0, 0, 0, 25, kSecurityRemove},
      {"container 0 below 45", 0, 1, 0, 44, kSecurityKeep},
      {"container 0 at 45", 0, 1, 0, 45, kSecurityRemove},
      {"a roll of 1 keeps", kSecurityUnsafe - 2, 1, 100, 1, kSecurityKeep},
      {"a roll of 100 removes", 100, 0, 0, 100, kSecurityRemove},
  };
  CGItem container;
  container.SetDef(1, Def(kChest));
  for (const CSecurityCase& c : cases) {
    SCOPED_TRACE(c.name);
    game->mapGameData->security = c.mapSecurity;
    Def(kChest)->security = c.containerSecurity;
    // A fresh item with the flag set is needed in each round, since a result of keep clears the
    // flag.
    CGItem item;
    item.SetDef(1, Def(kTorch));
    item.flags = kItemSecCheck;
    // The generator is seeded so that its first roll is the one wanted. Cases with 0 are settled
    // by SAFE or UNSAFE alone and need no seed.
    if (c.roll) SeedRandomWith(SeedForFirstRoll(c.roll));
    EXPECT_EQ(CheckItemSecurity(game, &item, c.inContainer ? &container : nullptr), c.result);
    EXPECT_EQ(item.flags & kItemSecCheck, c.result == kSecurityKeep ? 0 : kItemSecCheck);
  }
}

TEST_F(ItemCommandTest, ALockedContainerWithoutItsKeyStaysShutAndATrapAsksFirst) {
  CGItem chest;
  chest.SetDef(1, Def(kChest));
  // The lock belongs to this one chest through refType and refID, while the trap comes from the
  // effect of the shared definition. With effect 0 the missing key ends the matter without a
  // question.
  chest.refType = 2;  // KEY
  chest.refID = kBrassKey;
  Def(kChest)->effect = 0;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(PreprocessGetContainer(game, &chest), ContainerCheck::kShut); }),
            "Locked!  No key will fit.\n");
  // With a trap on the definition the player is asked whether to bypass the lock, and N leaves the
  // container shut.
  Def(kChest)->effect = kNeedleTrap;
  QueueKeys("key N\n");
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(PreprocessGetContainer(game, &chest), ContainerCheck::kShut); }),
            "Locked!  No key will fit.\nBypass lock? NO\n");
  // With the key in the inventory the lock opens without the bypass question. Only the start of
  // the output is compared.
  Stack(kBrassKey, 1);
  QueueKeys("key SPACE\n");
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(PreprocessGetContainer(game, &chest), ContainerCheck::kOpen); });
  EXPECT_EQ(printed.rfind("Locked!  Unlocked with Brass Key\n", 0), 0u) << printed;
}

}  // namespace
