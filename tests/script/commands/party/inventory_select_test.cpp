// The script command InventorySelect on the demo game: the menu of what
// the character holds with its exact lines, the choice, selling through
// the price factor, jumps by the record, and the statements it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/tables/classes.h"
#include "platform/startup.h"
#include "script/commands/party/party_fixture.h"
#include "world/game/game.h"

namespace {

using Lines = std::vector<std::string>;

// The default character holds 30 gold (1), 10 rations (2), 2 torches (3),
// a potion (4) and a dagger (5), and no shield (7).
constexpr int kGold = 1, kRations = 2, kTorches = 3, kDagger = 5;

// These lines are appended to a row's InventorySelect statement, which has tag 10, so the last
// printed word tells how it ended. Falling through prints "no", a jump to 30 prints "yes" and a
// jump to 40, the usual -ITAG target, prints "nothing". Each BREAK keeps one outcome from running
// into the next.
const char* const kAfter = "20 M no\n25 BREAK\n30 M yes\n35 BREAK\n40 M nothing\n";

// One row of the menu and sale table. The three counts are checked after every row, so a row that
// sells nothing must state the untouched 2 torches, 10 rations and 30 gold.
struct SelectCase {
  const char* name;
  // Null means that the menu is expected to ask nothing, as when it prints "(none)".
  const char* keys;  // the player's answers
  const char* script;
  Lines printed;
  int torches, rations, gold;  // held afterwards
};

// The fixture adds only what selling needs to the shared party fixture. The tests look at the
// active character's inventory directly, not at what the script prints about it.
class InventorySelectTest : public PartyScriptTest {
 protected:
  // Counts units of the item, not stacks or the record's bundles: 10 rations count as 10 even when
  // a record sells them by threes.
  int Held(int id) { return GetInventoryQuantity(game->activeChar->inventory, id); }
  // INT and CHA of 2 with this modifier give the price factor 0.5:
  // selling prices double, buying prices halve.
  void HalfPriceFactor() {
    // These are written to the live character and game, so the call has to come after Restart and
    // before Run.
    game->activeChar->attributes[kAttrIntelligence] = 2;
    game->activeChar->attributes[kAttrCharisma] = 2;
    game->pcAttribMod = 98;
  }
};

// Checks both the text and the goods for each row. A menu number counts the shown lines, not the
// records: in the quantity row the torch record wants 3 of the 2 held and is hidden, so answer 1
// picks the rations.
TEST_F(InventorySelectTest, MenuChoiceAndSale) {
  // Sale sums are worked with doubled prices. Two torches at 10 bring 2 * 20, so 30 gold becomes
  // 70. Rations at 4 for each 3 allow 10 / 3 = 3 bundles; selling all 3 takes 9 rations, leaves 1
  // and brings 3 * 8, so the purse holds 54. The prompt ends without a line break, so the word
  // printed next joins its line, as in "? no".
  const SelectCase cases[] = {
      {"only records the character holds are shown; 1 picks the first", "text 1\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID PRICE -ITAG 40 -MENU \"$ITEM for $PRICE gold\" \"Sell which? \" 3 10 7 25\n",
       {"1: Torch for 20 gold", "Sell which? no"}, 2, 10, 30},
      {"-BUYPRICE multiplies by the factor", "text 1\nkey RETURN\n",
       "10 InventorySelect -BUYPRICE -FIELDS ID PRICE -ITAG 40 -MENU \"$ITEM for $PRICE\" \"Buy? \" 3 10 5 1\n",
       {"1: Torch for 5", "2: Dagger for 1", "Buy? no"}, 2, 10, 30},
      {"a word of no field keeps its text, a lone $ is dropped", "text 9\nkey RETURN\n",
       "10 InventorySelect -FIELDS NOTE ID -ITAG 40 -MENU \"$ITEM $QUANTITY $PRICE $$NOTE\" \"? \" x 3\n",
       {"1: Torch QUANTITY PRICE NOTE", "? nothing"}, 2, 10, 30},
      {"a quantity field hides records the stack cannot fill", "text 1\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID QUANTITY PRICE -ITAG 40 -MENU \"$QUANTITY $ITEM\" \"? \" 3 3 1 2 10 1\n",
       {"1: 10 Food Ration", "? no"}, 2, 10, 30},
      {"no record shown: (none) and the no-selection tag", nullptr,
       "10 InventorySelect -FIELDS ID PRICE -ITAG 40 -MENU \"$ITEM\" \"? \" 7 25 8 1\n", {"(none)", "nothing"}, 2,
       10, 30},
      {"an answer out of range selects nothing", "text 2\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID PRICE -ITAG 40 -MENU \"$ITEM\" \"? \" 3 10 -SELL\n", {"1: Torch", "? nothing"}, 2, 10, 30},
      {"-SELL asks how many of a stack of several units", "text 1\nkey RETURN\ntext 2\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 3 10 -SELL\n",
       {"1: Torch", "? How many (you have 2)? no"}, 0, 10, 70},
      {"-SELL counts in units of the record's quantity", "text 1\nkey RETURN\ntext 3\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID PRICE QUANTITY -MENU \"$ITEM\" \"? \" 2 4 3 -SELL\n",
       {"1: Food Ration", "? How many (you have 3)? no"}, 2, 1, 54},
      {"-SELL given up with a count above the stack", "text 1\nkey RETURN\ntext 5\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID PRICE -ITAG 40 -MENU \"$ITEM\" \"? \" 3 10 -SELL\n",
       {"1: Torch", "? How many (you have 2)? nothing"}, 2, 10, 30},
      {"-SELL of a single unit asks nothing", "text 1\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 5 3 -SELL\n", {"1: Dagger", "? no"}, 2, 10,
       36},
      {"without -FIELDS a record is one field, with no ID to look for", "text 2\nkey RETURN\n",
       "10 InventorySelect -ITAG 40 -MENU \"$ITEM #\" \"? \" 3 10\n", {"1: ITEM #", "2: ITEM #", "? no"}, 2, 10,
       30},
      {"-GOTOTAG jumps by the record's TAG field", "text 2\nkey RETURN\n",
       "10 InventorySelect -FIELDS ID TAG -MENU \"$ITEM\" \"? \" 3 20 2 30 -GOTOTAG\n",
       {"1: Torch", "2: Food Ration", "? yes"}, 2, 10, 30},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Sales change the inventory, so every row starts over; otherwise the expected counts would
    // depend on the order of the rows. The wrapper is needed because a fatal assertion inside a
    // helper only leaves the helper, not this loop.
    ASSERT_NO_FATAL_FAILURE(Restart());
    HalfPriceFactor();
    if (c.keys) {
      // The answers are queued before the run, since the statement reads them while Run is still
      // executing.
      ASSERT_EQ(plat::HeadlessAppendScript(c.keys), 1);
    }
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kAfter));
    // A selection given up still counts as a successful run, so the result is 1 in every row, also
    // where "nothing" is printed.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(Held(kTorches), c.torches);
    EXPECT_EQ(Held(kRations), c.rations);
    EXPECT_EQ(Held(kGold), c.gold);
  }
}

