// A headless run with the main window, one text display (8 x 15 cells) and
// its text input made current, for the text display, input and console
// tests. Each run starts the shell afresh, so a quit in one test does not
// reach the next.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/launch_options.h"
#include "platform/window_events.h"
#include "support/temp_dir.h"

struct TextRunOptions {
  int columns = 80;
  int rows = 25;
  int ringLines = 100;
  const char* transcriptPath = nullptr;
};

// Hands every message to the text input, as the application does.
class TextInputHandler : public CMessageHandler {
 public:
  explicit TextInputHandler(CTextInput* input) : input_(input) {}
  std::function<void(unsigned message, uint64_t wParam)> after;
  int HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t, int64_t* result) override {
    *result = 0;
    if (message == WM_PAINT) ValidateWindow();
    int taken = input_->HandleMessage(message, wParam);
    if (after) after(message, wParam);
    if (message == WM_DESTROY) PostQuit();
    return taken || message == WM_PAINT;
  }

 private:
  CTextInput* input_;
};

using TextBody = std::function<void(CTextDisplay& display, CTextInput& input)>;

namespace text_test {

inline TextBody g_body;
inline TextRunOptions g_options;

inline int Start(const char*) {
  if (!CreateMainWindow(0, 0, 800, 600)) {
    ADD_FAILURE() << "no main window";
    return 0;
  }
  CTextDisplay display;
  display.Attach(GetMainWindow(), 0, 0);
  display.SetSize(g_options.columns, g_options.rows);
  EXPECT_EQ(display.InitBuffer(g_options.ringLines), 1);
  EXPECT_EQ(display.SetDefaultFont(1, nullptr), 1);
  CTextInput input(&display);
  TextInputHandler handler(&input);
  SetMessageHandler(&handler);
  TDSetInput(&input);
  g_body(display, input);
  TDSetInput(nullptr);
  SetMessageHandler(nullptr);
  return 0;  // no outer loop: the body has run
}

inline void End() {}
inline int StartNothing(const char*) { return 0; }

}  // namespace text_test

// keys: the key script played while the body waits for input.
inline void RunText(const char* keys, TextBody body, TextRunOptions options = {}) {
  text_test::g_body = std::move(body);
  text_test::g_options = options;
  LaunchOptions launch;
  launch.headless = 1;
  launch.keyScript = keys;
  launch.transcriptPath = options.transcriptPath;
  RunExeMain(text_test::Start, text_test::End, &launch, "");
  text_test::g_body = nullptr;
  // The shell keeps a quit for the rest of the process; a fresh start clears
  // it so that tests run after this one are not ended by it.
  if (IsQuitPosted()) {
    LaunchOptions quiet;
    quiet.headless = 1;
    quiet.keyScript = "";
    RunExeMain(text_test::StartNothing, text_test::End, &quiet, "");
  }
}

inline std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A ring line without its trailing blanks.
inline std::string RingLine(const CTextDisplay& display, int line) {
  return TrimRight(display.GetRingLineText(line));
}
