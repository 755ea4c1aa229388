// The cargo commands on the demo's rowing boat (the Vale's only vehicle with
// a hold: two food rations and the folding canoe): the vehicle and the stack
// chosen by the player, the sale through the price factor with its prompt,
// the units left in the hold and the earnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/character/container.h"
#include "script/commands/actions/player_action_commands.h"
#include "script/commands/items/item_payment_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class CargoTest : public ItemScriptTest {
 protected:
  CGVehicle* Boat() const { return static_cast<CGVehicle*>(game->vehicles->Get(1)); }
  // The boat's stack of food rations, and its number in the hold's listing.
  CGItem* Rations(int* number) const {
    for (int n = 1;; ++n) {
      int position = 0;
      CGItem* item = Boat()->cargo->GetNth(&position, 0, n);
      if (!item || item->defID == kFood) {
        *number = n;
        return item;
      }
    }
  }
  // The boat's rations chosen for a sale of the amount, as the player's
  // selection leaves them.
  void ChooseRations(int amount, CGItem** rations) {
    int number = 0;
    *rations = Rations(&number);
    ASSERT_NE(*rations, nullptr);
    game->scriptObject.Set(Boat());
    game->scriptNumber = number;
    game->scriptAmount = amount;
  }
};

struct SaleCase {
  int attributes;  // INT + CHA
  const char* script;
  const char* keys;
  int goldAfter, rationsAfter;
  Lines printed;
};

TEST_F(CargoTest, SellingTheSelectedCargo) {
  // (The console's echo of a typed line does not reach the captured output.)
  const SaleCase cases[] = {
      // The price 10 at factor 0.8 is 13 a unit.
      {80, "10 SellSelectedCargo 10 60\n", "text 2\nkey RETURN\nkey Y\n", 56, 3,
       {"How many (you have 5)? One of those is worth 13, so for 2 that is 26.  Sell? YES", "sold"}},
      {80, "10 SellSelectedCargo 10 60 -EXACT\n", "text 5\nkey RETURN\nkey Y\n", 80, 0,
       {"How many (you have 5)? One of those is worth 10, so for 5 that is 50.  Sell? YES", "sold"}},
      {80, "10 SellSelectedCargo 10 60\n", "text 2\nkey RETURN\nkey N\n", 30, 5,
       {"How many (you have 5)? One of those is worth 13, so for 2 that is 26.  Sell? NO", "kept"}},
      {80, "10 SellSelectedCargo 10 60\n", "text 6\nkey RETURN\n", 30, 5,
       {"How many (you have 5)? You don't have that many!", "kept"}},
      {80, "10 SellSelectedCargo 10 60\n", "key RETURN\n", 30, 5, {"How many (you have 5)? kept"}},
      // The script's own prompt takes the three numbers at %d, and only there.
      {0, "10 SellSelectedCargo 10 60 -MPROMPT \"%s: %d x %d = %d%n? \"\n", "text 1\nkey RETURN\nkey Y\n", 40, 4,
       {"How many (you have 5)? %s: 10 x 1 = 10%n? YES", "sold"}},
      {0, "5 Def \"Sell %d for %d? \"\n10 SellSelectedCargo 10 60 -PMP 50 -MPROMPT $5\n", "text 3\nkey RETURN\nkey Y\n",
       60, 2, {"How many (you have 5)? Sell 10 for 3? YES", "sold"}},
  };
  for (const SaleCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame(c.attributes));
    ASSERT_NO_FATAL_FAILURE(Hold(kGold, 30));
    CGItem* rations = nullptr;
    ASSERT_NO_FATAL_FAILURE(ChooseRations(5, &rations));
    rations->quantity = 5;
    ASSERT_NO_FATAL_FAILURE(Keys(c.keys));
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "20 M sold\n25 BREAK\n60 M kept\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Held(kGold), c.goldAfter);
    int after = 0;
    const CGItem* left = Rations(&after);
    EXPECT_EQ(left ? left->quantity : 0, c.rationsAfter);
    EXPECT_EQ(Printed(), c.printed);
    if (c.rationsAfter != 5 && std::string(c.printed.back()) == "sold") {
      EXPECT_TRUE(game->scriptObject.IsNone());
      EXPECT_EQ(game->scriptNumber, 0);
    }
  }
}

