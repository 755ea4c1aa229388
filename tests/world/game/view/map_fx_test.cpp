// The map effects on a small overhead view in the headless window: what a
// cell effect puts in the window while it is held, how long it is held on the
// virtual clock, the view's negative, the circle of effect tiles, and the
// projectile's cells across a wrapping edge.
#include "world/game/view/map_fx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/overhead/fx_records.h"
#include "framework/containers/array_set.h"
#include "gamedata/records_support.h"
#include "platform/framebuffer.h"
#include "platform/timers.h"
#include "support/headless_fixture.h"
#include "world/combat/targeting.h"
#include "world/turns/small_map_game.h"

namespace {

using Notes = std::vector<std::string>;
constexpr uint32_t kRed = 0x00FF0000, kWhite = 0x00FFFFFF, kBlack = 0, kGrey = 0x000A0A0A;
constexpr uint16_t kEffectTile = 7;

class MapFXTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetFXListener([this](const std::string& note) {
      notes.push_back(note);
      if (note == "HOLD" && onHold) onHold();
    });
  }
  void TearDown() override {
    SetFXListener(nullptr);
    HeadlessTest::TearDown();
  }
  // The window's pixel (top row first).
  static uint32_t Pixel(int x, int y) {
    int width = 0, height = 0;
    const uint32_t* pixels = plat::Framebuffer(&width, &height);
    return pixels[y * width + x] & 0x00FFFFFF;
  }
  // The open tile's frame (grey) gets black in its two left columns: the
  // grey is the cell's figure, the black its ground.
  static void CutFrame(SmallMapGame& world) {
    auto* frame = static_cast<unsigned char*>(world.frames->Get(kOpenTile));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 2; ++x)
        for (int b = 0; b < 4; ++b) frame[(y * 4 + x) * 4 + b] = 0;
  }
  Notes notes;
  std::function<void()> onHold;
};

TEST_F(MapFXTest, ARedGroundEffectShowsTheFigureOnRedForFXDelayAndIsTakenAway) {
  SmallMapGame world(20, 20, {});
  CutFrame(world);
  ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
  world.display.Display();
  // Map (11, 10) is screen cell (5, 4): window pixels x 20-23, y 16-19.
  uint32_t ground = 1, figure = 1;
  onHold = [&] {
    ground = Pixel(20, 17);
    figure = Pixel(23, 17);
  };
  const uint64_t start = plat::TickCount();
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(DoFX(world.game.get(), 4, 0, 11, 10), 1); }), "");
  EXPECT_GE(plat::TickCount() - start, 1000u);
  EXPECT_EQ(ground, kRed);
  EXPECT_EQ(figure, kGrey);
  EXPECT_EQ(Pixel(20, 17), kBlack);  // the cell's own frame again
  EXPECT_EQ(Pixel(23, 17), kGrey);
  EXPECT_EQ(notes, (Notes{"FX 4 0 at 11 10", "HOLD"}));
  EXPECT_EQ(world.display.GetAnimate(), 1);
}

TEST_F(MapFXTest, TheCutOutDiscAndTheViewNegative) {
  SmallMapGame world(20, 20, {});
  CutFrame(world);
  ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
  world.display.Display();
  std::vector<uint32_t> seen;
  onHold = [&] { seen = {Pixel(21, 17), Pixel(22, 17), Pixel(1, 1), Pixel(3, 1)}; };
  // Type 7: a white cell with the figure in black.
  EXPECT_EQ(DoFX(world.game.get(), 7, 0, 11, 10), 1);
  EXPECT_EQ(seen, (std::vector<uint32_t>{kWhite, kBlack, kBlack, kGrey}));
  // Type 12: every cell in negative, the black ground white.
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(DoFX(world.game.get(), 12, 0, 11, 10), 1); }), "");
  EXPECT_EQ(seen, (std::vector<uint32_t>{kWhite, kBlack, kWhite, kBlack}));
}

TEST_F(MapFXTest, OnlyTheSoundWhenNothingCanBeShown) {
  SmallMapGame world(20, 20, {});
  ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
  world.game->soundOn = 0;  // no sound set: the sounds are asked for and not heard
  const uint64_t start = plat::TickCount();
  EXPECT_EQ(DoFX(world.game.get(), 0, 5, 3, 3), 1);       // type 0: the sound alone
  EXPECT_EQ(DoFX(world.game.get(), 3, 6, 1, 1), 1);       // a cell off the view
  world.game->displayActive = 0;
  EXPECT_EQ(DoFX(world.game.get(), 12, 0, 10, 10), 1);    // the display switched off
  EXPECT_EQ(DrawProjectileLine(world.game.get(), 9, 10, 12, 10, 17), 1);
  EXPECT_EQ(plat::TickCount() - start, 0u);
  EXPECT_EQ(notes, (Notes{"FX 0 5 at 3 3", "SOUND 5", "FX 3 6 at 1 1", "SOUND 6", "FX 12 0 at 10 10"}));
}

