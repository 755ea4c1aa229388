// The real window under an X server (run by ctest inside xvfb-run): it opens
// at the asked size, a key pressed on the X keyboard arrives as its virtual
// key and character, keys typed ahead keep their own characters, and the
// digit row and letters give their virtual keys on other layouts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "platform/key_codes.h"
#include "platform/startup.h"
#include "platform/timers.h"
#include "platform/window_events.h"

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

// A key-down and the character that followed it (0: none).
struct Typed {
  int vk;
  int ch;
  bool operator==(const Typed& other) const { return vk == other.vk && ch == other.ch; }
};

std::string Describe(const std::vector<Typed>& keys) {
  std::string text;
  for (const Typed& key : keys) text += "[" + std::to_string(key.vk) + " " + std::to_string(key.ch) + "]";
  return text;
}

constexpr unsigned kTimer = 9;

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    ASSERT_EQ(plat::Init(nullptr), 1);
    SetMessageHandler(&handler_);
    ASSERT_EQ(CreateMainWindow(0, 0, 400, 300), 1);
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
    SetMessageHandler(nullptr);
    plat::Shutdown();
  }

  // Presses and releases each key code in turn, all at once, so the window
  // finds them queued together.
  void Press(const std::vector<KeyCode>& codes) {
    XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XTestFakeMotionEvent(display_, -1, 50, 50, 0);
    for (KeyCode code : codes) {
      XTestFakeKeyEvent(display_, code, True, 0);
      XTestFakeKeyEvent(display_, code, False, 0);
    }
    XSync(display_, False);
    usleep(200 * 1000);  // every event waits at the window before it looks
  }
  KeyCode Code(KeySym symbol) { return XKeysymToKeycode(display_, symbol); }

  // Presses A until the window has the keyboard, then takes every message
  // until no key has come for half a second: on a loaded machine the press
  // may be repeated before the first arrives, and a late A must not be taken
  // for the first key of the next Collect. Call through ASSERT_NO_FATAL_FAILURE.
  void TakeKeyboard() {
    ASSERT_EQ(Collect(1, [&] { Press({Code(XK_a)}); }).size(), 1u);
    EXPECT_EQ(plat::SetTimer(GetMainWindow(), kTimer, 50), 1);
    plat::Message message;
    uint64_t start = plat::TickCount(), lastKey = start;
    while (plat::TickCount() - lastKey < 500 && plat::TickCount() - start < 10000) {
      if (!plat::GetMessage(&message)) break;
      if (message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR)
        lastKey = plat::TickCount();
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
    }
    plat::KillTimer(GetMainWindow(), kTimer);
  }

  // Takes messages until count key-downs arrived or the time is up; press
  // runs on the first timer ticks (up to five times while nothing came).
  std::vector<Typed> Collect(size_t count, const std::function<void()>& press) {
    std::vector<Typed> keys;
    EXPECT_EQ(plat::SetTimer(GetMainWindow(), kTimer, 300), 1);
    int pressed = 0;
    plat::Message message;
    uint64_t start = plat::TickCount();
    while (plat::TickCount() - start < 8000 && keys.size() < count) {
      if (!plat::GetMessage(&message)) break;
      if (message.message == WM_TIMER && message.wParam == kTimer && keys.empty() && pressed < 5) {
        ++pressed;
        press();
      }
      if (message.message == WM_KEYDOWN) keys.push_back({static_cast<int>(message.wParam), 0});
      if (message.message == WM_CHAR && !keys.empty() && !keys.back().ch)
        keys.back().ch = static_cast<int>(message.wParam);
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
    }
    plat::KillTimer(GetMainWindow(), kTimer);
    // Let the last key's character come in.
    uint64_t settle = plat::TickCount();
    while (plat::TickCount() - settle < 300 && plat::PeekMessage(&message)) {
      if (message.message == WM_CHAR && !keys.empty() && !keys.back().ch)
        keys.back().ch = static_cast<int>(message.wParam);
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
    }
    return keys;
  }

  NullHandler handler_;
  Display* display_ = nullptr;
};

