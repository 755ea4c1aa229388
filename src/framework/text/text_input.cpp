// Text input: the message filter, the one-key wait, simple line input, key
// polling and the step-wise line input. The line editor is in line_editor.cpp.
#include "framework/text/text_input.h"

#include <cstring>

#include "framework/app_shell.h"
#include "framework/text/text_display.h"
#include "platform/key_codes.h"
#include "platform/window_events.h"

namespace {

constexpr int kIgnoredKey = 255;

// Keys that reach a line input as virtual-key codes: the page, cursor and
// editing keys, and F1 to F12. Every other key comes as its character.
int IsLineInputKey(int key) { return (key >= VK_PRIOR && key <= VK_DELETE) || (key >= VK_F1 && key <= VK_F12); }

// Printable ASCII; control characters such as Enter and Escape fall outside and so are not stored
// in a line.
int IsPrintable(int key) { return key >= 32 && key <= 126; }

int IsSeparator(char c) { return c == ' ' || c == '/' || c == '\\'; }

}  // namespace

// The display is borrowed, not owned, and may be null: keys are still collected then, without any
// echo.
CTextInput::CTextInput(CTextDisplay* display) : display_(display) {}

void CTextInput::ReportCaretFailure() {
  if (!display_) return;
  display_->Print("UI ERROR:", 1, 0);
  display_->Print(g_lastErrorText, 1, 0);
}

int CTextInput::HandleMessage(unsigned message, uint64_t wParam) {
  int code = static_cast<int>(wParam);
  switch (message) {
    case WM_SETFOCUS:
      if (display_ && !display_->CreateCaret()) ReportCaretFailure();
      return 1;
    case WM_KILLFOCUS:
      if (display_ && !display_->DestroyCaret()) ReportCaretFailure();
      return 1;
    case WM_PAINT:
      if (display_) display_->Redraw();
      // Returns 0 although the text was redrawn, so that the application goes on with its own
      // painting.
      return 0;
    case WM_KEYUP:
      if (code == VK_SHIFT) shiftDown_ = 0;
      if (code == VK_CONTROL) ctrlDown_ = 0;
      return 1;
    case WM_CHAR:
      // A character counts only after a key press in line mode has asked for it. The character of
      // a key already reported by its virtual-key code is thus not taken as a second key.
      if (awaitingCharacter_) OnChar(code);
      return 1;
    case WM_KEYDOWN:
      break;
    default:
      return 0;
  }
  if (code == VK_SHIFT) {
    shiftDown_ = 1;
    return 1;
  }
  if (code == VK_CONTROL) {
    ctrlDown_ = 1;
    return 1;
  }
  // Tested before the mode, so paging works during a wait too and does not end it.
  if (code == VK_PRIOR || code == VK_NEXT) {
    if (display_) display_->ScrollPages(code == VK_PRIOR ? -1 : 1);
    return 1;
  }
  // Without Ctrl the arrows fall through to the mode checks below, where a line input receives
  // them as editing keys.
  if ((code == VK_UP || code == VK_DOWN) && ctrlDown_) {
    if (display_) display_->Scroll(code == VK_UP ? -1 : 1);
    return 1;
  }
  if (code == kIgnoredKey) return 1;
  // In key mode any key that gets this far is reported by its virtual-key code; in line mode just
  // the editing and function keys are.
  if (mode_ == kInputKey || (mode_ == kInputLine && IsLineInputKey(code))) {
    OnKeyDown(code);
    awaitingCharacter_ = 0;
    return 1;
  }
  if (mode_ == kInputLine) {
    // The key itself is not reported yet. The WM_CHAR that follows brings the character with Shift
    // and layout applied: the A key is code 65 here but may arrive as 97.
    awaitingCharacter_ = 1;
    return 1;
  }
  awaitingCharacter_ = 0;
  return 0;
}

void CTextInput::OnKeyDown(int virtualKey) {
  key_ = virtualKey;
  // The flag tells equal numbers apart: VK_DELETE is 46, which is also the character '.'.
  keyIsCharacter_ = 0;
  keyArrived_ = 1;
}

void CTextInput::OnChar(int character) {
  key_ = character;
  keyIsCharacter_ = 1;
  keyArrived_ = 1;
}

int CTextInput::WaitForKey() {
  // Drops a key that came before the wait, so one old press cannot answer a new prompt.
  keyArrived_ = 0;
  for (;;) {
    PumpMessage();
    // Quit is tested before the key, so a key that arrives together with it is not reported.
    if (IsQuitPosted()) return 0;
    if (keyArrived_) return 1;
  }
}

int CTextInput::GetKey() {
  if (display_) display_->ResetPauseCount();
  // The mode must be set before waiting, because HandleMessage does not report keys while idle.
  mode_ = kInputKey;
  if (!WaitForKey()) {
    key_ = 0;
    mode_ = kInputIdle;
    return 0;
  }
  mode_ = kInputIdle;
  return key_;
}

