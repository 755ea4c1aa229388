// The item and payment commands on the demo character: stacks given past
// their maximum, totals, registers and the price factor; stacks taken,
// offered and tested; payment with a storekeeper's credit and its texts;
// prices; the flag-list counters; and what each refuses, 32-bit overflow
// among it.
#include "script/commands/items/item_payment_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gamedata/objects/byte_lists.h"
#include "script/commands/items/item_payment_fixture.h"
#include "world/objects/item_list.h"

namespace {

using Lines = std::vector<std::string>;

// The jump target "yes", the fall-through "no".
const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";

// One row of the stack test: the script runs against a known quantity of one item, and `after` is
// what has to remain. The wanted output includes the "yes" or "no" of the appended tail, which
// shows whether the command jumped to 30 or fell through.
struct ItemCase {
  const char* script;     // kYesNo is appended
  uint16_t item;          // held before and counted after
  int before, after;
  Lines printed;
};

// Sums for the less plain cases: -TOTAL tops a stack up to a figure, so 3 arrows become 5 while 7
// stay 7. With the register at 7, -QSA gives 10 + 7 = 17 and -QMULT gives 10 + 2 x 7 = 24; taking
// 2 x 7 from 20 potions leaves 6. A take that asks for more than is held removes nothing, and
// jumps if it has a tag.
TEST_F(ItemScriptTest, GiveTakeAndTestStacks) {
  const ItemCase cases[] = {
      {"10 GiveItem 14 5 -TOTAL\n", kArrows, 3, 5, {"no"}},
      {"10 GiveItem 14 5 -TOTAL\n", kArrows, 7, 7, {"no"}},
      {"10 GiveItem 2\n", kFood, 10, 11, {"no"}},
      {"10 GiveItem 2 4 -SHOW\n", kFood, 10, 14, {"You gain: Food Ration: 4", "no"}},
      // The amount register, once as the quantity and once as a multiplier (7).
      {"10 GiveItem 2 -QSA\n", kFood, 10, 17, {"no"}},
      {"10 GiveItem 2 2 -QMULT\n", kFood, 10, 24, {"no"}},
      // A word of its own where the ID or the quantity stands: printed, and nothing given.
      {"10 GiveItem 2 -X\n", kFood, 10, 10, {"SCRIPT ERROR (GiveItem): Invalid quantity -X", "no"}},
      {"10 GiveItem 2 -5\n", kFood, 10, 10, {"SCRIPT ERROR (GiveItem): Invalid quantity -5", "no"}},
      {"10 TakeItem 4 10 30\n", kPotion, 6, 6, {"yes"}},
      {"10 TakeItem 4 10\n", kPotion, 6, 6, {"no"}},
      {"10 TakeItem 4 6 30\n", kPotion, 6, 0, {"no"}},
      {"10 TakeItem 4 2 30 -QMULT\n", kPotion, 20, 6, {"no"}},
      // Nothing to take from a stack: it goes on.
      {"10 TakeItem 4 0 30\n", kPotion, 6, 6, {"no"}},
      {"10 TakeItemEx 4 -Q 3 -TAG 30 -SHOW\n", kPotion, 2, 2, {"yes"}},
      {"10 TakeItemEx 4 -Q 2 -TAG 30 -SHOW\n", kPotion, 2, 0, {"You lose: Healing Potion: 2", "no"}},
      {"10 TakeItemEx 4 -QSA\n", kPotion, 9, 2, {"no"}},
      {"10 TakeItemEx 4 -Q 2 -QMULTSA\n", kPotion, 20, 6, {"no"}},
      {"10 CheckItem 2 10 30\n", kFood, 10, 10, {"yes"}},
      {"10 CheckItem 2 11 30\n", kFood, 10, 10, {"no"}},
      {"10 CheckItem 9 1 30\n", kAmulet, 0, 0, {"no"}},
      {"10 CCheckItem 2 5 30\n", kFood, 5, 5, {"yes"}},
      {"10 CCheckItem 2 6 30\n", kFood, 5, 5, {"no"}},
      {"10 CCheckItem -QUANTITY 2 == 5 30\n", kFood, 5, 5, {"yes"}},
      {"10 CCheckItem 2 != 5 30\n", kFood, 5, 5, {"no"}},
      {"10 CCheckItem 9 < 1 30\n", kAmulet, 0, 0, {"yes"}},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NO_FATAL_FAILURE(Hold(c.item, c.before));
    // The register has to be set before the run, since -QSA, -QMULT and -QMULTSA read it while the
    // statement executes. The 7 differs from the quantities written in those scripts, so a mix-up
    // of the two would show in the totals.
    game->scriptAmount = 7;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo));
    // A result of 1 is expected even where "Invalid quantity" is printed: that message does not
    // end the script, which goes on to print "no".
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Held(c.item), c.after);
    EXPECT_EQ(Printed(), c.printed);
  }
  // Without a stack of the item, even nothing to take is not held: it jumps.
  ASSERT_NO_FATAL_FAILURE(NewGame());
  // Compare the case above that takes 0 from a stack of 6 potions and falls through to "no": what
  // decides here is whether there is a stack, not the quantity asked.
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 TakeItem 99 0 30\n") + kYesNo));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Printed(), Lines{"yes"});
}

