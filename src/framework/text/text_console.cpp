// The text console: the current display and input, formatted printing through
// the shared print buffer, line and number input through the shared input
// buffer, and the yes/no and pause prompts.
#include "framework/text/text_console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/app_shell.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "framework/utilities/checked_numbers.h"

namespace {

CTextDisplay* g_current = nullptr;
CTextInput* g_input = nullptr;
int g_inputMode = 0;
char g_printBuffer[512];
// One byte more than the longest line, for its terminating zero.
char g_inputBuffer[kConsoleLineLimit + 1];

constexpr const char* kPausePrompt = "[Press any key to continue]";
// Must match the prompt's length, since this many characters are erased once a key is pressed.
constexpr int kPausePromptLength = 27;

// Bounded: longer output is cut at the buffer's end.
const char* FormatPrint(const char* format, va_list args) {
  // A null format gives an empty text, so TDPrintLine(nullptr) prints a bare line end.
  if (!format) {
    g_printBuffer[0] = 0;
  } else {
    vsnprintf(g_printBuffer, sizeof g_printBuffer, format, args);
  }
  return g_printBuffer;
}

// Before any display exists the text still goes somewhere visible.
int PrintOnCurrent(const char* text, int lineEnd) {
  if (!g_current) {
    std::fputs(text, stdout);
    if (lineEnd) std::fputc('\n', stdout);
    return 1;
  }
  return g_current->Print(text, lineEnd, 0);
}

// Both 0 and 600 become 512, which leaves room in the 513-byte input buffer for the terminating
// zero.
int ClampLimit(int limit) { return limit < 1 || limit > kConsoleLineLimit ? kConsoleLineLimit : limit; }

// The preset goes into the input buffer, cut to what it holds.
void CopyPreset(const char* preset) {
  g_inputBuffer[0] = 0;
  if (preset) std::snprintf(g_inputBuffer, sizeof g_inputBuffer, "%s", preset);
}

// A line read as a number the way atoi does, without its overflow.
int ReadNumber(long long* value) {
  // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives 0,
  // both with result 1. Only an empty line gives 0 and leaves the value alone.
  char* line = TDInputString(kConsoleLineLimit);
  if (!line[0]) return 0;
  *value = std::strtoll(line, nullptr, 10);
  return 1;
}

int ShowPausePrompt(CTextDisplay* display) {
  if (!display) return 1;
  int caretWasOn = display->IsCaretEnabled();
  // The caret is hidden before it is disabled, because HideCaret does nothing on a display whose
  // caret is off.
  display->HideCaret();
  display->EnableCaret(0);
  display->Print(kPausePrompt, 0, 0);
  int key = TDGetKey();
  display->EraseBack(kPausePromptLength);
  // The earlier setting comes back before ShowCaret, which would otherwise skip its work. A caret
  // that was off before stays off.
  display->EnableCaret(caretWasOn);
  display->ShowCaret();
  return key == 'Q' ? 2 : 1;
}

}  // namespace

// ---- Current display and input ------------------------------------------------

int TDSetInput(CTextInput* input) {
  g_input = input;
  // The display follows the input object, so passing null clears both, and printing then goes to
  // stdout.
  g_current = input ? input->GetDisplay() : nullptr;
  return 1;
}

int TDSetCurrent(CTextDisplay* display) {
  g_current = display;
  // Keeps the input object on the display that is printed to, so typed characters are echoed
  // there.
  if (g_input) g_input->SetDisplay(display);
  return 1;
}

// Takes the caret and the picture of the old display off the screen before the new one becomes
// current. The new display gets its caret but is not redrawn here.
int TDSwitch(CTextDisplay* display) {
  if (!display) return 0;
  if (display == g_current) return 1;
  if (g_current) {
    g_current->DestroyCaret();
    g_current->Blank();
  }
  TDSetCurrent(display);
  display->CreateCaret();
  return 1;
}

CTextDisplay* TDGetCurrent() { return g_current; }
CTextInput* TDGetInput() { return g_input; }

// ---- Printing ----------------------------------------------------------------------

int TDPrintLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatPrint(format, args);
  va_end(args);
  return PrintOnCurrent(text, 1);
}

// Unlike TDPrintLine, a null format prints nothing at all and still counts as success.
int TDPrint(const char* format, ...) {
  if (!format) return 1;
  va_list args;
  va_start(args, format);
  const char* text = FormatPrint(format, args);
  va_end(args);
  return PrintOnCurrent(text, 0);
}

int TDPrintLineClipped(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatPrint(format, args);
  va_end(args);
  // Clipping needs a display's width, so without a display the line goes out whole.
  if (!g_current) return PrintOnCurrent(text, 1);
  return g_current->PrintClipped(text, 1, 0);
}

// The text is never read as a format and does not pass through the print buffer, so percent signs
// are harmless and the 512-byte cut does not apply.
int TDPrintLineRaw(const char* text) { return PrintOnCurrent(text ? text : "", 1); }

int TDPrintLines(const char* text) {
  if (!text) return 1;
  if (!g_current) return PrintOnCurrent(text, 0);
  return g_current->PrintLines(text);
}

int TDNewLine() { return g_current ? g_current->NewLine() : PrintOnCurrent("", 1); }

