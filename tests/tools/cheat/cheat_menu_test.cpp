// The cheat menu on the demo game, its keys from the key script: a code's
// words, an unknown key, a failed code's error line, the view map that
// cannot be shown, which leaves cheat mode as it was, and the whole help.
#include "tools/cheat/cheat_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/character/character.h"
#include "gamedata/objects/byte_lists.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "tools/cheat/cheat_world.h"
#include "world/objects/object_list_support.h"
#include "world/turns/turn_cycle.h"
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

// Typed numbers are read whole: a bit past 32 bits is refused, not the bit
// it wraps to, and a tile ID past 16 bits is held at the last one.
TEST_F(CheatMenuTest, TypedNumbersAreHeldNotWrapped) {
  ASSERT_EQ(game->activeChar->flags->Set(5, 0), 1);
  EXPECT_EQ(Menu("key S\nkey F\ntext 5 4294967299\nkey RETURN\ntext 1\nkey RETURN\n"),
            std::string(kHead) + "SET FLAG\nFlag? Value? ERROR: Command failed\nCMD: ");
  uint8_t value = 9;
  ASSERT_EQ(game->activeChar->flags->Get(5, &value), 1);
  EXPECT_EQ(value, 0);
  Menu("key A\nkey T\ntext 65537\nkey RETURN\n");
  EXPECT_EQ(game->mapTiles[game->partyColumn + game->partyRow * game->mapWidth], 65535);  // not tile 1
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

// Every code's line in order, the R codes under their echoed words; RMI
// and AM have none.
TEST_F(CheatMenuTest, HelpListsTheCodesAndWaitsForAnother) {
  const char* const kHelp[] = {
      "HELP/MENU",
      "*** Cheat Menu ***",
      "AD: Anger defenders",
      "AI: AI on/off",
      "AL: Set ally",
      "AN: Anger NPC",
      "AT: Alter tile",
      "B: Display balance",
      "CI: Display creature info",
      "CO: Conv count tool",
      "CS: Display creature stats",
      "D: Darkness on/off",
      "EC: Empty cspell buffer",
      "EN: Encumbrance on/off",
      "EZ: Empty ZM encounter list",
      "F: Display flags",
      "IN: Invincible PC",
      "IP: Improve PC",
      "IS: Invincible PC saving throws",
      "J: Jump to position (arrow for edge or space for center)",
      "K: Kill creature",
      "L?: List creatures, items, locations, triggers, or vehicles",
      "LP: List point counter modifiers",
      "LR: List PC resistance",
      "LZ: List ZM saved encounters",
      "MA?: Make creature, item, vehicle, or trigger",
      "MI: Map info",
      "MO: Morale, clear",
      "N: Name change",
      "PAA: Party add member",
      "PAC: Party create character",
      "PAM: Party, set max size",
      "PAS: Party split/unsplit unrestricted",
      "PM: Point counter modifier list, clear",
      "ReD: Redraw (main display only)",
      "ReF: Refresh (entire screen via draw message)",
      "ReL: Reload map",
      "RecN: Recalculate encumbrance",
      "ResE: Reset game from current point (save, reload defs, reload)",
      "ResU: Resurrect dead PC",
      "RMA: Remove all creatures",
      "RMC: Remove creature",
      "RS: Run script",
      "SA: Set AI",
      "SC: Set creature HP",
      "SF: Set flag",
      "SI: Set inventory",
      "SL: Set light on/off",
      "SS: Set PC stat",
      "SV: Save on (allow save when normally not allowed)",
      "SW: Set wind",
      "TD: Text display lines",
      "TE: Teleport",
      "TI: Tile info",
      "VA: List internal game variables",
      "VI: Visibility on/off",
      "VM: Display view map",
      "X: Exit",
      "ZE: Zoom enter",
      "ZW: Zoom win",
      "1: Benchmarks",
      "2: OH display engine benchmarks",
      "3: FP display engine benchmarks",
      "4: Utility benchmarks/tests",
      "5: Load map (for testing)",
      "6: Run full-screen character creation (for testing)",
      "-: Plugin console",
      "=: Script console",
      "(Return to exit)",
  };
  std::string expected = kHead;
  for (const char* line : kHelp) expected += std::string(line) + "\n";
  // The prompt comes back for another code; Return then leaves the menu.
  expected += "> \nCMD: ";
  EXPECT_EQ(Menu("key F1\nkey RETURN\n"), expected);
}

// A reset loads the game data afresh and restarts on it; the old data goes
// after the restart (the sanitizer build sees it freed once, and the turns
// after run on the new), and the plug-ins of the configuration are not asked
// for again.
TEST_F(CheatMenuTest, ResetRestartsOnFreshDataAndAsksForNoPlugInAgain) {
  FreeGame();
  printed.clear();
  PutDataFile("scenario-local.dat", "CHEAT\nPLUGIN: DATA1\\missing.so\n");
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  EXPECT_EQ(Count(printed, "ERROR (PlugInLoad)"), 1) << printed;
  const CVPList* before = game->creatureDefs;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QueueKeys("key Y\n");
    const std::string reset = Run([&] { EXPECT_EQ(CheatResetGame(game), 1); });
    EXPECT_EQ(Count(reset, "PlugInLoad"), 0) << reset;
    ASSERT_NE(game->creatureDefs, nullptr);
    EXPECT_NE(game->creatureDefs, before);
    before = game->creatureDefs;
    for (int position = 1; game->creatures && position <= game->creatures->GetSize(); ++position) {
      const auto* creature = ObjectAt<CGCreature>(game->creatures, position);
      if (!creature || !creature->def || (creature->flags2 & kCreatureOwnsDef)) continue;
      EXPECT_EQ(creature->def, DefinitionByID<CGCreatureDef>(game->creatureDefs, creature->defID));
    }
    ASSERT_NE(game->activeChar, nullptr);
    Run([&] { EndPlayerTurn(game); });
  }
}

}  // namespace
