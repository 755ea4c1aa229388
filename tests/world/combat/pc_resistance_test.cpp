// The charge-based resistances of the demo's character: points of its own or
// from a pool, and a carried item, against an effect named "Fire".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/pc_resistances.h"
#include "world/combat/pc_resistance.h"
#include "world/game/demo_game_fixture.h"

namespace {

// The resistance ID that list entries are matched on. The word "Fire" passed beside it shows up
// only in the printed line, so the ID and the word are independent inputs.
constexpr uint16_t kFire = 7;
constexpr uint16_t kTorch = 3;

// The active character's torches, whatever the new game gave.
void SetHeld(CGame* game, int quantity) { game->activeChar->inventory->GetOrCreate(kTorch, kTorch)->quantity = quantity; }

// Each test gets a new game whose active character has a resistance list of its own. The list
// pointer is borrowed from the character, so it is valid only while that character lives.
class PCResistanceTest : public LinkedDemoGameTest {
 protected:
  void SetUp() override {
    LinkedDemoGameTest::SetUp();
    // An ASSERT inside a helper returns from that helper alone. The wrapper stops SetUp as well,
    // before the next line reads activeChar from a game that did not start.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NE(game->activeChar, nullptr);
    ASSERT_EQ(CheckCreatePCResList(&game->activeChar->resistances), 1);
    list = game->activeChar->resistances;
  }
  // Returns the check's result and hands back its output through the text pointer. The result
  // starts at -1, which is neither 0 nor 1, so a result that was not assigned cannot pass for a
  // real answer.
  int Check(std::string* text) {
    int result = -1;
    *text = CaptureOutput([&] { result = CheckPCResistance(game, kFire, "Fire", nullptr); });
    return result;
  }
  CGPCResList* list = nullptr;
};

TEST_F(PCResistanceTest, EntriesResistForWhatTheyCost) {
  struct Case {
    const char* name;
    std::function<void(CGame*, CGPCResList*)> setUp;
    int resisted;
    const char* printed;
    // Counts list nodes, and a pool is a node beside the entries that draw on it. The pool of 3
    // pays 2 and keeps 1, so pool and user remain: 2. The pool of 1 cannot pay 2, so both go: 0.
    int entriesLeft;
  };
  const Case cases[] = {
      {"two own points, one spent", [](CGame*, CGPCResList* l) { l->AddPointDef(kFire, 100, 2, 0, nullptr); }, 1,
       "Fire resisted by charge-based resistance\n", 1},
      {"the last own point, spent and the entry gone",
       [](CGame*, CGPCResList* l) { l->AddPointDef(kFire, 100, 1, 0, nullptr); }, 1,
       "Fire resisted by charge-based resistance\n", 0},
      {"no points left: cleared, not resisted",
       [](CGame*, CGPCResList* l) { l->AddPointDef(kFire, 100, 0, 0, nullptr); }, 0, "", 0},
      {"a pool of 3 at 2 a use keeps 1",
       [](CGame*, CGPCResList* l) { l->AddPointDef(kFire, 100, 2, 0, l->AddPointPool(3)); }, 1,
       "Fire resisted by charge-based resistance\n", 2},
      {"a pool of 1 at 2 a use: emptied with its users",
       [](CGame*, CGPCResList* l) { l->AddPointDef(kFire, 100, 2, 0, l->AddPointPool(1)); }, 0, "", 0},
      {"a chance of 0 never resists", [](CGame*, CGPCResList* l) { l->AddPointDef(kFire, 0, 5, 0, nullptr); }, 0,
       "", 1},
      {"an item not carried",
       [](CGame* g, CGPCResList* l) {
         // The new game may have given torches, so the count is forced to 0 for the item to be
         // missing.
         SetHeld(g, 0);
         l->AddItemEntry(kFire, 100, kTorch, 0, 0);
       },
       0, "", 1},
      {"a carried item without charges",
       [](CGame* g, CGPCResList* l) {
         SetHeld(g, 2);
         l->AddItemEntry(kFire, 100, kTorch, 0, 0);
       },
       1, "Fire resisted by Torch\n", 1},
      {"another resistance's entry", [](CGame*, CGPCResList* l) { l->AddPointDef(kFire + 1, 100, 5, 0, nullptr); },
       0, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one game and list, so a leftover entry could resist in place of the row's
    // own.
    list->Clear();
    c.setUp(game, list);
    std::string printed;
    EXPECT_EQ(Check(&printed), c.resisted);
    EXPECT_EQ(printed, c.printed);
    int left = 0;
    for (CGResEntry* entry = list->GetHead(); entry; entry = entry->next) ++left;
    EXPECT_EQ(left, c.entriesLeft);
  }
}

// An item entry costs its own charge count, resisted or not; a unit used up
// is replaced in the character's inventory.
TEST_F(PCResistanceTest, AnItemEntryCostsItsChargesAndGivesItsReplacement) {
  constexpr uint16_t kBrassKey = 8;  // the replacement
  struct Case {
    const char* name;
    // Charges asked for per check. They must all come from the top unit: 4 is refused with 3 left
    // there, although the second torch still holds 6, and nothing is paid then.
    int16_t cost;
    uint8_t chance;
    int resisted;
    // Using up the top unit takes one from the quantity and opens the next at full charge: 2
    // torches with 3 charges, less 3, become 1 torch with 6 and one key.
    int torchesAfter, chargesAfter, keysAfter;
  };
  // Two torches, the top one with 3 of its 6 charges.
  const Case cases[] = {
      {"two of three charges", 2, 100, 1, 2, 1, 0},
      {"more charges than the top unit holds", 4, 100, 0, 2, 3, 0},
      {"the top unit used up and replaced", 3, 100, 1, 1, 6, 1},
      {"paid even when the roll fails", 3, 0, 0, 1, 6, 1},
  };
  CGItem* torch = game->activeChar->inventory->GetOrCreate(kTorch, kTorch);
  ASSERT_NE(torch, nullptr);
  ASSERT_NE(torch->def, nullptr);
  // Set on the definition, so that the torch is counted by charges and not by whole units.
  torch->def->useCharges = 1;
  // The expected 6 in the rows relies on this full charge, so a change in the item data stops the
  // test here.
  ASSERT_EQ(torch->def->charges, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->Clear();
    // Quantity, charges and keys are all put back for each row, since the row before may have used
    // up a torch and given a key.
    SetHeld(game, 2);
    torch->charges = 3;
    game->activeChar->inventory->GetOrCreate(kBrassKey, kBrassKey)->quantity = 0;
    list->AddItemEntry(kFire, c.chance, kTorch, c.cost, kBrassKey);
    std::string printed;
    EXPECT_EQ(Check(&printed), c.resisted);
    EXPECT_EQ(torch->quantity, c.torchesAfter);
    EXPECT_EQ(torch->charges, c.chargesAfter);
    EXPECT_EQ(game->activeChar->inventory->GetChecked(kBrassKey, 1)->quantity, c.keysAfter);
  }
}

}  // namespace
