// The real window under an X server (run by ctest inside xvfb-run): it opens
// at the asked size, and a key pressed on the X keyboard arrives as its
// virtual key and character.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/app_shell.h"
#include "platform/platform.h"

// Xlib's macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

class NullHandler : public CMessageHandler {
 public:
  int HandleMessage(plat::WindowId, unsigned message, uint64_t, int64_t, int64_t* result) override {
    *result = 0;
    if (message == WM_PAINT) ValidateWindow();
    return message == WM_PAINT;
  }
};

TEST(SdlWindowTest, OpensAtTheAskedSizeAndDeliversKeys) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  ASSERT_EQ(plat::Init(nullptr), 1);
  NullHandler handler;
  SetMessageHandler(&handler);
  ASSERT_EQ(CreateMainWindow(0, 0, 400, 300), 1);
  int width = 0, height = 0;
  ASSERT_EQ(GetClientSize(&width, &height), 1);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  // Let the window appear, then press A over it.
  ASSERT_EQ(plat::SetTimer(GetMainWindow(), 9, 300), 1);
  int vk = 0, ch = 0, pressed = 0;
  plat::Message message;
  uint64_t start = plat::TickCount();
  while (plat::TickCount() - start < 8000 && !(vk && ch)) {
    if (!plat::GetMessage(&message)) break;
    if (message.message == WM_TIMER && message.wParam == 9 && pressed < 5) {
      ++pressed;
      XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
      XTestFakeMotionEvent(display, -1, 50, 50, 0);
      KeyCode code = XKeysymToKeycode(display, XK_a);
      XTestFakeKeyEvent(display, code, True, 0);
      XTestFakeKeyEvent(display, code, False, 0);
      XFlush(display);
    }
    if (message.message == WM_KEYDOWN) vk = static_cast<int>(message.wParam);
    if (message.message == WM_CHAR) ch = static_cast<int>(message.wParam);
    plat::TranslateMessage(message);
    plat::DispatchMessage(message);
  }
  XCloseDisplay(display);
  EXPECT_EQ(vk, 'A');
  EXPECT_EQ(ch, 'a');
  SetMessageHandler(nullptr);
  plat::Shutdown();
}

}  // namespace