// 38 + 5 is 43, three past the maximum of 40. Two arrows go into the stack and three onto the
// ground, so no unit is lost, and the gain reported is the 2 that fitted and not the 5 asked for.
TEST_F(ItemScriptTest, WhatPassesTheStackMaximumGoesOnTheGround) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Hold(kArrows, 38));  // of at most 40
  ASSERT_NO_FATAL_FAILURE(Run("10 GiveItem 14 5 -SHOW\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Held(kArrows), 40);
  // The outer parentheses keep the comma between the two strings from splitting the macro's
  // arguments; a list of one string does without them.
  EXPECT_EQ(Printed(), (Lines{"Could not get 3 Arrows (already have 38 of 40)", "You gain: Arrows: 2"}));
  // The surplus is looked up at the party's own column and row, which is where the command is
  // expected to drop it.
  const CGItem* ground = GetItemAt(game, game->partyColumn, game->partyRow, 0);
  // This has to be an ASSERT: the lines below read through the pointer, and a null must end the
  // test first.
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->defID, kArrows);
  EXPECT_EQ(ground->quantity, 3);
}

// The charges belong to the top unit of the stack. Taking one unit of three removes the one with a
// single charge left, and the next unit comes up with its full 6.
TEST_F(ItemScriptTest, TakenUnitsLeaveAFullTopUnit) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  // No Hold comes first, so the torch stack has to be there once NewGame is done. The pointer is
  // read again after the run, which works because three less one leaves the stack in being.
  CGItem* torches = game->GetInvItemObj(kTorch);
  torches->quantity = 3;
  torches->charges = 1;
  ASSERT_NO_FATAL_FAILURE(Run("10 CCheckItem -CHARGES 3 < 2 30\n20 M full\n25 BREAK\n30 TakeItem 3 1\n"));
  // Empty output proves the jump: with 1 charge, "< 2" holds and the script goes to 30. Had the
  // test failed, "full" would be printed and BREAK would stop the run before TakeItem.
  EXPECT_EQ(Printed(), Lines{});
  EXPECT_EQ(torches->quantity, 2);
  EXPECT_EQ(torches->charges, 6);  // the torch's CHARGES
}

// Two spellings reach the same object: the ID 0 in CCheckItem and the word TARGET in TakeItemEx.
// -QMAX makes the quantity the whole stack, here 4, and -QSETSA copies that 4 into the register.
TEST_F(ItemScriptTest, TheScriptObjectStandsForTheUsedItem) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Hold(kFood, 4));
  // Set after Hold, so that the object refers to the stack as the script will find it.
  game->scriptObject.Set(game->GetInvItemObj(kFood));
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 CCheckItem 0 >= 3 30\n") + kYesNo));
  EXPECT_EQ(Printed(), Lines{"yes"});
  // Output gathers from one run to the next; without this the "yes" of the first script would
  // stand before the line checked below.
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 TakeItemEx TARGET -QMAX -QSETSA -SHOW\n"));
  EXPECT_EQ(Printed(), Lines{"You lose: Food Ration: 4"});
  EXPECT_EQ(Held(kFood), 0);
  EXPECT_EQ(game->scriptAmount, 4);
}