TEST_F(SdlWindowTest, OpensAtTheAskedSizeAndDeliversKeys) {
  int width = 0, height = 0;
  ASSERT_EQ(GetClientSize(&width, &height), 1);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  std::vector<Typed> keys = Collect(1, [&] { Press({Code(XK_a)}); });
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], (Typed{'A', 'a'}));
}

// Home types nothing: the 1 queued behind it keeps its character, and so on.
TEST_F(SdlWindowTest, KeysTypedAheadKeepTheirOwnCharacters) {
  ASSERT_NO_FATAL_FAILURE(TakeKeyboard());
  std::vector<Typed> keys =
      Collect(4, [&] { Press({Code(XK_Home), Code(XK_1), Code(XK_2), Code(XK_Return)}); });
  std::vector<Typed> expected = {{VK_HOME, 0}, {'1', '1'}, {'2', '2'}, {VK_RETURN, VK_RETURN}};
  EXPECT_EQ(keys, expected) << Describe(keys);
}

// Another layout set on the X keyboard, as its owner would, for three keys.
class KeyboardLayout {
 public:
  explicit KeyboardLayout(Display* display) : display_(display) {}
  ~KeyboardLayout() {
    for (const Saved& saved : saved_)
      XChangeKeyboardMapping(display_, saved.code, static_cast<int>(saved.symbols.size()),
                             const_cast<KeySym*>(saved.symbols.data()), 1);
    XSync(display_, False);
  }
  // The key gives plain when pressed, shifted with Shift.
  void Set(KeyCode code, KeySym plain, KeySym shifted) {
    int perCode = 0;
    KeySym* old = XGetKeyboardMapping(display_, code, 1, &perCode);
    if (!old) return;
    saved_.push_back({code, std::vector<KeySym>(old, old + perCode)});
    XFree(old);
    std::vector<KeySym> symbols(static_cast<size_t>(perCode), NoSymbol);
    if (perCode > 0) symbols[0] = plain;
    if (perCode > 1) symbols[1] = shifted;
    XChangeKeyboardMapping(display_, code, perCode, symbols.data(), 1);
    XSync(display_, False);
  }

 private:
  struct Saved {
    KeyCode code;
    std::vector<KeySym> symbols;
  };
  Display* display_;
  std::vector<Saved> saved_;
};

TEST_F(SdlWindowTest, DigitsAndLettersKeepTheirKeysOnOtherLayouts) {
  ASSERT_NO_FATAL_FAILURE(TakeKeyboard());
  KeyCode one = Code(XK_1), q = Code(XK_q), w = Code(XK_w);
  KeyboardLayout layout(display_);
  layout.Set(one, XK_ampersand, XK_1);                  // French: & unshifted
  layout.Set(q, XK_Cyrillic_shorti, XK_Cyrillic_SHORTI);  // Russian: no Latin letter
  layout.Set(w, XK_z, XK_Z);                            // French: Z where US has W
  // The window learns of the new layout before the keys come.
  plat::Message message;
  uint64_t start = plat::TickCount();
  while (plat::TickCount() - start < 500) {
    plat::SetTimer(GetMainWindow(), kTimer, 50);
    if (!plat::GetMessage(&message)) break;
    plat::DispatchMessage(message);
  }
  std::vector<Typed> keys = Collect(3, [&] { Press({one, q, w}); });
  ASSERT_EQ(keys.size(), 3u) << Describe(keys);
  EXPECT_EQ(keys[0], (Typed{'1', '&'})) << Describe(keys);
  EXPECT_EQ(keys[1].vk, 'Q') << Describe(keys);  // its character has no single byte
  EXPECT_EQ(keys[2], (Typed{'Z', 'z'})) << Describe(keys);
}

}  // namespace
