// The cheat menu on the demo game, its keys from the key script: a code's
// words, an unknown key, a failed code's error line, and the view map that
// cannot be shown, which leaves cheat mode as it was.
#include "tools/cheat/cheat_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/character/character.h"
#include "gamedata/objects/byte_lists.h"
#include "world/turns/turn_game_fixture.h"

namespace {

class CheatMenuTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    PutDataFile("scenario-local.dat", "CHEAT\n");
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_EQ(game->cheatsAllowed, 1);
  }
  std::string Menu(const char* keys) {
    QueueKeys(keys);
    return Run([&] { EXPECT_EQ(RunCheatMenu(game), 1); });
  }
};

constexpr const char* kHead = "CHEAT\nPress F1 for cheat help/menu\n> ";

TEST_F(CheatMenuTest, CodesEchoTheirWordsAndFailuresSaySo) {
  struct Row {
    std::string keys;
    std::string printed;
  };
  const std::string kRunScriptMenu =
      "I: By ID (script[ID].dat\nF: By filename (starting from CWD)\nN: By name (script-[NAME].dat)\n"
      "T: Test script (script-test.dat)\nS: Set SFLAG\n";
  const Row rows[] = {
      {"key Q\n", "- INVALID SELECTION\nCMD: "},
      {"key A\nkey Q\n", "A- INVALID SELECTION\nCMD: "},
      {"key RETURN\n", "\nCMD: "},
      {"key A\nkey M\n", "AI MOVE TYPE\nNYI\nCMD: "},
      {"key P\nkey A\nkey Q\n", "PARTY - INVALID SELECTION\nCMD: "},
      // An empty cell: nothing there is a failure.
      {"key K\nkey SPACE\n", "KILL CREATURE\nKILL -- HERE -- NOTHING!\nERROR: Command failed\nCMD: "},
      // Bit 0 is no bit: refused.
      // A typed path, held whole however long, and an SFLAG out of range.
      {"key R\nkey S\nkey F\ntext DATA1\\script-test.dat\nkey RETURN\n",
       "RUN SCRIPT\n" + kRunScriptMenu + "F\nFilename? The test script runs: the cheat menu reaches the scripts.\nCMD: "},
      {"key R\nkey S\nkey F\ntext DATA1\\" + std::string(300, 'x') + ".dat\nkey RETURN\n",
       "RUN SCRIPT\n" + kRunScriptMenu + "F\nFilename? ERROR (RunScript): Could not load script\nERROR: Command failed\nCMD: "},
      {"key R\nkey S\nkey S\ntext 255\nkey RETURN\n",
       "RUN SCRIPT\n" + kRunScriptMenu + "S\nID? ERROR (RunScript): Invalid SFLAG value 255\nERROR: Command failed\nCMD: "},
      {"key S\nkey F\ntext 5 0\nkey RETURN\ntext 1\nkey RETURN\n",
       "SET FLAG\nFlag? Value? ERROR: Command failed\nCMD: "},  // typed lines echo on the display only
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    EXPECT_EQ(Menu(row.keys.c_str()), kHead + row.printed);
  }
}

TEST_F(CheatMenuTest, TheFlagCodeSetsABitCountedFromOne) {
  ASSERT_EQ(game->activeChar->flags->Set(5, 0), 1);
  Menu("key S\nkey F\ntext 5 3\nkey RETURN\ntext 1\nkey RETURN\n");
  uint8_t value = 0;
  ASSERT_EQ(game->activeChar->flags->Get(5, &value), 1);
  EXPECT_EQ(value, 4);
}

// The game here has no view map: the code fails and cheat mode stays what
// it was, not 2.
TEST_F(CheatMenuTest, AViewMapThatCannotBeShownLeavesCheatModeAlone) {
  for (uint8_t before : {0, 1}) {
    SCOPED_TRACE(before);
    game->cheatMode = before;
    EXPECT_EQ(Menu("key V\nkey M\n"), std::string(kHead) + "VIEW MAP\n- INVALID SELECTION\nERROR: Command failed\nCMD: ");
    EXPECT_EQ(game->cheatMode, before);
  }
}

TEST_F(CheatMenuTest, HelpListsTheCodesAndWaitsForAnother) {
  const std::string printed = Menu("key F1\nkey RETURN\n");
  EXPECT_EQ(printed.substr(0, std::string(kHead).size() + 29), std::string(kHead) + "HELP/MENU\n*** Cheat Menu ***\n");
  const std::string tail = "(Return to exit)\n> \nCMD: ";
  ASSERT_GE(printed.size(), tail.size());
  EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);
}

}  // namespace