TEST_F(CargoTest, ASaleThePurseCannotHoldIsRefusedBeforeTheUnitsGo) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Hold(kGold, 2147483600));
  CGItem* rations = nullptr;
  ASSERT_NO_FATAL_FAILURE(ChooseRations(1, &rations));
  ASSERT_NO_FATAL_FAILURE(Run("10 SellSelectedCargo 100 60 -EXACT\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Printed().front(), "SCRIPT ERROR (SellSelectedCargo): Amount out of range (2147483700)");
  EXPECT_EQ(Held(kGold), 2147483600);
  EXPECT_EQ(rations->quantity, 2);
}

// A scenario without a CURRENCY item has no purse to pay into: the sale is
// refused before a ration leaves the hold.
TEST_F(CargoTest, ASaleWithNoCurrencyTakesNothing) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  game->GetInvItemObj(kGold)->def->head.type = 99;
  CGItem* rations = nullptr;
  ASSERT_NO_FATAL_FAILURE(ChooseRations(1, &rations));
  ASSERT_NO_FATAL_FAILURE(Run("10 SellSelectedCargo 10 60 -EXACT\n20 M next\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Printed(), (Lines{"SCRIPT ERROR (SellSelectedCargo): Could not give payment", "next"}));
  EXPECT_EQ(rations->quantity, 2);
}

// A hero who carries no gold is paid into a new stack of the scenario's
// currency.
TEST_F(CargoTest, AHeroWithoutGoldIsPaidIntoANewStack) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  CVPList* items = game->activeChar->inventory->items;
  delete static_cast<CGItem*>(items->Get(kGold));
  ASSERT_EQ(items->Set(kGold, nullptr), 1);
  CGItem* rations = nullptr;
  ASSERT_NO_FATAL_FAILURE(ChooseRations(1, &rations));
  ASSERT_NO_FATAL_FAILURE(Keys("key Y\n"));
  ASSERT_NO_FATAL_FAILURE(Run("10 SellSelectedCargo 10 60 -EXACT\n20 M next\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Printed(), (Lines{"One of those is worth 10, so for 1 that is 10.  Sell? YES", "next"}));
  EXPECT_EQ(Held(kGold), 10);
  EXPECT_EQ(rations->quantity, 1);
}

TEST_F(CargoTest, SelectingAStackOfTheHold) {
  struct Case {
    const char* script;
    bool chooseRations;  // else the other stack, the canoe
    const char* printed;  // the last line
    bool stored;
  };
  const Case cases[] = {
      {"10 SelectCargo 2 40 0 50\n", true, "rations", true},
      {"10 SelectCargo 2 40 0 50\n", false, "other", true},
      {"10 SelectCargo 2 40\n", false, "none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    int number = 0;
    ASSERT_NE(Rations(&number), nullptr);
    const int chosen = c.chooseRations ? number : 3 - number;
    ASSERT_NO_FATAL_FAILURE(Keys(("text 1\nkey RETURN\ntext " + std::to_string(chosen) + "\nkey RETURN\n").c_str()));
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "20 M none\n25 BREAK\n40 M rations\n45 BREAK\n50 M other\n"));
    EXPECT_EQ(result, 1);
    const Lines lines = Printed();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::string("Which? ") + c.printed);
    EXPECT_EQ(lines.front().rfind("1: Otter's Pride ", 0), 0u) << lines.front();
    EXPECT_EQ(game->scriptObject.Get<CGVehicle>(), c.stored ? Boat() : nullptr);
    EXPECT_EQ(game->scriptNumber, c.stored ? chosen : 0);
    EXPECT_EQ(game->scriptAmount, c.stored ? (c.chooseRations ? 2 : 1) : 0);
  }
}

TEST_F(CargoTest, GivingCargo) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  game->scriptAmount = 2;
  ASSERT_NO_FATAL_FAILURE(Keys("text 1\nkey RETURN\n"));
  ASSERT_NO_FATAL_FAILURE(Run("10 GiveCargo 2 3 30 -QMULT\n20 M given\n25 BREAK\n30 M full\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(CountVehicleCargo(Boat(), kFood), 8);
  EXPECT_EQ(Printed().back(), "Which? given");
  // No vehicle chosen: the tag.
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Keys("key RETURN\n"));
  ASSERT_NO_FATAL_FAILURE(Run("10 GiveCargo 2 3 30\n20 M given\n25 BREAK\n30 M full\n"));
  EXPECT_EQ(Printed().back(), "Which? full");
}

}  // namespace