// -SETARGCOMMAND leaves the place of the chosen record in the game's scriptNumber, as an index
// into the statement's own arguments.
TEST_F(InventorySelectTest, TheChosenRecordGoesToRunTemplateCommands) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_EQ(plat::HeadlessAppendScript("text 1\nkey RETURN\n"), 1);
  // The index counts arguments, not menu lines. Starting from 0 at -FIELDS, the shield's record 7
  // 1 sits at 6 and 7 and the dagger's 5 2 at 8 and 9. The shield is not held and not shown, so
  // answer 1 means the dagger, yet its arguments still count.
  ASSERT_NO_FATAL_FAILURE(
      Run("10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 7 1 5 2 -SETARGCOMMAND\n"));
  EXPECT_EQ(result, 1);
  // The dagger's record, the fourth pair of arguments: its first field is
  // the statement's argument 8.
  EXPECT_EQ(game->scriptNumber, 8);
  // No further statement prints here, so the bare prompt remains as the last line.
  EXPECT_EQ(script_test::Lines(printed), (Lines{"1: Dagger", "? "}));
}

// A sale is paid whole or not made: without a currency stack, or with a
// purse that cannot hold the earnings, the units stay.
TEST_F(InventorySelectTest, ASaleThatCannotBePaidTakesNothing) {
  // The dagger is sold in each row at twice the listed price. 2147483645 + 2 just reaches the
  // largest 32-bit value, while 2147483646 + 2 would pass it and must leave the purse unchanged.
  const struct {
    const char* name;
    int noCurrency;
    int goldBefore;
    const char* price;
    int goldAfter;
  } rows[] = {
      {"no currency", 1, 30, "3", 30},
      {"the purse at its edge", 0, 2147483645, "1", 2147483647},  // a price of 1 sells for 2
      {"one past the purse", 0, 2147483646, "1", 2147483646},
      {"a price past 32 bits", 0, 0, "2147483647", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(Restart());
    HalfPriceFactor();
    // Set directly on the stack, so the purse can start at the edge without any earlier sale.
    game->GetInvItemObj(kGold)->quantity = row.goldBefore;
    // With another type the gold no longer serves as currency, but it keeps its ID, so Held still
    // finds the 30 pieces afterwards. The later rows rely on Restart to bring the definition back.
    if (row.noCurrency) game->GetInvItemObj(kGold)->def->head.type = 99;
    ASSERT_EQ(plat::HeadlessAppendScript("text 1\nkey RETURN\n"), 1);
    ASSERT_NO_FATAL_FAILURE(
        Run(std::string("10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 5 ") + row.price + " -SELL\n"));
    // A failed payment is reported in the output but does not fail the run.
    EXPECT_EQ(result, 1);
    // Taken from the gold alone: a sale that went through must change the purse, and then the
    // single dagger must be gone. The two checks together catch goods taken without payment and
    // payment without goods.
    const bool paid = row.goldAfter != row.goldBefore;
    EXPECT_EQ(Held(kDagger), paid ? 0 : 1);
    EXPECT_EQ(Held(kGold), row.goldAfter);
    if (!paid) {
      // Only the last line is compared, because the menu line comes before it. The message follows
      // the prompt on the same line.
      EXPECT_EQ(script_test::Lines(printed).back(), "? SCRIPT ERROR (SellSelectedCargo): Could not give payment");
    }
  }
}

// The player's own choice: refused, and the script goes on as after a sale
// given up, with no error.
TEST_F(InventorySelectTest, SellingTheLastOfAReadiedItemIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // The equipment slot holds an item ID. Only one dagger is held, so selling it would leave the
  // slot naming an item the character no longer has.
  game->activeChar->equipment.weapon = kDagger;
  ASSERT_EQ(plat::HeadlessAppendScript("text 1\nkey RETURN\n"), 1);
  // -ITAG 30 sends the refused sale to "kept", while a completed one would fall through to "sold".
  // The refusal message ends its own line, so "kept" stands alone, unlike the words that follow a
  // bare prompt.
  ASSERT_NO_FATAL_FAILURE(Run(
      "10 InventorySelect -FIELDS ID PRICE -ITAG 30 -MENU \"$ITEM\" \"? \" 5 3 -SELL\n20 M sold\n25 BREAK\n"
      "30 M kept\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(script_test::Lines(printed), (Lines{"1: Dagger", "? In use!  You may not sell this item.", "kept"}));
  EXPECT_EQ(Held(kDagger), 1);
}

// These statements fail before any choice is made, so no answers are queued.
TEST_F(InventorySelectTest, Refusals) {
  // The values after the prompt must fill whole records: 3 10 5 with two fields leaves a record
  // half filled, and in 3 -SELL the option ends the list after one value. -SELL, -GOTOTAG and
  // -SETARGCOMMAND work on a chosen record and are refused when no -MENU came before them.
  const ScriptRefusal cases[] = {
      {"10 InventorySelect -FIELDS -MENU \"$ITEM\" \"? \" 3\n", "SCRIPT ERROR (InventorySelect -FIELDS): Argument underrun"},
      {"10 InventorySelect -FIELDS ID -MENU \"$ITEM\" \"? \"\n", "SCRIPT ERROR (InventorySelect -MENU): Argument underrun"},
      {"10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 3 10 5\n",
       "SCRIPT ERROR (InventorySelect -MENU): Missing fields"},
      {"10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 3 -SELL\n",
       "SCRIPT ERROR (InventorySelect -MENU): Missing fields"},
      {"10 InventorySelect -ITAG\n", "SCRIPT ERROR (InventorySelect -ITAG): Argument underrun"},
      {"10 InventorySelect -SELL\n", "SCRIPT ERROR (InventorySelect -SELL): Result arg not set"},
      {"10 InventorySelect -GOTOTAG\n", "SCRIPT ERROR (InventorySelect -GOTOTAG): Result arg not set"},
      {"10 InventorySelect -SETARGCOMMAND\n", "SCRIPT ERROR (InventorySelect -SETARGCOMMAND): Result arg not set"},
      {"10 InventorySelect -FIELDS ID -ALL\n", "SCRIPT ERROR (InventorySelect): Invalid option: -ALL"},
  };
  ExpectRefusals(cases);
}

// Kept apart from the refusals above because these errors only show once the menu has been
// answered.
struct ChosenRefusal {
  const char* script;  // a record is chosen with 1
  const char* message;
};

// The menu itself works in these rows; the option after it finds that the chosen record lacks a
// field it needs, or names a tag that is not in the script.
TEST_F(InventorySelectTest, RefusalsAfterAChoice) {
  const ChosenRefusal cases[] = {
      // Without a TAG field the record holds no tag to jump to.
      {"10 InventorySelect -FIELDS ID PRICE -MENU \"$ITEM\" \"? \" 3 10 -GOTOTAG\n",
       "SCRIPT ERROR (InventorySelect -GOTOTAG): TAG field not set"},
      {"10 InventorySelect -FIELDS ID TAG -MENU \"$ITEM\" \"? \" 3 77 -GOTOTAG\n",
       "SCRIPT ERROR (InventorySelect -GOTOTAG): Invalid tag 77"},
      {"10 InventorySelect -FIELDS ID -MENU \"$ITEM\" \"? \" 3 -SELL\n",
       "SCRIPT ERROR (InventorySelect -SELL): Price field not set"},
      {"10 InventorySelect -FIELDS NAME PRICE -MENU \"$PRICE\" \"? \" x 3 -SELL\n",
       "SCRIPT ERROR (InventorySelect -SELL): ID field not set"},
  };
  for (const ChosenRefusal& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(plat::HeadlessAppendScript("text 1\nkey RETURN\n"), 1);
    // The statement at 99 would print "never" if the script went on after the error.
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "99 M never\n"));
    EXPECT_EQ(result, 0);
    const Lines lines = script_test::Lines(printed);
    // The four lines are the menu line, the prompt with the message, the line number report and a
    // closing error line. A printed "never" would make a fifth. The check is fatal because the
    // lines are indexed below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], std::string("? ") + c.message);
    // Only the fixed 19 characters are compared, so the row does not depend on what follows them.
    EXPECT_EQ(lines[2].substr(0, 19), "SCRIPT ERROR: Line ");
  }
}

}  // namespace
