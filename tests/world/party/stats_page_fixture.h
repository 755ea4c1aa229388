// The demo's new game with a console and a full-screen page as the UI gives
// them, and the keys of the fixture's script handed to the text input. The
// page's first line is noted whenever a key arrives, so a test sees which
// page each key was read on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/window_events.h"
#include "world/game/demo_view_fixture.h"

class StatsPageTest : public DemoViewTest {
 protected:
  class PageHandler : public CMessageHandler {
   public:
    PageHandler(CTextInput* input, CTextDisplay* page) : input_(input), page_(page) {}
    std::vector<std::string> pagesAtKeys;
    int HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t, int64_t* result) override {
      *result = 0;
      if (message == WM_PAINT) ValidateWindow();
      if (message == WM_KEYDOWN) pagesAtKeys.push_back(Trimmed(page_->GetRingLineText(0)));
      if (message == WM_DESTROY) PostQuit();
      return input_->HandleMessage(message, wParam) || message == WM_PAINT;
    }

   private:
    CTextInput* input_;
    CTextDisplay* page_;
  };

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DemoViewTest::SetUp());
    AttachText(&console, 0, 600, 80, 6);
    AttachText(&page, 0, 0, 80, 40);
    ASSERT_EQ(page.CreateAttributeBuffer(), 1);
    TDSetCurrent(&console);
    TDSetInput(&input);
    SetMessageHandler(&handler);
    game->SetTextDisplays(&console, &page, nullptr, nullptr);
  }
  void TearDown() override {
    SetMessageHandler(nullptr);
    TDSetInput(nullptr);
    TDSetCurrent(nullptr);
    DemoViewTest::TearDown();
  }
  static void AttachText(CTextDisplay* display, int x, int y, int columns, int rows) {
    display->Attach(GetMainWindow(), x, y);
    display->SetSize(columns, rows);
    ASSERT_EQ(display->InitBuffer(400), 1);
    ASSERT_EQ(display->SetDefaultFont(1, nullptr), 1);
  }
  static std::string Trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }
  // The display's lines from the first, blanks cut off the right, up to the
  // last line that holds anything.
  static std::string Text(const CTextDisplay& display) {
    std::string text, pending;
    for (int line = 0; line < display.GetRingLines(); ++line) {
      pending += Trimmed(display.GetRingLineText(line)) + "\n";
      if (pending.find_first_not_of('\n') != std::string::npos) {
        text += pending;
        pending.clear();
      }
    }
    return text;
  }

  CTextDisplay console;
  CTextDisplay page;
  CTextInput input{&console};
  PageHandler handler{&input, &page};
};
