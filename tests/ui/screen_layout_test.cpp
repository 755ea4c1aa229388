// The screen layout at game start (headless screen 1024 x 768, main window
// 320 x 200), and the animation tick counter.
#include <gtest/gtest.h>

#include "framework/text/text_display.h"
#include "platform/window_events.h"
#include "support/headless_fixture.h"
#include "ui/game_ui.h"

namespace {

using LayoutTest = HeadlessTest;

TEST_F(LayoutTest, ScaleRatioGivesTheLargestFittingScale) {
  CGameUI ui;
  CUIConfig& c = ui.Config();
  c.scale = 3;
  EXPECT_EQ(ui.TileRationScale(32, 32), 1);  // 0 0: off
  EXPECT_EQ(c.scale, 3);

  c.scaleRatioX = 0.5f;
  c.scaleRatioY = 0.5f;
  EXPECT_EQ(ui.TileRationScale(32, 32), 1);  // h = 16, v = 12
  EXPECT_EQ(c.scale, 12);

  c.scaleRatioY = 1.0f;  // h = 16 < v = 24
  EXPECT_EQ(ui.TileRationScale(32, 32), 1);
  EXPECT_EQ(c.scale, 16);

  c.scale = 3;
  c.scaleRatioY = 0;  // v = 0 keeps the scale
  EXPECT_EQ(ui.TileRationScale(32, 32), 1);
  EXPECT_EQ(c.scale, 3);

  // A negative ratio never gives a negative scale.
  c.scaleRatioX = -0.5f;
  c.scaleRatioY = -0.5f;
  EXPECT_EQ(ui.TileRationScale(32, 32), 1);
  EXPECT_EQ(c.scale, 3);

  EXPECT_EQ(ui.TileRationScale(0, 0), 0);  // no frame set
  EXPECT_EQ(c.scale, 3);
}

// Factors from main.cfg far past any screen stay inside int (UBSan checks the
// conversion) and are cut by the window later.
TEST_F(LayoutTest, HugeFactorsStayInsideInt) {
  CGameUI ui;
  CUIConfig& c = ui.Config();
  c.relWindowWidth = 1e30f;
  c.relWindowHeight = -1e30f;
  ASSERT_EQ(ui.ApplyRelWindowSize(), 1);
  EXPECT_EQ(c.windowWidth, 2147483647);
  EXPECT_EQ(c.windowHeight, -2147483647 - 1);

  c.scale = 3;
  c.scaleRatioX = 1e30f;
  c.scaleRatioY = 1e30f;
  EXPECT_EQ(ui.TileRationScale(32, 32), 1);
  EXPECT_EQ(c.scale, 8192);
}

TEST_F(LayoutTest, RelativePositionCentresTheMapArea) {
  CGameUI ui;
  CUIConfig& c = ui.Config();
  int x = -1, y = -1;
  EXPECT_EQ(ui.GetDisplayPosition(&x, &y, 10, 10), 0);  // no map area yet

  c.screenPosX = 7;
  c.screenPosY = 9;
  ASSERT_EQ(ui.SetPosition(32, 32), 1);  // -1 -1: as configured
  EXPECT_EQ(c.screenPosX, 7);
  EXPECT_EQ(c.screenPosY, 9);
  EXPECT_EQ(ui.Layout().mapAreaWidth, 160);
  EXPECT_EQ(ui.Layout().mapAreaHeight, 160);

  c.screenPosRelX = 0.5f;
  c.screenPosRelY = 0.5f;
  ASSERT_EQ(ui.SetPosition(32, 32), 1);
  EXPECT_EQ(c.screenPosX, (320 - 160) / 2);
  EXPECT_EQ(c.screenPosY, (200 - 160) / 2);

  ASSERT_EQ(ui.GetDisplayPosition(&x, &y, 64, 100), 1);
  EXPECT_EQ(x, 80 + 48);
  EXPECT_EQ(y, 20 + 30);
  ASSERT_EQ(ui.GetDisplayPosition(&x, &y, 400, 300), 1);  // larger than the area: not off the window
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(LayoutTest, TextAndSidebarGoBelowAndBesideTheMap) {
  CGameUI ui;
  CUIConfig& c = ui.Config();
  c.tdPosX = 0;
  c.scale = 1;
  c.screenSizeY = 5;
  ASSERT_EQ(ui.CreateTextDisplay(), 1);
  ASSERT_EQ(ui.CreateTextSidebar(), 1);

  ASSERT_EQ(ui.TextAutoPosition(32), 1);
  EXPECT_EQ(ui.Layout().mapBottom, 161);  // (5 x 32 + 1) x 1
  EXPECT_EQ(c.tdPosY, 161);

  ASSERT_EQ(ui.TDSBAutoPosition(), 1);
  int sbCharWidth = 0;
  ui.Sidebar()->GetCharSize(&sbCharWidth, nullptr);
  ASSERT_GT(sbCharWidth, 0);
  EXPECT_EQ(ui.Layout().sidebarLeft, 320 - c.sbColumns * sbCharWidth);
  EXPECT_EQ(c.sbPosX, ui.Layout().sidebarLeft);
  EXPECT_EQ(c.sbPosY, 161);

  ui.TextAutoSize();
  int tdCharWidth = 0;
  ui.MainDisplay()->GetCharSize(&tdCharWidth, nullptr);
  EXPECT_EQ(ui.Layout().tdWidthLimit, ui.Layout().sidebarLeft - sbCharWidth);
  EXPECT_EQ(ui.MainDisplay()->GetColumns(), ui.Layout().tdWidthLimit / tdCharWidth);

  EXPECT_EQ(ui.TextAutoPosition(0), 0);  // no frame set
}

TEST(TickCounterTest, RunsFromZeroToTheHighestValue) {
  CGameUI ui;
  int64_t result = 0;
  auto tick = [&] {
    EXPECT_EQ(ui.HandleMessage(0, WM_TIMER, 1, 0, &result), 1);
    return ui.TickCounter();
  };
  for (int i = 1; i <= 23; ++i) EXPECT_EQ(tick(), i);
  EXPECT_EQ(tick(), 0);
  EXPECT_EQ(tick(), 1);

  ui.Config().timerCountMax = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tick(), 0);
  ui.Config().timerCountMax = -5;
  EXPECT_EQ(tick(), 0);
}

}  // namespace