// -QSETSA stores the amount once the statement is read whole: one that a
// later option refuses stores nothing and takes nothing.
TEST_F(ItemScriptTest, ARefusedTakeStoresNoScriptAmount) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Hold(kFood, 4));
  // The 9 differs from the 4 that -QMAX -QSETSA would store, so a store made too early would show.
  // The refusal comes from the closing -Q, which lacks its number.
  game->scriptAmount = 9;
  ASSERT_NO_FATAL_FAILURE(Run("10 TakeItemEx " + std::to_string(kFood) + " -QMAX -QSETSA -Q\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Held(kFood), 4);
  EXPECT_EQ(game->scriptAmount, 9);
  // The options after it see the amount it stores.
  ASSERT_NO_FATAL_FAILURE(Run("10 TakeItemEx " + std::to_string(kFood) + " -Q 3 -QSETSA -QSA -QMULTSA\n"));
  // Asking for more than is held is no error when no -TAG is given: the statement takes nothing
  // and the script ends normally.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Held(kFood), 4);  // 3 x 3 is more than is held: nothing is taken
  // The register keeps the 3 that stood where -QSETSA was read, not the 9 that -QMULTSA made of it
  // later, and it is stored although the take itself came to nothing.
  EXPECT_EQ(game->scriptAmount, 3);
}

// The amount taken is what the player types, not what the script asks; the asking decides the
// jump. From 6 potions, an offer of 6 against 10 leaves 0 and jumps, while an offer of 5 against 5
// leaves 1 and goes on.
TEST_F(ItemScriptTest, OfferedUnitsAreAskedOfThePlayer) {
  struct Case {
    const char* script;
    const char* keys;
    int potionsAfter;
    Lines printed;
  };
  const Case cases[] = {
      // An offer below the asking jumps and still takes what was offered.
      {"10 TakeItem 4 10 30 OFFER\n", "text 6\nkey RETURN\n", 0, {"yes"}},
      {"10 TakeItem 4 5 30 OFFER\n", "text 5\nkey RETURN\n", 1, {"no"}},
      // An offer of more than is held takes nothing.
      {"10 TakeItem 4 10 30 OFFER\n", "text 8\nkey RETURN\n", 6, {"yes"}},
      // A negative offer never adds units.
      {"10 TakeItem 4 1 30 OFFER\n", "text -3\nkey RETURN\n", 6, {"yes"}},
  };
  for (const Case& c : cases) {
    // Traced by the keys, because two cases share one script and differ in the typed answer alone.
    SCOPED_TRACE(c.keys);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NO_FATAL_FAILURE(Hold(kPotion, 6));
    // The answer is queued before Run, since the question is asked and answered while the script
    // executes.
    ASSERT_NO_FATAL_FAILURE(Keys(c.keys));
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Held(kPotion), c.potionsAfter);
    EXPECT_EQ(Printed(), c.printed);
  }
}

// MODPRICE works in opposite directions: giving divides by the factor, 90 / 0.9 = 100, so 100 gold
// become 200; taking multiplies, 100 x 0.9 = 90, which leaves 110.
TEST_F(ItemScriptTest, QuantitiesScaleByThePriceFactor) {
  // INT + CHA 40: the factor is 0.9.
  ASSERT_NO_FATAL_FAILURE(NewGame(40));
  ASSERT_NO_FATAL_FAILURE(Hold(kGold, 100));
  ASSERT_NO_FATAL_FAILURE(Run("10 GiveItem 1 90 MODPRICE\n"));
  EXPECT_EQ(Held(kGold), 200);
  // The 0 fills the tag's place, so that MODPRICE stands where the command looks for its option.
  ASSERT_NO_FATAL_FAILURE(Run("10 TakeItem 1 100 0 MODPRICE\n"));
  EXPECT_EQ(Held(kGold), 110);
}

