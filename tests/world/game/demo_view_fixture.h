// A new game of the demo scenario on a headless window large enough for its
// map area, with the overhead display, the view map (VMTILESET.dat) and the
// picture view built as the UI builds them, for the map view front tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/demo_data_dir.h"
#include "display/display_fixture.h"
#include "display/maps/screen_image.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/app_shell.h"
#include "framework/containers/array_set.h"
#include "gamedata/records_support.h"
#include "platform/startup.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"
#include "ui/game_ui.h"
#include "world/game/game.h"

// 1 when the window shows the frame (stored bottom-up) with its top-left
// corner at (x, y), unscaled.
inline int WindowShowsFrame(int x, int y, const unsigned char* frame, int width, int height) {
  if (!frame) return 0;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (!(WindowPixel(x + column, y + row) == FramePixel(frame, width, column, height - 1 - row))) return 0;
  return 1;
}

class DemoViewTest : public ::testing::Test {
 protected:
  static constexpr int kColumns = 19, kRows = 13;  // main.cfg SCREENSIZE
  static constexpr int kViewMapCells = 64;

  // DATA1 is a copy of the demo's data set, so that a test may add a file to
  // it without touching the tree.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
    ASSERT_FALSE(gameDir.Root().empty());
    ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = keys.c_str();
    ASSERT_EQ(plat::Init(&options), 1);
    ResetShellState();
    ASSERT_EQ(CreateMainWindow(0, 0, 960, 720), 1);
    ValidateWindow();  // the new window's first erase, before anything is drawn
    ASSERT_EQ(LoadScenarioFSTS(&tiles, &frames, 1, nullptr), 1);
    ASSERT_EQ(overhead.SetArea(0, 0, kColumns, kRows, 1), 1);
    ASSERT_EQ(overhead.SetTileSet(tiles, frames), 1);
    ASSERT_EQ(LoadScenarioFSTS(&vmTiles, &vmFrames, 1, "VM"), 1);
    ASSERT_EQ(viewMap.SetArea(0, 0, kViewMapCells, kViewMapCells, 1), 1);
    ASSERT_EQ(viewMap.SetTileSet(vmTiles, vmFrames), 1);
    ASSERT_EQ(viewMap.SetFSBMode(1), 1);
    picture.SetPos(0, 0, 1);
    game = new CGame();
    printed += CaptureOutput([&] {
      ASSERT_EQ(game->Init(&ui, &overhead, 1), 1);
      game->SetViewMapDisplay(&viewMap, nullptr);
      game->SetPictureView(&picture);
      ASSERT_EQ(game->NewGameDChar(), 1);
      ASSERT_EQ(game->StartGame(), 1);
    });
  }
  void TearDown() override {
    delete game;  // before the displays and the sets it refers to
    viewMap.DropOverlayMap();  // as the UI does: the view map never owns it
    delete tiles;
    delete frames;
    delete vmTiles;
    delete vmFrames;
    plat::Shutdown();
    ResetShellState();
  }

  // The key script the game's waits take their keys from; by default an hour
  // of quiet (a played-out script closes the window).
  std::string keys = "wait 3600000\n";
  TempDir gameDir;
  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  CTileSet* vmTiles = nullptr;
  CBArraySet* vmFrames = nullptr;
  CMDisplay overhead;
  CMDisplay viewMap;
  CScreenImage picture;
  CGameUIControl ui;
  CGame* game = nullptr;
  std::string printed;
};
