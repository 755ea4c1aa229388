// A game on a small map of open cells (tile 1) with sight-blocking walls
// (tile 2), optionally shown on an overhead display, for the sight, lock
// and cursor tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "display/display_test_support.h"
#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/containers/array_set.h"
#include "world/game/game.h"

inline constexpr uint16_t kOpenTile = 1;
inline constexpr uint16_t kWallTile = 2;

struct SmallMapGame {
  // A width x height map of open cells; walls at the cells listed.
  SmallMapGame(int width, int height, const std::vector<std::pair<int, int>>& walls) {
    std::vector<uint16_t> cells(static_cast<size_t>(width * height), kOpenTile);
    for (auto [x, y] : walls) cells[static_cast<size_t>(x + y * width)] = kWallTile;
    tiles = display_test::MakeTiles({{kOpenTile, {1}, kBlockUnblocked}, {kWallTile, {2}, kBlockBlocked}});
    frames = display_test::MakeFrames(4, 4, {{1, 10, 10, 10}, {2, 200, 0, 0}});
    game = std::make_unique<CGame>();
    game->map = display_test::MakeMap(width, height, cells).release();  // the game frees it
    game->mapCells = game->map->GetArray();
    game->mapTiles = reinterpret_cast<uint16_t*>(game->mapCells->GetBuffer());
    game->mapWidth = width;
    game->mapHeight = height;
    game->overheadTiles = tiles.get();
  }
  ~SmallMapGame() { game.reset(); }  // before the display and sets it refers to

  // Border records showing WRAP beyond the sides named (slots N, E, S, W and
  // the corners between two wrapping sides).
  void Wrap(bool north, bool east, bool south, bool west) {
    const bool sides[4] = {north, east, south, west};
    const int slots[4] = {kBorderN, kBorderE, kBorderS, kBorderW};
    for (int i = 0; i < 4; ++i)
      if (sides[i]) game->map->borders[slots[i]] = display_test::NewBorder(kLookWrap);
  }

  // The overhead display of columns x rows cells showing the party's cell.
  void Show(int columns, int rows, int partyColumn, int partyRow) {
    game->partyColumn = partyColumn;
    game->partyRow = partyRow;
    ASSERT_EQ(display.SetArea(0, 0, columns, rows, 1), 1);
    ASSERT_EQ(display.SetTileSet(tiles.get(), frames.get()), 1);
    ASSERT_EQ(display.SetMap(game->map), 1);
    ASSERT_EQ(display.SetPos(partyColumn, partyRow), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.CreateSFMap(), 1);
    game->overhead = &display;
  }

  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  CMDisplay display;
  std::unique_ptr<CGame> game;
};
