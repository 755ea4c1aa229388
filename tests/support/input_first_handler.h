// A window-message handler that gives every message to a text input first,
// as CGameUI does, so that key scripts reach the console's prompts.
#pragma once

#include <cstdint>

#include "framework/app_shell.h"
#include "framework/text/text_input.h"
#include "platform/window_events.h"

class InputFirstHandler : public CMessageHandler {
 public:
  explicit InputFirstHandler(CTextInput* input) : input_(input) {}
  int HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t, int64_t* result) override {
    *result = 0;
    if (message == WM_PAINT) ValidateWindow();
    return input_->HandleMessage(message, wParam) || message == WM_PAINT;
  }

 private:
  CTextInput* input_;
};