int CTextInput::GetString(char* buffer, int limit, int showPreset) {
  if (!buffer) return 0;
  if (display_) display_->ResetPauseCount();
  mode_ = kInputLine;
  int length = 0;
  if (showPreset) {
    // The count stops at the limit: with limit 5 a preset of 8 characters gives length 5, and the
    // loop below does not run.
    length = static_cast<int>(strnlen(buffer, static_cast<size_t>(limit > 0 ? limit : 0)));
    if (display_ && length) display_->Print(buffer, 0, length);
  }
  while (length < limit) {
    if (!WaitForKey()) break;
    // The control characters 8, 13 and 27 can be compared without looking at keyIsCharacter_,
    // since the virtual-key codes let through in line mode lie elsewhere.
    if (key_ == kCharBackspace) {
      if (length > 0) {
        if (display_) display_->EraseBack(1);
        --length;
      }
    } else if (key_ == kCharEscape) {
      // Escape clears the line but does not end the input.
      if (display_) display_->EraseBack(length);
      length = 0;
    } else if (keyIsCharacter_ && IsPrintable(key_)) {
      buffer[length++] = static_cast<char>(key_);
      if (display_) display_->PutChar(static_cast<char>(key_));
    } else if (key_ == kCharEnter) {
      if (display_) display_->NewLine();
      break;
    }
  }
  EndLine(buffer, length);
  // Runs while the mode is still kInputLine, as otherwise the awaited Enter would not arrive as a
  // character. A line ended by Enter is shorter than the limit and skips this.
  if (length >= limit) DropRestOfLine();
  mode_ = kInputIdle;
  return 1;
}

void CTextInput::EndLine(char* buffer, int length) const {
  // A line the window's close cut short is no answer: every prompt takes the
  // empty line as its cancel, so nothing half-typed is acted on at shutdown.
  buffer[length > 0 && !IsQuitPosted() ? length : 0] = 0;
}

void CTextInput::DropRestOfLine() {
  // The line is full: what is typed up to its Enter does not fit and is
  // dropped, so that it cannot run as the input of whatever reads next.
  while (WaitForKey()) {
    if (key_ != kCharEnter) continue;
    if (display_) display_->NewLine();
    return;
  }
}

// Starts a poll without blocking; the caller has to keep messages flowing until PollKey gives 1.
void CTextInput::BeginKeyPoll() {
  mode_ = kInputKey;
  keyArrived_ = 0;
}

int CTextInput::PollKey(int* key) {
  if (!keyArrived_) return 0;
  if (key) *key = key_;
  // Back to idle, so later keys go to the application. Another key needs a new BeginKeyPoll.
  mode_ = kInputIdle;
  return 1;
}

// ---- Step-wise line input -------------------------------------------------

int CTextInput::CGetStringInit(char* buffer, int* length, int showPreset) {
  // The steps run in order: this call enters line mode, GetKey and ProcessKey alternate, and
  // CGetStringEnd terminates the text and leaves the mode.
  if (!buffer || !length) {
    if (display_) display_->Print("ERROR (CGetStringInit): Missing parameter(s)", 1, 0);
    return 0;
  }
  *length = 0;
  if (showPreset) {
    *length = static_cast<int>(std::strlen(buffer));
    if (display_ && *length) display_->Print(buffer, 0, *length);
  }
  if (display_) display_->ResetPauseCount();
  mode_ = kInputLine;
  return 1;
}

LineKey CTextInput::CGetStringGetKey(int* key, int* isCharacter) {
  if (!key || !isCharacter) {
    if (display_) display_->Print("ERROR (CGetStringGetKey): Missing parameter(s)", 1, 0);
    return LineKey::kFailed;
  }
  if (!WaitForKey()) {
    *key = 0;
    *isCharacter = 0;
    return LineKey::kQuit;
  }
  *key = key_;
  *isCharacter = keyIsCharacter_;
  return LineKey::kPressed;
}

// Applies one key to the line and its echo. Keys it does not handle, such as arrows, change
// nothing and give kGoOn, so the caller can act on them itself.
LineEdit CTextInput::CGetStringProcessKey(char* buffer, int* length, int key, int isCharacter) {
  if (!buffer || !length) {
    if (display_) display_->Print("ERROR (CGetStringProcessKey): Missing parameter(s)", 1, 0);
    return LineEdit::kFailed;
  }
  if (key == kCharBackspace) {
    if (*length > 0) {
      if (display_) display_->EraseBack(1);
      --*length;
    }
  } else if (key == kCharEscape) {
    if (display_) display_->EraseBack(*length);
    *length = 0;
  } else if (key == kCharEnter) {
    // Enter prints no new line here, unlike in GetString.
    return LineEdit::kEntered;
  } else if (isCharacter && IsPrintable(key)) {
    // The buffer's size is not known here: the caller keeps room for this character and for the
    // closing zero.
    buffer[(*length)++] = static_cast<char>(key);
    if (display_) display_->PutChar(static_cast<char>(key));
  }
  return LineEdit::kGoOn;
}

int CTextInput::CGetStringEnd(char* buffer, int length) {
  if (!buffer) {
    if (display_) display_->Print("ERROR (CGetStringEnd): Missing parameter(s)", 1, 0);
    return 0;
  }
  EndLine(buffer, length);
  mode_ = kInputIdle;
  return 1;
}

// ---- Word moves ---------------------------------------------------------------

int NextWordLength(const char* text, int length, int position) {
  // Skips the rest of the word, then the separators behind it: in "cd foo/bar" from position 0 the
  // result is 3, the start of "foo".
  if (!text || length < 2 || position < 0 || position >= length) return 0;
  int i = position;
  while (i < length && !IsSeparator(text[i])) ++i;
  while (i < length && IsSeparator(text[i])) ++i;
  return i - position;
}

int PrevWordLength(const char* text, int length, int position) {
  // Unlike NextWordLength this accepts position == length, the cursor behind the text. In "cd
  // foo/bar", position 10 gives 3 and position 7 gives 4, back over the '/' to "foo".
  if (!text || length < 2 || position < 0 || position > length) return 0;
  int i = position;
  while (i > 0 && IsSeparator(text[i - 1])) --i;
  while (i > 0 && !IsSeparator(text[i - 1])) --i;
  return position - i;
}