// The factors used here fit 1 - attributes / 400: 40 gives 0.9, 80 gives 0.8 and 360 gives 0.1.
// -SELL divides, 90 / 0.9 = 100; -EXACT leaves the factor out; -PMP 50 halves the reduction, so 80
// points price 100 at 90 instead of 80. The second price at 0.1 is trunc(0.5 + 0.5) = 1.
TEST_F(ItemScriptTest, PricesArePrintedThroughTheFactor) {
  struct Case {
    int attributes;  // INT + CHA
    const char* script;
    Lines printed;
  };
  const Case cases[] = {
      {40, "10 PMessage \"A sword costs \" -PRICE 100 \" gold.\" -NL\n", {"A sword costs 90 gold."}},
      {40, "10 PMessage -SELL -PRICE 90 -NL -EXACT -PRICE 90 -NL\n", {"100", "90"}},
      {40, "10 PMessage -QMULT -PRICE 100 -NL\n", {"270"}},  // the register holds 3
      {80, "10 PMessage -PMP 50 -PRICE 100 -NL\n", {"90"}},
      // At a factor of 0.1 a price of 4 is trunc(0.4 + 0.5): nothing.
      {360, "10 PMessage -PRICE 4 -NL -PRICE 5 -NL\n", {"0", "1"}},
      // Trade attributes past any made take the factor no lower than 0.01.
      {60000, "10 PMessage -PRICE 100 -NL -PRICE 2000 -NL\n", {"1", "20"}},
      // Text that looks like a conversion is printed as written.
      {0, "10 PMessage \"%s%n%d \" -PRICE 7\n", {"%s%n%d 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame(c.attributes));
    // Read by the -QMULT case alone, where 100 x 0.9 x 3 = 270.
    game->scriptAmount = 3;
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Printed(), c.printed);
  }
}

// One payment: the gold held and the keeper's credit before and after. Both are checked, because a
// payment may use either and a part payment moves gold into credit.
struct PayCase {
  const char* script;  // kYesNo after it, tag 60 "short"
  int money, credit;
  const char* keys;  // answers, or null
  int moneyAfter, creditAfter;
  Lines printed;
};

// Credit is used before gold: for 100 with 80 credit, 20 of the 30 gold go, and for 50 the credit
// keeps 30. When both fall short, 10 + 80 against 100, "Y" moves the 10 gold into credit and "N"
// changes nothing; either way the script jumps to "short". -BASIC drops the standard texts and the
// question, while -CHECKONLY prints the texts but moves nothing.
TEST_F(ItemScriptTest, PaymentWithTheStorekeepersCredit) {
  const PayCase cases[] = {
      {"10 Pay 100 N60\n", 30, 80, nullptr, 10, 0, {"You have already paid 80 of 100.", "no"}},
      {"10 Pay 100 N60\n", 200, 0, nullptr, 100, 0, {"no"}},
      {"10 Pay 50 N60\n", 30, 80, nullptr, 30, 30, {"You have already paid 80 of 50.", "no"}},
      {"10 Pay 100 N60\n", 10, 80, "key Y\n", 0, 90,
       {"You have already paid 80 of 100.", "You don't have that much (costs 100, you have 90).", "Pay 10 now? YES",
        "short"}},
      {"10 Pay 100 N60\n", 10, 80, "key N\n", 10, 80,
       {"You have already paid 80 of 100.", "You don't have that much (costs 100, you have 90).", "Pay 10 now? NO",
        "short"}},
      // Without a tag the script goes on.
      {"10 Pay 100 -BASIC\n", 10, 80, nullptr, 10, 80, {"no"}},
      {"10 Pay 50 -CHECKONLY\n", 30, 80, nullptr, 30, 80, {"You have already paid 80 of 50.", "no"}},
      {"10 Pay 100 N60 -CHECKONLY\n", 10, 80, nullptr, 10, 80,
       {"You have already paid 80 of 100.", "You don't have that much (costs 100, you have 90).", "short"}},
      // Texts of the script's own take their numbers at %d and nothing else.
      {"10 Pay 100 N60 -MCREDIT NONE -MLOW \"Only %d of %d%%, %s!\" -MPARTIAL \"Pay %s (%d)? \"\n", 10, 80,
       "key Y\n", 0, 90, {"Only 100 of 90%, %s!", "Pay %s (10)? YES", "short"}},
      {"5 Def \"Costs %d, you have %d%n.\"\n10 Pay 100 N60 -BASIC -MLOW $5\n", 10, 80, nullptr, 10, 80,
       {"Costs 100, you have 90%n.", "short"}},
  };
  // One keeper serves all the cases, so its credit has to be set anew in each round.
  CGCreature keeper;
  for (const PayCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NO_FATAL_FAILURE(Hold(kGold, c.money));
    keeper.credit = static_cast<int16_t>(c.credit);
    // The game is lent a pointer to this local object; it is taken back right after the run, so
    // that the game does not keep it beyond the test.
    game->scriptCreature = &keeper;
    if (c.keys) {
      ASSERT_NO_FATAL_FAILURE(Keys(c.keys));
    }
    // The tail above ends at "30 M yes" without a stop, so 35 BREAK keeps a jump to 30 from
    // running on into "short".
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo + "35 BREAK\n60 M short\n"));
    game->scriptCreature = nullptr;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Held(kGold), c.moneyAfter);
    EXPECT_EQ(keeper.credit, c.creditAfter);
    EXPECT_EQ(Printed(), c.printed);
  }
}

