// The game's save names are its own heap copies; the map's SAVE value is
// set on its game data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gamedata/maps/map_game_data.h"
#include "world/game/game.h"

namespace {

TEST(SaveNames, AreCopiesTheGameKeepsAndHandsOut) {
  CGame game;
  char* out = nullptr;
  EXPECT_EQ(game.GetSaveName(&out), 0);
  EXPECT_EQ(out, nullptr);

  std::string name = "Before the mine";
  ASSERT_EQ(game.SetSaveName(name.c_str()), 1);
  name[0] = 'X';  // the caller's text is not kept
  ASSERT_EQ(game.GetSaveName(&out), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "Before the mine");
  EXPECT_NE(out, game.saveName);
  free(out);
  out = nullptr;

  ASSERT_EQ(game.SetLoadedSaveName("loaded"), 1);
  EXPECT_STREQ(game.loadedSaveName, "loaded");
  ASSERT_EQ(game.SetSaveName(nullptr), 1);
  EXPECT_EQ(game.saveName, nullptr);
  EXPECT_EQ(game.GetSaveName(&out), 0);
}

TEST(SaveNames, TheMapSaveValueNeedsMapGameData) {
  CGame game;
  EXPECT_EQ(game.SetMapPersistent(1), 0);
  game.mapGameData = new CGMapGameData();
  ASSERT_EQ(game.SetMapPersistent(2), 1);
  EXPECT_EQ(game.mapGameData->save, 2);
}

}  // namespace
