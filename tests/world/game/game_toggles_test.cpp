// The player's switches and what plug-ins read of the game.
#include <gtest/gtest.h>

#include <string>

#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/records_support.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/script_engine.h"
#include "script/plugins/plugin_statements.h"
#include "world/game/game.h"
#include "world/game/plugin_accessors.h"

namespace {

// Flips the switches of a bare CGame, then reads such a game through the plug-in functions. A
// toggle changes a field, prints the new state and, for the text pause, passes it on to the
// display in mainText, so echo, field and display are checked together. The accessors take the
// game and follow its pointers to character, map data and script engine.
TEST(GameToggles, EachPrintsTheStateItLeaves) {
  CGame game;
  CTextDisplay display;
  game.mainText = &display;
  const std::string printed = CaptureOutput([&] {
    game.ToggleSound();
    game.ToggleSound();
    game.ToggleRedrawDebug();
    game.ToggleRedrawDebug();
    game.ToggleTextPause();
    EXPECT_EQ(display.GetAutoPause(), 1);
    game.ToggleTextPause();
    EXPECT_EQ(display.GetAutoPause(), 0);
  });
  EXPECT_EQ(printed,
            "Sound off\nSound on\nRedraw debug on\nRedraw debug off\nText pause on\nText pause off\n");
  EXPECT_EQ(game.soundOn, 1);
  EXPECT_EQ(game.redrawDebug, 0);
  EXPECT_EQ(game.textPause, 0);
}

TEST(GameToggles, CheatModeKeepsTheTextPauseOff) {
  CGame game;
  CTextDisplay display;
  game.mainText = &display;
  game.cheatMode = 1;
  CaptureOutput([&] { game.ToggleTextPause(); });
  // The player's choice is still recorded; cheat mode only holds back the display's auto pause.
  EXPECT_EQ(game.textPause, 1);
  EXPECT_EQ(display.GetAutoPause(), 0);
}

TEST(GameToggles, VerbosityOneToFour) {
  CGame game;
  for (int level : {0, 5, -1}) EXPECT_EQ(game.SetVerbosity(level), 0) << level;
  // The refused levels have left the default of 2 in place.
  EXPECT_EQ(game.GetVerbosity(), 2);
  EXPECT_EQ(game.SetVerbosity(4), 1);
  EXPECT_EQ(game.GetVerbosity(), 4);
}

TEST(PlugInAccessors, FlagsDarknessAndDataSet) {
  CGame game;
  game.dataSet = 3;
  uint8_t value = 99;
  EXPECT_EQ(GetGameFlag(&game, 1, &value), 0);  // no character
  CGPC pc;
  pc.flags = new CBList;
  ASSERT_EQ(pc.flags->Init(4), 1);
  ASSERT_EQ(pc.flags->Set(4, 7), 1);
  game.activeChar = &pc;
  EXPECT_EQ(GetGameFlag(&game, 4, &value), 1);
  EXPECT_EQ(value, 7);
  // Flags count from 1, so with a list of four, 0 and 5 lie just outside it.
  CaptureOutput([&] {
    EXPECT_EQ(GetGameFlag(&game, 0, &value), 0);
    EXPECT_EQ(GetGameFlag(&game, 5, &value), 0);
  });
  // The game deletes its active character, and pc is a local, so it is taken back before the game
  // ends.
  game.activeChar = nullptr;
  EXPECT_EQ(GetDarkness(&game), 0);
  CGMapGameData data;
  data.dark = 2;
  game.mapGameData = &data;
  EXPECT_EQ(GetDarkness(&game), 2);
  game.mapGameData = nullptr;
  EXPECT_EQ(GetDataID(&game), 3);
}

TEST(PlugInAccessors, AJumpWithNoScriptBecomesThePendingTag) {
  CGame game;
  // A tag already pending shows that the jump replaces it: 12 is read back, not 5.
  game.scriptEngine->SetPendingTag(5);
  CScriptLine line;
  line.SetCommandID(GetScriptCommandID("GOTO"));
  ASSERT_EQ(line.InitArgs(1), 1);
  ASSERT_EQ(line.SetArg(0, "12"), 1);
  EXPECT_EQ(RunScriptCommandLine(&game, &line), 1);
  EXPECT_EQ(GetScriptTag(&game), 12);
  EXPECT_EQ(GetScriptState(&game), 0);
}

}  // namespace
