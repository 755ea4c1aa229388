// Numbers written in scripts past the field they enter, through the demo
// game: one that names something (an item, an effect, an object, a party
// cell, a tag) names nothing past its field and the command refuses it;
// a quantity or a range keeps its bits when it fits, else its field's edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/objects/objects.h"
#include "script/commands/demo_script_fixture.h"
#include "world/combat/combat_fixture.h"
#include "world/game/game.h"

namespace {

using Lines = std::vector<std::string>;

class NamedNumbersTest : public DemoScriptTest {};

// GiveItem 65537 once gave five gold (item 1), TakeItem 65539 a torch, Effect
// 65545 ran effect 9: each is a number no item, effect or object carries.
TEST_F(NamedNumbersTest, AnIDPastItsFieldNamesNothing) {
  const ScriptRefusal cases[] = {
      {"10 GiveItem 65537 5\n", "SCRIPT ERROR (GiveItem): Could not get item object 65537"},
      {"10 GiveItem 99999999999 5\n", "SCRIPT ERROR (GiveItem): Could not get item object 2147483647"},
      {"10 TakeItem 65539 1\n", "SCRIPT ERROR (TakeItem): Invalid item ID 65539"},
      {"10 CheckItem 65537 0 20\n", "SCRIPT ERROR (CheckItem): Invalid item ID 65537"},
      {"10 Effect 65545\n", "SCRIPT ERROR (Effect): Effect 65545 failed"},
      {"10 MoveMapObj C 65537 2 2\n", "SCRIPT ERROR (MoveMapObj): Could not get object 65537"},
      {"10 MoveMapObj C 1 65538 2\n", "SCRIPT ERROR (MoveMapObj): Could not place object at 65538 2"},
      {"10 RemoveMapObj C 65537\n", "SCRIPT ERROR (RemoveMapObj): Could not remove object 65537"},
      {"10 CheckPos 65537 -1 -1 20\n", "SCRIPT ERROR (CheckPos): Invalid map 65537"},
      // A tag is 16 bits; tag 65546 is not the statement tagged 10.
      {"10 CheckItem 1 0 65546\n", "SCRIPT ERROR (CheckItem): Invalid tag 65546"},
      {"10 TakeItem 1 99999 65546\n", "SCRIPT ERROR (TakeItem): Invalid tag 65546"},
  };
  ExpectRefusals(cases);
}

TEST_F(NamedNumbersTest, NothingChangesWhenAnIDIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const int32_t gold = game->GetInvItemObj(kDemoGold)->quantity;
  ASSERT_NO_FATAL_FAILURE(Run("10 GiveItem 65537 5\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(game->GetInvItemObj(kDemoGold)->quantity, gold);
  // -1 is the ID 65535 as a 16-bit field holds it: no such item either.
  ASSERT_NO_FATAL_FAILURE(Run("10 GiveItem -1 5\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(game->GetInvItemObj(kDemoGold)->quantity, gold);
}

// The ranges CCheckFlag, Flag -CHECK and CCheckPos -POS read as "%hu-%hu" and
// "%hd-%hd": an end that fits the word keeps its bits (-1 is 65535 unsigned),
// one past it is held at the word's edge and matches no nearby value.
TEST_F(NamedNumbersTest, RangeEndsEnterTheirWordByTheFieldRule) {
  struct Row {
    const char* script;
    Lines printed;
  };
  const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";
  const Row rows[] = {
      {"10 SetFlag 7 9\n11 CCheckFlag 7 == 65545 30\n", {"no"}},
      {"10 SetFlag 7 9\n11 CCheckFlag 7 == 9 30\n", {"yes"}},
      {"10 SetFlag 7 9\n11 CCheckFlag 7 <= -1 30\n", {"yes"}},
      {"10 SetFlag 7 9\n11 CCheckFlag 7 3-65545 30\n", {"yes"}},
      {"10 SetFlag 7 9\n11 Flag 7 -CHECK == 65545 -TAG 30\n", {"no"}},
      {"10 SetFlag 7 9\n11 Flag 7 -CHECK < -1 -TAG 30\n", {"yes"}},
      {"10 CCheckPos -POS 65546 0-99 -TAG 30\n", {"no"}},
      {"10 CCheckPos -POS 0-65546 0-65546 -TAG 30\n", {"yes"}},
      {"10 CCheckPos -POS 0-65535 0-99 -TAG 30\n", {"no"}},  // 0 to -1 is the cell 0 alone
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->partyColumn = 10;
    game->partyRow = 10;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(row.script) + kYesNo));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), row.printed);
  }
}

// A quantity past its word is held at the edge: light of 65536 or 40000
// turns is the most the field holds, not none; what reads below 0 is no
// light, 0.
TEST_F(NamedNumbersTest, AQuantityPastItsFieldIsHeldAtItsEdge) {
  struct Row {
    const char* script;
    int16_t light;
  };
  const Row rows[] = {
      {"10 SetLightSource 65536\n", 32767},
      {"10 SetLightSource 32767\n", 32767},
      {"10 SetLightSource -40000\n", 0},
      {"10 SetLightSource 65535\n", 32767},  // an amount: never the -1 of its bits
      {"10 SetLightSource 32768\n", 32767},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->lightPoints = 5;
    ASSERT_NO_FATAL_FAILURE(Run(row.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(game->lightPoints, row.light);
  }
}

}  // namespace
