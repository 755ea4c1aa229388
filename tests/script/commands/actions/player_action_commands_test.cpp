// The player-action commands on the demo game: steps with and without the
// rules of movement, turns, the won flag, look texts, the view map's check,
// equipment, picking up, amounts asked of the player, and their refusals.
#include "script/commands/actions/player_action_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "script/commands/items/item_payment_fixture.h"
#include "world/objects/item_list.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";
// Appended after a command: "inc" when it left the state INC.
const char* const kIncCheck = "15 CheckState INC 40\n20 M done\n25 BREAK\n40 M inc\n";

class PlayerActionTest : public ItemScriptTest {};

struct MoveCase {
  const char* script;  // kIncCheck is appended
  int startColumn, startRow;
  uint8_t moveAction;  // how the party moved last
  int column, row;     // after
  Lines printed;
};

TEST_F(PlayerActionTest, StepsOfTheParty) {
  // The Vale: the road runs east from (10, 16); rows 0 and 1 are mountains.
  const MoveCase cases[] = {
      {"10 Move E\n", 10, 16, 0, 11, 16, {"done"}},
      {"10 Move EAST\n", 10, 16, 0, 11, 16, {"done"}},
      {"10 Move BACK\n", 10, 16, 1, 10, 17, {"done"}},  // after a step north
      {"10 Move BACK\n", 10, 16, 2, 9, 16, {"done"}},   // after a step east
      {"10 Move BACK\n", 10, 16, 0, 10, 16, {"done"}},  // no step this turn: none back
      {"10 Move N -SIMPLE\n", 10, 0, 0, 10, 0, {"inc"}},
      {"10 Move N -SIMPLE -NOTRIG\n", 10, 3, 0, 10, 2, {"done"}},  // onto the mountains
      {"10 Move N\n", 10, 3, 0, 10, 3, {"inc"}},                  // the rules refuse them
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    game->partyColumn = c.startColumn;
    game->partyRow = c.startRow;
    game->activeChar->body->head.x = static_cast<int16_t>(c.startColumn);
    game->activeChar->body->head.y = static_cast<int16_t>(c.startRow);
    game->movedThisTurn = c.moveAction;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kIncCheck));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(game->partyColumn, c.column);
    EXPECT_EQ(game->partyRow, c.row);
    EXPECT_EQ(game->activeChar->body->head.x, c.column);
    EXPECT_EQ(game->activeChar->body->head.y, c.row);
    EXPECT_EQ(Printed(), c.printed);
  }
}

TEST_F(PlayerActionTest, ASimpleStepSetsTheMoveActionAndTheTriggerRecheck) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Run("10 Move W -SIMPLE\n"));
  EXPECT_EQ(game->movedThisTurn, 4);
  EXPECT_EQ(game->triggerRecheck, 1);
  ASSERT_NO_FATAL_FAILURE(Run("10 Move S -SIMPLE -NOTRIG\n"));
  EXPECT_EQ(game->movedThisTurn, 3);
  EXPECT_EQ(game->triggerRecheck, 0);
}