TEST_F(ItemScriptTest, PaymentThroughTheFactorAndTheRegister) {
  // INT + CHA 40: the factor 0.9 makes 100 cost 90; -QMULT then triples it.
  ASSERT_NO_FATAL_FAILURE(NewGame(40));
  ASSERT_NO_FATAL_FAILURE(Hold(kGold, 300));
  game->scriptAmount = 3;
  // 300 - 100 x 0.9 x 3 = 30 gold left.
  ASSERT_NO_FATAL_FAILURE(Run("10 Pay 100 0 -QMULT\n"));
  EXPECT_EQ(Held(kGold), 30);
  // With -EXACT the full 10 is paid; through the factor it would be 9 and leave 21.
  ASSERT_NO_FATAL_FAILURE(Run("10 Pay 10 0 -EXACT\n"));
  EXPECT_EQ(Held(kGold), 20);
}

// The counter goes 100, 99, then 111 with the 12 gold offered, which leaves 18. The second offer
// of 40 is more than that, so it jumps to 90 with gold and counter unchanged, and statement 14 is
// not reached.
TEST_F(ItemScriptTest, CountersInTheFlagList) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Hold(kGold, 30));
  // Both answers are queued at once, in the order in which the two AccumOfferItem statements ask.
  ASSERT_NO_FATAL_FAILURE(Keys("text 12\nkey RETURN\ntext 40\nkey RETURN\n"));
  ASSERT_NO_FATAL_FAILURE(Run("10 AdjustStoredValue 20 100\n11 AdjustStoredValue 20 -1\n"
                              "12 AccumOfferItem 1 20 90\n13 AccumOfferItem 1 20 90\n"
                              "14 CheckStoredValue 20 == 111 30\n20 M no\n25 BREAK\n30 M yes\n35 BREAK\n90 M short\n"));
  EXPECT_EQ(Printed(), Lines{"short"});
  EXPECT_EQ(Held(kGold), 18);
  int counter = 0;
  ASSERT_EQ(game->activeChar->flags->GetInt(20, &counter), 1);
  EXPECT_EQ(counter, 111);

  struct Case {
    const char* condition;
    int value;
    const char* printed;
  };
  // These run in the same game against the 111 left above, so a NewGame in the loop would break
  // them. The values sit at or next to 111, where a strict comparison taken for an inclusive one
  // would show.
  const Case cases[] = {{">", 110, "yes"}, {">", 111, "no"}, {"<=", 111, "yes"}, {"!=", 111, "no"},
                        {">=", 112, "no"}, {"<", 112, "yes"}};
  for (const Case& c : cases) {
    printed.clear();
    ASSERT_NO_FATAL_FAILURE(Run(std::string("10 CheckStoredValue 20 ") + c.condition + " " + std::to_string(c.value) +
                                " 30\n" + kYesNo));
    EXPECT_EQ(Printed(), Lines{c.printed}) << c.condition << " " << c.value;
  }
}

TEST_F(ItemScriptTest, TreasureGivesATable) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  // Starting from no gold makes the amount held equal to the roll. The roll is not fixed, so the
  // test checks the range 1 to 6.
  ASSERT_NO_FATAL_FAILURE(Hold(kGold, 0));
  ASSERT_NO_FATAL_FAILURE(Run("10 Treasure 1\n"));
  EXPECT_EQ(result, 1);
  EXPECT_GT(Held(kGold), 0);  // the wolf's table: 1d6 gold
  EXPECT_LE(Held(kGold), 6);
}

