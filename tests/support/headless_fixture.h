// A headless platform with the main window open, for tests that need the
// message queue, the framebuffer or the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "platform/startup.h"
#include "platform/window_events.h"

// The headless platform with an hour of virtual quiet: a played-out script
// would close the window. 1 / 0 as plat::Init.
inline int InitQuietHeadless() {
  LaunchOptions options;
  options.headless = 1;
  options.keyScript = "wait 3600000\n";
  return plat::Init(&options);
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitQuietHeadless(), 1);
    ResetShellState();
    ASSERT_EQ(CreateMainWindow(0, 0, 320, 200), 1);
  }
  void TearDown() override {
    plat::Shutdown();
    ResetShellState();
  }
};

// Records every message the window procedure hands to the handler.
class RecordingHandler : public CMessageHandler {
 public:
  struct Seen {
    unsigned message;
    uint64_t wParam;
  };
  std::vector<Seen> seen;
  int take = 1;
  int HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t, int64_t* result) override {
    seen.push_back({message, wParam});
    *result = 0;
    if (message == WM_DESTROY) PostQuit();
    if (message == WM_PAINT) ValidateWindow();
    return take;
  }
  int Count(unsigned message) const {
    int count = 0;
    for (const Seen& s : seen) count += s.message == message;
    return count;
  }
};