TEST_F(PlayerActionTest, WinLookAndAmounts) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Run("10 Win\n20 Look\n"));
  EXPECT_EQ(game->won, 1);
  EXPECT_EQ(Printed(), Lines{});  // no script creature: nothing to look at

  CGCreature alda;
  alda.npc = static_cast<CGNPCDef*>(game->npcDefs->Get(7));
  game->scriptCreature = &alda;
  ASSERT_NO_FATAL_FAILURE(Run("10 Look\n"));
  game->scriptCreature = nullptr;
  EXPECT_EQ(Printed(), Lines{"[Captain Alda of the Brookholm watch, in a dented breastplate.]"});

  struct Case {
    const char* keys;
    int amount;
    Lines printed;
  };
  const Case cases[] = {
      // (The console's echo of a typed line does not reach the captured output.)
      {"text 7\nkey RETURN\n", 7, {"How many? no"}},
      {"key RETURN\n", 0, {"How many? yes"}},
      {"text 0\nkey RETURN\n", 0, {"How many? yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NO_FATAL_FAILURE(Keys(c.keys));
    ASSERT_NO_FATAL_FAILURE(Run(std::string("10 SelectAmount 30 \"How many? \"\n") + kYesNo));
    EXPECT_EQ(game->scriptAmount, c.amount);
    EXPECT_EQ(Printed(), c.printed);
  }
}

TEST_F(PlayerActionTest, TheViewMapIsCheckedAgainstTheMapsNoVMValue) {
  struct Case {
    const char* script;
    Lines printed;
  };
  const Case cases[] = {
      // The options run in order: a tag after the check is not known to it.
      {"10 View -VERIFY -ITAG 30\n", {"NOT HERE!", "no"}},
      {"10 View -ITAG 30 -POWER 2 -VERIFY\n", {"NOT HERE!", "yes"}},
      // NOVM does not bar it, but the test's game has no view-map display.
      {"10 View -ITAG !30 -POWER 3 -VERIFY\n", {"yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NE(game->mapGameData, nullptr);
    game->mapGameData->noVM = 3;
    game->viewMapType = 0;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Printed(), c.printed);
  }
}

TEST_F(PlayerActionTest, ReadyAndWear) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(Hold(15, 1));  // leather armour
  ASSERT_NO_FATAL_FAILURE(Run("10 Ready 5\n20 Wear 15\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->activeChar->equipment.weapon, 5);
  EXPECT_EQ(game->activeChar->equipment.armour, 15);
  // Ready 0 and Ready NW both put the weapon away; Wear 0 takes the armour off.
  for (const char* script : {"10 Ready 0\n20 Wear 0\n", "10 Ready NW\n20 Wear 0\n"}) {
    SCOPED_TRACE(script);
    ASSERT_NO_FATAL_FAILURE(Run("10 Ready 5\n20 Wear 15\n"));
    ASSERT_NO_FATAL_FAILURE(Run(script));
    EXPECT_EQ(game->activeChar->equipment.weapon, 0);
    EXPECT_EQ(game->activeChar->equipment.armour, 0);
  }
  // An item not held, or of the wrong kind, is left alone.
  ASSERT_NO_FATAL_FAILURE(Run("10 Ready 6\n20 Ready 2\n30 Wear 5\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->activeChar->equipment.weapon, 0);
  EXPECT_EQ(game->activeChar->equipment.armour, 0);
}

TEST_F(PlayerActionTest, GetTakesTheTopItemOfACell) {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  const int x = game->partyColumn + 2, y = game->partyRow;
  CGItem* arrows = CreateApplyItem(game, kArrows, x, y);
  ASSERT_NE(arrows, nullptr);
  arrows->quantity = 30;
  // Room for 15 of them: the script is told and nothing is taken.
  ASSERT_NO_FATAL_FAILURE(Hold(kArrows, 25));
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 Get -POS ") + std::to_string(x) + " " + std::to_string(y) + "\n" +
                              kIncCheck));
  EXPECT_EQ(Held(kArrows), 25);
  ASSERT_EQ(GetItemAt(game, x, y, 0), arrows);
  EXPECT_EQ(arrows->quantity, 30);
  EXPECT_EQ(Printed(), (Lines{"Could not get 15 Arrows (already have 25 of 40)", "inc"}));

  ASSERT_NO_FATAL_FAILURE(Hold(kArrows, 0));
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 Get -POS 0 0 -POS ") + std::to_string(x) + " " + std::to_string(y) +
                              "\n" + kIncCheck));
  EXPECT_EQ(Held(kArrows), 30);
  EXPECT_EQ(GetItemAt(game, x, y, 0), nullptr);
  EXPECT_EQ(Printed(), Lines{"done"});

  // Nothing there: INC, and the run goes on.
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 Get -POS ") + std::to_string(x) + " " + std::to_string(y) + "\n" +
                              kIncCheck));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Printed(), Lines{"inc"});
}

TEST_F(PlayerActionTest, Refusals) {
  const ScriptRefusal cases[] = {
      {"10 Move\n", "SCRIPT ERROR (Move): Argument underrun"},
      {"10 Move X\n", "SCRIPT ERROR (Move): Invalid direction X"},
      {"10 Move N -FAST\n", "SCRIPT ERROR (Move): Invalid option: -FAST"},
      {"10 Pass 32\n", "SCRIPT ERROR (Pass): Argument out of range (32)"},
      {"10 Pass 0\n", "SCRIPT ERROR (Pass): Argument out of range (0)"},
      {"10 View -ITAG\n", "SCRIPT ERROR (View -ITAG): Argument underrun"},
      {"10 View -POWER\n", "SCRIPT ERROR (View -POWER): Argument underrun"},
      {"10 View -SHOW\n", "SCRIPT ERROR (View): Invalid option: -SHOW"},
      {"10 Ready\n", "SCRIPT ERROR (Ready): Argument underrun"},
      {"10 Wear\n", "SCRIPT ERROR (Wear): Argument underrun"},
      {"10 Buy\n", "SCRIPT ERROR (Buy): Argument underrun"},
      {"10 Buy 1 -STEAL\n", "SCRIPT ERROR (Buy): Invalid option: -STEAL"},
      {"10 Get -POS 3\n", "SCRIPT ERROR (Get -POS): Argument underrun"},
      {"10 Get -ALL\n", "SCRIPT ERROR (Get): Invalid option: -ALL"},
      {"10 SelectAmount\n", "SCRIPT ERROR (SelectAmount): Argument underrun"},
      {"10 UseContainer\n", "SCRIPT ERROR (UseContainer): Argument underrun"},
      {"10 UseContainer 99\n", "SCRIPT ERROR (UseContainer): Could not get item object 99"},
      {"10 UseContainer 1 -KEEP\n", "SCRIPT ERROR (UseContainer): Invalid option: -KEEP"},
      {"10 GiveCargo 2 1\n", "SCRIPT ERROR (GiveCargo): Argument underrun"},
      {"10 GiveCargo 2 1 30 -TWICE\n", "SCRIPT ERROR (GiveCargo): Invalid option: -TWICE"},
      {"10 SelectCargo 2\n", "SCRIPT ERROR (SelectCargo): Argument underrun"},
      {"10 SellSelectedCargo 10\n", "SCRIPT ERROR (SellSelectedCargo): Argument underrun"},
      {"10 SellSelectedCargo 10 60\n", "SCRIPT ERROR (SellSelectedCargo): SelectCargo has not been run"},
  };
  ExpectRefusals(cases);
}

}  // namespace
