// The map view front's switches on the demo: animation by ANIMATE and
// VMANIMATE, a redraw while the display is off, and overlay tiles moved on
// the active display.
#include <gtest/gtest.h>

#include <vector>

#include "world/game/demo_view_fixture.h"
#include "world/game/view/map_view.h"

namespace {

// Flips the game's display switches and edits the overlay map, then reads the effect back from
// each display's animation state, the window's pixels and the overlay buffer. The tests share the
// fixture's game, its overhead and view map displays, and its window.
class MapViewTest : public DemoViewTest {};

TEST_F(MapViewTest, AnimationFollowsTheScenarioSwitches) {
  struct Case {
    int on, animate, viewMapAnimate;
    int overheadAnimates, viewMapAnimates;
  };
  // The overhead view animates on on && animate. The view map needs viewMapAnimate as well, so {1,
  // 1, 0} gives 1 and 0.
  const std::vector<Case> cases = {
      {1, 1, 1, 1, 1}, {1, 1, 0, 1, 0}, {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    game->SetAnimationFlag(c.animate);
    game->viewMapAnimate = static_cast<uint8_t>(c.viewMapAnimate);
    EXPECT_EQ(game->GetAnimation(), c.animate);
    game->SetAnimation(c.on);
    EXPECT_EQ(overhead.GetAnimate(), c.overheadAnimates) << c.on << c.animate << c.viewMapAnimate;
    EXPECT_EQ(viewMap.GetAnimate(), c.viewMapAnimates) << c.on << c.animate << c.viewMapAnimate;
  }
}

TEST_F(MapViewTest, AnInactiveDisplayIsNotDrawnAndStaysDue) {
  ASSERT_EQ(game->SetDisplayActive(0), 1);
  EXPECT_EQ(WindowPixel(100, 100), (Rgb{0, 0, 0}));  // cleared
  game->redrawNeeded = 1;
  EXPECT_EQ(game->RedrawAll(), 1);
  EXPECT_EQ(game->redrawNeeded, 1);
  EXPECT_EQ(WindowPixel(100, 100), (Rgb{0, 0, 0}));
  // No RedrawAll follows: switching the display on must itself do the redraw still due and clear
  // redrawNeeded.
  CaptureOutput([&] { ASSERT_EQ(game->SetDisplayActive(1), 1); });
  EXPECT_EQ(game->redrawNeeded, 0);
  EXPECT_FALSE(WindowPixel(100, 100) == (Rgb{0, 0, 0}));
}

TEST_F(MapViewTest, OverlayTilesMoveOnTheActiveDisplay) {
  // One uint16_t per cell, row by row. Moves change this buffer in place, so the pointer sees
  // them.
  const auto* overlay = reinterpret_cast<const uint16_t*>(overhead.GetOverlayMap()->GetBuffer());
  const int width = game->mapWidth;
  const uint16_t creatureTile = overlay[20 + 7 * width];  // creature 1
  ASSERT_NE(creatureTile, 0);
  ASSERT_EQ(MoveOverlayTile(game, 20, 7, 21, 7), 1);
  EXPECT_EQ(overlay[21 + 7 * width], creatureTile);
  EXPECT_EQ(overlay[20 + 7 * width], 0);
  // Column 40 of a 40 wide map: unchecked, 40 + 7 * 40 would be column 0 of row 8.
  EXPECT_EQ(MoveOverlayTile(game, 21, 7, width, 7), 0);  // off the map
}

}  // namespace
