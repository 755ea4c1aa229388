#include "framework/app_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clipboard.h"
#include "platform/framebuffer.h"
#include "platform/startup.h"
#include "platform/timers.h"
#include "platform/window_events.h"
#include "support/headless_fixture.h"

namespace {

using ShellTest = HeadlessTest;

TEST_F(ShellTest, QuitInsideASleepUnwindsEveryLoop) {
  RecordingHandler handler;
  SetMessageHandler(&handler);
  ASSERT_EQ(StartGameTimer(100), 1);
  plat::PostQuitMessage(0);
  EXPECT_EQ(ASleep(1000), 1);  // 1, not 0
  EXPECT_EQ(GetASleepDepth(), 0);
  EXPECT_EQ(IsQuitPosted(), 1);
  EXPECT_EQ(plat::KillTimer(GetMainWindow(), kSleepTimerId), 0);  // already killed
  // The quit is waiting again for the outer loop.
  plat::Message message;
  EXPECT_EQ(plat::GetMessage(&message), 0);
}

TEST_F(ShellTest, ASleepDispatchesEverythingAndEndsOnItsTimer) {
  RecordingHandler handler;
  SetMessageHandler(&handler);
  ASSERT_EQ(StartGameTimer(100), 1);
  plat::PostMessage(0, WM_USER, 0, 0);  // a thread message: taken, not dispatched anywhere
  plat::PostMessage(GetMainWindow(), WM_USER, 7, 0);
  uint64_t before = plat::TickCount();
  EXPECT_EQ(ASleep(350), 1);
  EXPECT_EQ(plat::TickCount() - before, 350u);
  EXPECT_EQ(handler.Count(WM_USER), 1);
  EXPECT_EQ(handler.Count(WM_TIMER), 3);  // the game timer at 100, 200, 300
  EXPECT_EQ(GetASleepDepth(), 0);
  EXPECT_EQ(IsQuitPosted(), 0);
}

TEST_F(ShellTest, PumpMessageDropsThreadAndForeignMessages) {
  RecordingHandler handler;
  SetMessageHandler(&handler);
  plat::WindowId other = 0;
  ASSERT_EQ(CreateWindow(nullptr, kMainWindowClass, "other", 0, 0, 10, 10, &other), 1);
  plat::ValidateWindow(other);
  ValidateWindow();
  plat::PostMessage(0, WM_USER, 1, 0);
  plat::PostMessage(other, WM_USER, 2, 0);
  plat::PostMessage(GetMainWindow(), WM_USER, 3, 0);
  EXPECT_EQ(PumpMessage(), 1);
  ASSERT_EQ(handler.seen.size(), 1u);
  EXPECT_EQ(handler.seen[0].wParam, 3u);
}

TEST_F(ShellTest, PaintComesAfterPostedInput) {
  RecordingHandler handler;
  SetMessageHandler(&handler);
  plat::HeadlessAppendScript("key A\n");
  plat::InvalidateWindow(GetMainWindow(), 0);
  plat::PostMessage(GetMainWindow(), WM_USER, 0, 0);
  for (int i = 0; i < 4; ++i) PumpMessage();
  ASSERT_GE(handler.seen.size(), 4u);
  EXPECT_EQ(handler.seen[0].message, WM_USER);
  EXPECT_EQ(handler.seen[1].message, WM_PAINT);
  EXPECT_EQ(handler.seen[2].message, WM_KEYDOWN);
  EXPECT_EQ(handler.seen[3].message, WM_CHAR);
}

TEST_F(ShellTest, ClosingTheWindowPostsQuitThroughTheHandler) {
  RecordingHandler handler;
  SetMessageHandler(&handler);
  handler.take = 0;  // leave WM_CLOSE to the default window procedure
  plat::PostMessage(GetMainWindow(), WM_CLOSE, 0, 0);
  PumpMessage();
  EXPECT_EQ(handler.Count(WM_DESTROY), 1);
  EXPECT_EQ(plat::IsWindow(GetMainWindow()), 0);
  EXPECT_EQ(IsQuitPosted(), 1);
}

// A blocking sleep takes no messages, yet a wait of 24.8 days still ends
// when the window is closed: it sleeps in slices and looks for a close
// between them (here on the virtual clock).
TEST_F(ShellTest, ABlockingSleepStillSeesTheWindowClose) {
  const struct {
    const char* keys;
    int postClose;
    unsigned milliseconds;
    int result;
    uint64_t leastElapsed, mostElapsed;
  } rows[] = {
      {"wait 100000\n", 0, 350, 1, 350, 350},                 // a short wait runs to its end
      {"wait 100000\n", 1, 2147483647u, 0, 0, 0},             // a close already waiting
      // Once the input has ended the headless window closes (within hours,
      // on the virtual clock), long before the 24.8 or 49.7 days asked.
      {"wait 250\nkey A\nwait 1000\n", 0, 2147483647u, 0, 1250, 7200000},
      {"wait 100000\n", 0, 4294967295u, 0, 100000, 7200000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    TearDown();
    SetUp();
    ASSERT_EQ(plat::HeadlessAppendScript(row.keys), 1);
    if (row.postClose) plat::PostMessage(GetMainWindow(), WM_CLOSE, 0, 0);
    const uint64_t before = plat::TickCount();
    EXPECT_EQ(SleepMs(row.milliseconds), row.result);
    const uint64_t elapsed = plat::TickCount() - before;
    EXPECT_GE(elapsed, row.leastElapsed);
    EXPECT_LE(elapsed, row.mostElapsed);
  }
}

TEST_F(ShellTest, DisplayScaledBitmapCoversScaledAreaBottomUp) {
  // 2 x 2 picture: bottom row red, green; top row blue, white.
  uint32_t picture[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  ASSERT_EQ(DisplayScaledBitmap(picture, 2, 2, 10, 20, 3, 2), 1);
  int width = 0, height = 0;
  uint32_t* pixels = plat::Framebuffer(&width, &height);
  auto at = [&](int x, int y) { return pixels[y * width + x] & 0xFFFFFF; };
  EXPECT_EQ(at(10, 20), 0x0000FFu);  // the buffer's last row is shown at the top
  EXPECT_EQ(at(15, 21), 0xFFFFFFu);
  EXPECT_EQ(at(12, 22), 0xFF0000u);
  EXPECT_EQ(at(13, 23), 0x00FF00u);
  EXPECT_EQ(at(16, 20), 0u);  // 2 x 3 = 6 wide
  EXPECT_EQ(at(10, 24), 0u);  // 2 x 2 = 4 high
  // Clipped at the client edge, nothing written past it.
  EXPECT_EQ(DisplayScaledBitmap(picture, 2, 2, width - 3, height - 1, 3, 2), 1);
  EXPECT_EQ(at(width - 3, height - 1), 0x0000FFu);
  EXPECT_EQ(DisplayScaledBitmap(nullptr, 2, 2, 0, 0, 1, 1), 0);
}

TEST_F(ShellTest, ClipboardLimits) {
  std::string longText(2000, 'x');
  longText[0] = 'a';
  ASSERT_EQ(SetClipboardText(longText.c_str(), 0), 1);
  char* text = nullptr;
  int length = 0;
  ASSERT_EQ(GetClipboardText(&text, &length), 1);
  EXPECT_EQ(length, 1023);
  EXPECT_EQ(std::string(text), longText.substr(0, 1023));
  free(text);
  struct Case {
    const char* text;
    int maximum;
    const char* stored;
  } cases[] = {{"abc", 5, "abc"}, {"abcdef", 2, "ab"}, {"abc", 0, "abc"}, {"abc", -1, "abc"}};
  for (const Case& c : cases) {
    ASSERT_EQ(SetClipboardText(c.text, c.maximum), 1);
    ASSERT_EQ(GetClipboardText(&text, nullptr), 1);
    EXPECT_STREQ(text, c.stored);
    free(text);
  }
  EXPECT_EQ(SetClipboardText("", 0), 0);
  plat::SetClipboardText("", 0);
  EXPECT_EQ(GetClipboardText(&text, &length), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(GetClipboardText(nullptr, &length), 0);
}

TEST_F(ShellTest, FullScreenIgnoresTheGivenSize) {
  plat::WindowId full = 0;
  ASSERT_EQ(CreateWindow(nullptr, kMainWindowClass, "full", 0, 1, 10, 10, &full), 1);
  int width = 0, height = 0, screenWidth = 0, screenHeight = 0;
  ASSERT_EQ(plat::GetClientSize(full, &width, &height), 1);
  GetScreenSize(&screenWidth, &screenHeight);
  EXPECT_EQ(width, screenWidth);
  EXPECT_EQ(height, screenHeight);
}

TEST_F(ShellTest, LocalTimeIsFixedHeadless) {
  char text[64];
  FormatLocalTime(text, sizeof text);
  EXPECT_STREQ(text, "H:12 M:34 S:56 MS:789");
  EXPECT_EQ(GetTimeSeed(), 56 * 789);
}

int g_ended = 0;
int FailingStart(const char*) { return 0; }
int QuittingStart(const char*) {
  PostQuit();
  return 1;
}
void CountingEnd() { ++g_ended; }

TEST(ExeMainTest, CallsAppEndAfterAFailedStartToo) {
  LaunchOptions options;
  options.headless = 1;
  g_ended = 0;
  EXPECT_EQ(RunExeMain(FailingStart, CountingEnd, &options, ""), 0);
  EXPECT_EQ(g_ended, 1);
  EXPECT_EQ(RunExeMain(QuittingStart, CountingEnd, &options, ""), 1);
  EXPECT_EQ(g_ended, 2);
}

}  // namespace