// The messages show the true sum, past the 32-bit limit of 2147483647: 30 + 2147483647 =
// 2147483677, and 2000000000 x 2 = 4000000000. The AdjustStoredValue cases first bring the counter
// exactly to a limit, which is accepted, and then go one step beyond.
TEST_F(ItemScriptTest, OverflowingMoneyAndQuantitiesAreRefused) {
  const ScriptRefusal cases[] = {
      {"10 GiveItem 1 2147483647\n", "SCRIPT ERROR (GiveItem): Amount out of range (2147483677)"},
      {"10 GiveItem 2 2000000000 -QMULT\n", "SCRIPT ERROR (GiveItem): Amount out of range (4000000000)"},
      {"10 TakeItem 2 2000000000 0 -QMULT\n", "SCRIPT ERROR (TakeItem): Amount out of range (4000000000)"},
      {"10 TakeItemEx 2 -Q 2000000000 -QMULTSA\n", "SCRIPT ERROR (TakeItemEx): Amount out of range (4000000000)"},
      {"10 Pay 2000000000 -EXACT -QMULT\n", "SCRIPT ERROR (Pay): Amount out of range (4000000000)"},
      {"10 PMessage -EXACT -QMULT -PRICE 2000000000\n", "SCRIPT ERROR (PMessage): Amount out of range (4000000000)"},
      {"10 AdjustStoredValue 20 2147483647\n11 AdjustStoredValue 20 1\n",
       "SCRIPT ERROR (AdjustStoredValue): Amount out of range (2147483648)"},
      {"10 AdjustStoredValue 20 -2147483648\n11 AdjustStoredValue 20 -1\n",
       "SCRIPT ERROR (AdjustStoredValue): Amount out of range (-2147483649)"},
  };
  // ExpectRefusals starts its own new game for each script, which leaves no room to set stacks and
  // the register first; hence a loop of its own.
  for (const ScriptRefusal& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NO_FATAL_FAILURE(Hold(kGold, 30));
    ASSERT_NO_FATAL_FAILURE(Hold(kFood, 10));
    game->scriptAmount = 2;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "99 M never\n"));
    EXPECT_EQ(result, 0);
    const Lines lines = Printed();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], c.message);
    // Both stacks are checked whichever item the script names: a refused amount must leave nothing
    // half done.
    EXPECT_EQ(Held(kGold), 30);
    EXPECT_EQ(Held(kFood), 10);
  }
}

