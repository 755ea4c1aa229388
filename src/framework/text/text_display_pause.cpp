// Text display: the pause after every full page of output.
#include <algorithm>

#include "framework/text/text_display.h"

// ---- Auto-pause --------------------------------------------------------------------------

int CTextDisplay::SetPauseCallback(TextPauseCallback callback, int linesPerPage) {
  pauseCallback_ = callback;
  linesPerPage_ = static_cast<unsigned char>(std::clamp(linesPerPage, 0, 255));
  return 1;
}

int CTextDisplay::SetAutoPause(int flag) {
  autoPauseMode_ = flag ? 1 : 0;
  return 1;
}

int CTextDisplay::SetPauseLinesFromRows() {
  linesPerPage_ = static_cast<unsigned char>(rows_ > 1 ? std::min(rows_ - 1, 255) : 1);
  return 1;
}

int CTextDisplay::ResetPauseCount() {
  linesSincePause_ = 0;
  if (autoPauseMode_ == 2) autoPauseMode_ = 1;
  return 1;
}

int CTextDisplay::JustPaused() const { return autoPauseMode_ == 1 && linesSincePause_ == 0 ? 1 : 0; }

int CTextDisplay::CountPauseLine() {
  ++linesSincePause_;
  return 1;
}

int CTextDisplay::CheckAutoPause(int lineEnded) {
  if (autoPauseMode_ != 1 || !lineEnded || inPause_) return 1;
  if (++linesSincePause_ < linesPerPage_) return 1;
  FlushScroll();  // the player sees the page the pause waits on
  // What the pause prints itself (a wrapped prompt, the complaint) must not
  // pause again.
  inPause_ = 1;
  if (pauseCallback_) {
    if (pauseCallback_(this) == 2) autoPauseMode_ = 2;
    linesSincePause_ = 0;
  } else {
    linesSincePause_ = 0;
    Print("ERROR (CheckAutoPause): TextDisplayPause undefined", 1, 0);
  }
  inPause_ = 0;
  return 1;
}
