// The tools' menus print with the main display's auto-pause switched off,
// and switch it back on when they leave if it was on.
#pragma once

#include "framework/text/text_console.h"

class CAutoPauseOff {
 public:
  CAutoPauseOff() : wasOn_(TDGetAutoPause()) { TDSetAutoPause(0); }
  ~CAutoPauseOff() {
    if (wasOn_) TDSetAutoPause(wasOn_);
  }
  CAutoPauseOff(const CAutoPauseOff&) = delete;
  CAutoPauseOff& operator=(const CAutoPauseOff&) = delete;

 private:
  int wasOn_;
};