// Tag 77 does not exist in these scripts, which hold 10 and 99. To reach that refusal a case has
// to want the jump, so it matters that 10 food are held: 20 are too many to take, while a test for
// 1 succeeds.
TEST_F(ItemScriptTest, Refusals) {
  const ScriptRefusal cases[] = {
      {"10 GiveItem\n", "SCRIPT ERROR (GiveItem): Argument underrun"},
      {"10 GiveItem 2 1 -FOO\n", "SCRIPT ERROR (GiveItem): Invalid option: -FOO"},
      // The inventory's own message comes first, then the command's.
      {"10 GiveItem 999 1\n", "ERROR (CVPList::Get): Position out of range: 998"},
      {"10 TakeItem 2 1 0 OFFERS\n", "SCRIPT ERROR (TakeItem): Invalid option: OFFERS"},
      {"10 TakeItem 2 20 77\n", "SCRIPT ERROR (TakeItem): Invalid tag 77"},
      {"10 TakeItemEx 2 -Q\n", "SCRIPT ERROR (TakeItemEx -Q): Argument underrun"},
      {"10 TakeItemEx 2 -TAG\n", "SCRIPT ERROR (TakeItemEx -TAG): Argument underrun"},
      {"10 TakeItemEx 2 -Q 20 -TAG 77\n", "SCRIPT ERROR (TakeItemEx): Invalid tag 77"},
      {"10 Pay\n", "SCRIPT ERROR (Pay): Argument underrun"},
      {"10 Pay 10 0 -PMP\n", "SCRIPT ERROR (Pay -PMP): Argument underrun"},
      {"10 Pay 10 0 -MCREDIT\n", "SCRIPT ERROR (Pay -MCREDIT): Argument underrun"},
      {"10 Pay 10 0 -MLOW\n", "SCRIPT ERROR (Pay -MLOW): Argument underrun"},
      {"10 Pay 10 0 -MPARTIAL\n", "SCRIPT ERROR (Pay -MPARTIAL): Argument underrun"},
      {"10 Pay 10 0 -NOW\n", "SCRIPT ERROR (Pay): Invalid option: -NOW"},
      {"10 Pay 100 N77 -BASIC\n", "SCRIPT ERROR (Pay): Invalid tag N77"},
      {"10 Pay -5 0\n", "SCRIPT ERROR (Pay): Invalid cost -5"},
      {"10 PMessage\n", "SCRIPT ERROR (PMessage): Argument underrun"},
      {"10 PMessage -PRICE\n", "SCRIPT ERROR (PMessage -PRICE): Argument underrun"},
      {"10 PMessage -PMP\n", "SCRIPT ERROR (PMessage -PMP): Argument underrun"},
      {"10 PMessage -PRICE 0\n", "SCRIPT ERROR (PMessage -PRICE): Invalid cost 0"},
      {"10 PMessage -LOUD\n", "SCRIPT ERROR (PMessage): Invalid option: -LOUD"},
      {"10 CheckItem 2 1\n", "SCRIPT ERROR (CheckItem): Argument underrun"},
      {"10 CheckItem 2 1 77\n", "SCRIPT ERROR (CheckItem): Invalid tag 77"},
      {"10 CCheckItem 2 1\n", "SCRIPT ERROR (CCheckItem): Argument underrun"},
      {"10 CCheckItem -CHARGES 3 1\n", "SCRIPT ERROR (CCheckItem): Argument underrun"},
      {"10 CCheckItem x 1 30\n", "SCRIPT ERROR (CCheckItem): Invalid argument x"},
      {"10 CCheckItem 2 ~ 1 30\n", "SCRIPT ERROR (CCheckItem): Unknown condition: ~"},
      {"10 CCheckItem 2 1 77\n", "SCRIPT ERROR (CCheckItem): Invalid tag 77"},
      {"10 AccumOfferItem 1 20\n", "SCRIPT ERROR (AccumOfferItem): Argument underrun"},
      {"10 AccumOfferItem 1 20 77\n", "SCRIPT ERROR (AccumOfferItem): Invalid tag 77"},
      {"10 CheckStoredValue 20 == 0\n", "SCRIPT ERROR (CheckStoredValue): Argument underrun"},
      {"10 CheckStoredValue 62 == 0 30\n", "SCRIPT ERROR (CheckStoredValue): Could not get flag"},
      {"10 CheckStoredValue 20 =< 0 30\n", "SCRIPT ERROR (CheckStoredValue): Unknown condition: =<"},
      {"10 CheckStoredValue 20 == 0 77\n", "SCRIPT ERROR (CheckStoredValue): Invalid tag 77"},
      {"10 AdjustStoredValue 20\n", "SCRIPT ERROR (AdjustStoredValue): Argument underrun"},
      {"10 AdjustStoredValue 0 1\n", "SCRIPT ERROR (AdjustStoredValue): Could not get flag"},
      {"10 Treasure\n", "SCRIPT ERROR (Treasure): Argument underrun"},
  };
  // AccumOfferItem's offer: nothing typed.
  for (const ScriptRefusal& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NO_FATAL_FAILURE(Hold(kFood, 10));
    // The case is found by its text, so a change to that row has to be made here too, or its
    // question is left without an answer. The shorter AccumOfferItem case is refused for its
    // missing argument and needs no keys.
    if (std::string(c.script).find("AccumOfferItem 1 20 77") != std::string::npos) {
      ASSERT_NO_FATAL_FAILURE(Keys("key RETURN\n"));
    }
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "99 M never\n"));
    EXPECT_EQ(result, 0);
    const Lines lines = Printed();
    // At least three lines, not exactly three, because an inventory message may come before the
    // command's own. The size also has to be known before the lines are counted from the end
    // below.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], c.message);
    // The 19 characters compared are the fixed start of the report; what follows them is left
    // unchecked.
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 19), "SCRIPT ERROR: Line ");
    EXPECT_EQ(lines.back(), "ERROR (RunScript): Could not run script");
  }
}

}  // namespace