int TDPutChar(int character) {
  char c = static_cast<char>(character);
  if (!g_current) return std::fputc(c, stdout) != EOF;
  return g_current->PutChar(c);
}

// ---- Keys and lines ---------------------------------------------------------------------

int TDGetKey() { return g_input ? g_input->GetKey() : 0; }

int TDGetKeyEcho() {
  int key = TDGetKey();
  // Only printable ASCII is echoed. The caller gets the key back either way.
  if (key >= 32 && key <= 126) TDPutChar(key);
  return key;
}

char* TDInputString(int limit) {
  // Emptied first, so without an input object the caller gets an empty line and not the previous
  // answer.
  g_inputBuffer[0] = 0;
  if (g_input) g_input->GetString(g_inputBuffer, ClampLimit(limit), 0);
  return g_inputBuffer;
}

char* TDEditString(int limit) {
  g_inputBuffer[0] = 0;
  CInputOpts options;
  // Mode 3 starts the editor inserting; any other mode starts it overtyping.
  options.insertMode = g_inputMode == 3;
  if (g_input) g_input->EditString(g_inputBuffer, ClampLimit(limit), &options);
  return g_inputBuffer;
}

char* TDInputStringMode(int limit, int callerMode) {
  // Mode 1 takes the simple reader; any other mode takes the editor.
  return TDGetInputMode(callerMode) == 1 ? TDInputString(limit) : TDEditString(limit);
}

int TDInputDefault(char** text, const char* preset) {
  CopyPreset(preset);
  // With no input object the preset stays in the buffer and becomes the answer.
  if (g_input) g_input->GetString(g_inputBuffer, kConsoleLineLimit, preset != nullptr);
  if (text) *text = g_inputBuffer;
  return g_inputBuffer[0] ? 1 : 0;
}

int TDEditDefault(char** text, const char* preset) {
  CopyPreset(preset);
  CInputOpts options;
  options.showPreset = preset != nullptr;
  options.insertMode = g_inputMode == 3;
  if (g_input) g_input->EditString(g_inputBuffer, kConsoleLineLimit, &options);
  if (text) *text = g_inputBuffer;
  return g_inputBuffer[0] ? 1 : 0;
}

int TDInputDefaultMode(char** text, const char* preset, int callerMode) {
  return TDGetInputMode(callerMode) == 1 ? TDInputDefault(text, preset) : TDEditDefault(text, preset);
}

int TDInputWide(int64_t* value) {
  long long number = 0;
  // An empty line leaves *value untouched, so a caller can set its default beforehand.
  if (!ReadNumber(&number)) return 0;
  if (value) *value = number;
  return 1;
}

namespace {

// A typed number that its field cannot hold is no answer the caller can
// take: it stores 0, which every prompt refuses or reads as "none", as it
// does a word or a byte past its field.
template <typename T>
int InputField(T* value) {
  int64_t number = 0;
  if (!TDInputWide(&number)) return 0;
  // A number fits when clamping leaves it unchanged. For a byte, 300 clamps to 255 and -1 to 0, so
  // both differ and store 0, while 200 is stored as it is.
  if (value) *value = ClampTo<T>(number) == number ? static_cast<T>(number) : T{0};
  return 1;
}

}  // namespace

int TDInputInt(int* value) { return InputField(value); }
int TDInputShort(int16_t* value) { return InputField(value); }
int TDInputWord(uint16_t* value) { return InputField(value); }
int TDInputByte(uint8_t* value) { return InputField(value); }

char* TDGetInputBuffer() { return g_inputBuffer; }

void TDSetInputMode(int mode) { g_inputMode = mode; }

int TDGetInputMode(int callerMode) {
  // A mode set for the whole console wins over the caller's. With both at 0 the answer is 1, the
  // simple reader.
  if (g_inputMode) return g_inputMode;
  return callerMode ? callerMode : 1;
}

void TDSetAutoPause(int flag) {
  if (g_current) g_current->SetAutoPause(flag);
}

int TDGetAutoPause() { return g_current ? g_current->GetAutoPause() : 0; }

// ---- Prompts ------------------------------------------------------------------------------

int AskYesNo() {
  // Any key other than a capital Y counts as no, including the 0 that TDGetKey gives without an
  // input object.
  if (TDGetKey() == 'Y') {
    TDPrintLineRaw("YES");
    return 1;
  }
  TDPrintLineRaw("NO");
  return 0;
}

int ConfirmQuit() {
  TDPrint("Are you sure you want to quit? ");
  return AskYesNo();
}

int AskYesNoStrict() {
  for (;;) {
    int key = TDGetKey();
    // Checked before the key is judged, so a program that is closing leaves the loop with "no" and
    // prints nothing.
    if (IsQuitPosted()) return 0;
    if (key == 'Y') {
      TDPrintLineRaw("YES");
      return 1;
    }
    if (key == 'N') {
      TDPrintLineRaw("NO");
      return 0;
    }
    // Without an input object TDGetKey returns 0 at once every time, and the loop would never end.
    if (!g_input) return 0;
  }
}

int PressAnyKey() {
  if (!g_current) return 1;
  // The display reports that it has just paused, so a second prompt straight after it is skipped
  // and the answer is 1.
  if (g_current->JustPaused()) return 1;
  return ShowPausePrompt(g_current);
}

int TextDisplayPause(CTextDisplay* display) { return ShowPausePrompt(display); }
