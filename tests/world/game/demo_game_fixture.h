// A game of the data set in the working directory on an overhead display as
// the UI builds it: the scenario's tile and frame sets on a 19 x 13 area and
// a game made on it. The game is deleted before the display and the sets it
// refers to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/demo_data_dir.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/containers/array_set.h"
#include "gamedata/records_support.h"
#include "support/headless_fixture.h"
#include "world/game/game.h"

class DemoGameTest : public HeadlessTest {
 protected:
  void TearDown() override {
    FreeGame();
    HeadlessTest::TearDown();
  }
  void FreeGame() {
    delete game;
    delete tiles;
    delete frames;
    game = nullptr, tiles = nullptr, frames = nullptr;
  }
  // The sets, the display and the game's Init. Call through ASSERT_NO_FATAL_FAILURE.
  void MakeGame() {
    ASSERT_EQ(LoadScenarioFSTS(&tiles, &frames, 1, nullptr), 1);
    ASSERT_EQ(display.SetArea(0, 0, 19, 13, 1), 1);
    ASSERT_EQ(display.SetTileSet(tiles, frames), 1);
    game = new CGame();
    printed += CaptureOutput([&] { ASSERT_EQ(game->Init(nullptr, &display, 1), 1); });
  }
  // MakeGame, the default character and the start, which gives `started`.
  void StartNewGame(int started = 1) {
    ASSERT_NO_FATAL_FAILURE(MakeGame());
    printed += CaptureOutput([&] {
      ASSERT_EQ(game->NewGameDChar(), 1);
      ASSERT_EQ(game->StartGame(), started);
    });
  }

  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  CMDisplay display;
  CGame* game = nullptr;
  std::string printed;
};

// The same on the repository's data set, linked into a game directory of the
// test's own; each Restart is a new game there, with nothing printed yet.
class LinkedDemoGameTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(gameDir.Open());
  }
  // Call through ASSERT_NO_FATAL_FAILURE.
  void Restart() {
    FreeGame();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    printed.clear();
  }

  demo_test::GameDir gameDir;
};
