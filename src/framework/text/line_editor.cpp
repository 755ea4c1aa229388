// The line editor: a cursor inside the typed text, insert or overtype, word
// moves, clipboard copy and paste. The text lies on the display as written
// without word wrap, so each character's cell follows from its index; the
// editor keeps the ring and the screen in step with its buffer.
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/app_shell.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/key_codes.h"

namespace {

constexpr int kCharCopy = 3;        // Ctrl+C
constexpr int kCharBackspace = 8;
constexpr int kCharEnter = 13;
constexpr int kCharPaste = 22;      // Ctrl+V
constexpr int kCharEscape = 27;
constexpr int kCharCtrlBack = 127;  // Ctrl+Backspace

class LineEditor {
 public:
  LineEditor(CTextInput& input, char* buffer, int limit) : input_(input), buffer_(buffer), limit_(limit) {}

  int before = 0;  // characters before the cursor
  int after = 0;   // characters after it
  int insert = 0;

  void ShowPreset() {
    before = static_cast<int>(strnlen(buffer_, static_cast<size_t>(limit_)));
    if (before && display()) display()->PrintNoWrap(buffer_, 0, before);
  }

  // 1 when the input ends.
  int Character(int key) {
    switch (key) {
      case kCharCopy:
        if (before > 0) SetClipboardText(buffer_, before);
        return 0;
      case kCharBackspace:
        Backspace();
        return 0;
      case kCharPaste:
        Paste();
        return 0;
      case kCharEscape:
        Erase(after);
        Display([&](CTextDisplay* d) { d->EraseBackLines(before, 0); });
        before = after = 0;
        return 0;
      case kCharCtrlBack:
        CtrlBackspace();
        return 0;
      case kCharEnter:
        return 1;
      default:
        if (key >= 32 && key <= 126) Type(static_cast<char>(key));
        return 0;
    }
  }

  void VirtualKey(int key) {
    switch (key) {
      case VK_END:
        if (after > 0) MoveRight(after);
        break;
      case VK_HOME:
        MoveLeft(before);
        break;
      case VK_LEFT:
        MoveLeft(input_.IsCtrlDown() ? PrevWordLength(buffer_, before + after, before) : 1);
        break;
      case VK_RIGHT:
        if (after > 0) MoveRight(input_.IsCtrlDown() ? NextWordLength(buffer_, before + after, before) : 1);
        break;
      case VK_INSERT:
        if (input_.IsCtrlDown())
          insert = !insert;
        else if (after > 0)
          InsertBlank();
        break;
      case VK_DELETE:
        if (after > 0) Delete();
        break;
      default:
        break;
    }
  }

  // Enter: what follows the cursor is dropped from the screen too.
  void Finish() {
    Erase(after);
    after = 0;
    Display([](CTextDisplay* d) { d->NewLine(); });
  }

 private:
  CTextDisplay* display() const { return input_.GetDisplay(); }

  template <typename F>
  void Display(F action) {
    if (display()) action(display());
  }

  int Total() const { return before + after; }

  // Echoes text at the cursor; the ring lines it moves onto keep what the
  // cursor has not reached yet.
  void Echo(const char* text, int count) {
    if (count <= 0 || !display()) return;
    display()->SetNoLineClear(after > 0);
    display()->PrintNoWrap(text, 0, count);
    display()->SetNoLineClear(0);
  }

  // Puts the characters from the cursor on (and n blanks after them) back
  // into the ring and onto the screen.
  void Restore(int blanks) {
    if (!display()) return;
    std::string shown(buffer_ + before, static_cast<size_t>(after));
    shown.append(static_cast<size_t>(blanks), ' ');
    display()->StoreBufferChars(shown.data(), static_cast<int>(shown.size()));
    display()->RedrawFromCursor(static_cast<int>(shown.size()));
  }

  void Erase(int count) {
    if (count <= 0 || !display()) return;
    display()->BlankBufferChars(count);
    display()->RedrawFromCursor(count);
  }

  void MoveLeft(int n) {
    if (n > before) n = before;
    if (n <= 0) return;
    Display([&](CTextDisplay* d) { d->EraseBackLines(n, 1); });
    before -= n;
    after += n;
  }

  void MoveRight(int n) {
    if (n > after) n = after;
    if (n <= 0) return;
    Echo(buffer_ + before, n);
    before += n;
    after -= n;
  }

  void Type(char c) {
    if (before >= limit_) return;  // full: what is typed past the limit is dropped
    if (insert && after > 0) {
      if (Total() >= limit_) return;  // full: nothing may move past the limit
      std::memmove(buffer_ + before + 1, buffer_ + before, static_cast<size_t>(after));
      buffer_[before] = c;
      Echo(&c, 1);
      ++before;
      Restore(0);
      return;
    }
    buffer_[before] = c;
    Echo(&c, 1);
    ++before;
    if (after > 0) --after;
  }

  void Backspace() {
    if (before <= 0) return;
    if (after == 0) {
      Display([](CTextDisplay* d) { d->EraseBackLines(1, 0); });
      --before;
      return;
    }
    std::memmove(buffer_ + before - 1, buffer_ + before, static_cast<size_t>(after));
    Display([](CTextDisplay* d) { d->EraseBackLines(1, 1); });
    --before;
    Restore(1);
  }

  void CtrlBackspace() {
    if (before <= 0) return;
    Display([](CTextDisplay* d) { d->EraseBackLines(1, 0); });
    --before;
    if (after > 0) {
      buffer_[before] = ' ';
      ++after;
    }
  }

  void InsertBlank() {
    if (Total() >= limit_) return;
    std::memmove(buffer_ + before + 1, buffer_ + before, static_cast<size_t>(after));
    buffer_[before] = ' ';
    ++after;
    Restore(0);
  }

  void Delete() {
    std::memmove(buffer_ + before, buffer_ + before + 1, static_cast<size_t>(after - 1));
    --after;
    Restore(1);
  }

  // Pasting overwrites from the cursor; only printable characters, and only
  // as many as the limit leaves room for.
  void Paste() {
    char* text = nullptr;
    int length = 0;
    if (!GetClipboardText(&text, &length) || !text) return;
    std::string pasted;
    for (int i = 0; i < length && text[i]; ++i)
      if (text[i] >= 32 && text[i] <= 126) pasted += text[i];
    std::free(text);
    if (static_cast<int>(pasted.size()) > limit_ - before) pasted.resize(static_cast<size_t>(limit_ - before));
    int count = static_cast<int>(pasted.size());
    if (count <= 0) return;
    std::memcpy(buffer_ + before, pasted.data(), static_cast<size_t>(count));
    Echo(pasted.data(), count);
    before += count;
    after = after > count ? after - count : 0;
  }

  CTextInput& input_;
  char* buffer_;
  int limit_;
};

}  // namespace

int CTextInput::EditString(char* buffer, int limit, const CInputOpts* options) {
  if (!buffer) return 0;
  if (display_) display_->ResetPauseCount();
  mode_ = kInputLine;
  LineEditor editor(*this, buffer, limit);
  if (options && options->showPreset) editor.ShowPreset();
  editor.insert = options && options->insertMode;
  bool ended = false;
  while (editor.before < limit) {
    if (!WaitForKey()) {
      ended = true;
      break;
    }
    if (!keyIsCharacter_) {
      editor.VirtualKey(key_);
    } else if (editor.Character(key_)) {
      editor.Finish();
      ended = true;
      break;
    }
  }
  EndLine(buffer, editor.before);
  if (!ended) DropRestOfLine();
  mode_ = kInputIdle;
  return 1;
}