TEST_F(MapFXTest, ACircleOfEffectTilesSkipsWhatTheCentreCannotSee) {
  // A wall north of the party hides the ring-2 cells whose sight line
  // passes it: (10, 8) and (9, 8).
  SmallMapGame world(20, 20, {{10, 9}});
  world.tiles->Add(kEffectTile, [] {
    auto* tile = new CTile;
    tile->InitFrames(1);
    tile->SetFrame(0, kOpenTile);
    return tile;
  }());
  ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
  int marked = 0;
  onHold = [&] {
    marked = 0;
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 9; ++column) marked += world.display.GetScreenTile(column, row) == kEffectTile;
  };
  CaptureOutput([&] { EXPECT_EQ(FXCircleIterator(world.game.get(), 10, 10, 2, 0, kEffectTile, 0), 1); });
  EXPECT_EQ(marked, 18);
  CaptureOutput([&] { EXPECT_EQ(FXCircleIterator(world.game.get(), 10, 10, 2, 1, kEffectTile, 0), 1); });
  EXPECT_EQ(marked, 19);
  EXPECT_EQ(world.display.GetScreenTile(4, 4), kOpenTile);  // the map's own tiles afterwards
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(FXCircleIteratorEx(world.game.get(), 10, 10, 2, 0, nullptr), 0); }),
            "ERROR (FXCircleIterator): FX definition param missing\n");
}

TEST_F(MapFXTest, AnEffectTileRunsItsFramesForTheCyclesAskedFor) {
  SmallMapGame world(20, 20, {});
  world.tiles->Add(kEffectTile, [] {
    auto* tile = new CTile;
    tile->InitFrames(2);
    tile->SetFrame(0, kOpenTile);
    tile->SetFrame(1, kWallTile);
    return tile;
  }());
  ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
  CGame* game = world.game.get();
  struct Case {
    int repeat;
    int16_t delay;
    uint64_t elapsed;
  } cases[] = {{0, -1, 200}, {1, -1, 200}, {3, -1, 600}, {2, 0, 0}, {2, 50, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    CScriptPos params;
    params.frameDelay = c.delay;
    const uint64_t start = plat::TickCount();
    EXPECT_EQ(TileOLFX(game, 11, 10, kEffectTile, c.repeat, 0, &params), 1);
    EXPECT_EQ(plat::TickCount() - start, c.elapsed);
    EXPECT_EQ(world.display.GetTileOLFrameSet(), nullptr);
  }
  // A cell off the view: nothing, at once.
  EXPECT_EQ(TileOLFX(game, 1, 1, kEffectTile, 5, 0, nullptr), 1);
  // A sound the set does not hold is an error, and the overlay is taken off.
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(TileOLFX(game, 11, 10, kEffectTile, 1, 5, nullptr), 0); }),
            "ERROR (TileOLFX)\n");
  EXPECT_EQ(world.display.GetTileOLFrameSet(), nullptr);
  const uint64_t start = plat::TickCount();
  EXPECT_EQ(TileOLFXMulti(game, kEffectTile, 1, 0, nullptr), 1);
  EXPECT_EQ(plat::TickCount() - start, 200u);
}

struct ShotCase {
  const char* name;
  int wraps;
  int x1, y1, x2, y2;
  uint16_t colour;
  Notes cells;
};

// The party at (38, 4) of a 40 x 9 map, shown on a 9 x 9 view.
TEST_F(MapFXTest, TheProjectileShowsEachVisibleCellFor100ms) {
  const ShotCase cases[] = {
      {"across the wrap, east", 1, 38, 4, 1, 4, 17,
       {"SHOT 38 4 mark 23", "SHOT 39 4 mark 23", "SHOT 0 4 mark 23", "SHOT 1 4 mark 23"}},
      {"without a wrap, west through the cells on the view", 0, 38, 4, 1, 4, 17,
       {"SHOT 38 4 mark 23", "SHOT 37 4 mark 23", "SHOT 36 4 mark 23", "SHOT 35 4 mark 23",
        "SHOT 34 4 mark 23"}},
      {"mainly east: a dash along", 0, 36, 2, 39, 3, 17,
       {"SHOT 36 2 mark 23", "SHOT 37 2 mark 23", "SHOT 38 3 mark 23", "SHOT 39 3 mark 23"}},
      {"mainly south: a dash across", 0, 36, 2, 37, 5, 17,
       {"SHOT 36 2 mark 24", "SHOT 36 3 mark 24", "SHOT 37 4 mark 24", "SHOT 37 5 mark 24"}},
      {"type 0 is the small cross", 0, 38, 4, 39, 4, 0, {"SHOT 38 4 mark 3", "SHOT 39 4 mark 3"}},
      {"the same cell: nothing", 0, 38, 4, 38, 4, 17, {}},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallMapGame world(40, 9, {});
    if (c.wraps) world.Wrap(false, true, false, true);
    ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 38, 4));
    notes.clear();
    const uint64_t start = plat::TickCount();
    EXPECT_EQ(DrawProjectileLine(world.game.get(), c.x1, c.y1, c.x2, c.y2, c.colour), 1);
    EXPECT_EQ(plat::TickCount() - start, 100u * c.cells.size());
    EXPECT_EQ(notes, c.cells);
    EXPECT_EQ(world.display.GetTileOLFrameSet(), nullptr);  // the mark is taken off
  }
}

}  // namespace
