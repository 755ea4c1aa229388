// The keyboard side of a text display: it sees every window message first,
// keeps the Shift and Ctrl state, scrolls the display back, and during a wait
// catches the next key or builds a line of text (simple input or the editor).
#pragma once

#include <cstdint>

// The control characters that typed input acts on.
inline constexpr int kCharBackspace = 8, kCharEnter = 13, kCharEscape = 27;

class CTextDisplay;

// Options of the line editor.
struct CInputOpts {
  unsigned char showPreset = 0;  // the buffer's text is shown first and editing starts behind it
  unsigned char insertMode = 0;  // typing inserts; without it typing overwrites
};

// The steps of a line input (CTextInput::CGetStringGetKey): a key came, a
// quit was posted during the wait (key 0), or the parameters were missing.
enum class [[nodiscard]] LineKey { kFailed = 0, kPressed = 1, kQuit = 2 };
// CTextInput::CGetStringProcessKey: the line goes on, Enter ends it, or the
// parameters were missing.
enum class [[nodiscard]] LineEdit { kFailed = 0, kGoOn = 1, kEntered = 2 };

class CTextInput {
 public:
  explicit CTextInput(CTextDisplay* display);

  // 1 = taken, 0 = the application goes on with it.
  int HandleMessage(unsigned message, uint64_t wParam);

  // One key as a virtual-key code; 0 once quit was posted.
  int GetKey();
  // The buffer must hold limit + 1 bytes. Always 1.
  int GetString(char* buffer, int limit, int showPreset);
  int EditString(char* buffer, int limit, const CInputOpts* options);

  void BeginKeyPoll();
  int PollKey(int* key);

  int IsCtrlDown() const { return ctrlDown_; }
  int IsShiftDown() const { return shiftDown_; }
  void SetDisplay(CTextDisplay* display) { display_ = display; }
  CTextDisplay* GetDisplay() const { return display_; }
  int GetMode() const { return mode_; }

  // A line input in steps, for callers that handle some keys themselves.
  int CGetStringInit(char* buffer, int* length, int showPreset);
  [[nodiscard]] LineKey CGetStringGetKey(int* key, int* isCharacter);
  [[nodiscard]] LineEdit CGetStringProcessKey(char* buffer, int* length, int key, int isCharacter);
  int CGetStringEnd(char* buffer, int length);

  void OnKeyDown(int virtualKey);
  void OnChar(int character);

 private:
  int WaitForKey();  // 1 with a key, 0 on quit
  // After a full line: the keys up to its Enter are taken and dropped.
  void DropRestOfLine();
  // Terminates the line at its length; empty once a quit is posted.
  void EndLine(char* buffer, int length) const;
  void ReportCaretFailure();

  CTextDisplay* display_ = nullptr;
  unsigned char ctrlDown_ = 0;
  unsigned char shiftDown_ = 0;
  unsigned char mode_ = 0;  // kInputIdle, kInputKey, kInputLine
  unsigned char awaitingCharacter_ = 0;
  unsigned char keyArrived_ = 0;
  int key_ = 0;
  unsigned char keyIsCharacter_ = 0;
};

inline constexpr unsigned char kInputIdle = 0;
inline constexpr unsigned char kInputKey = 1;
inline constexpr unsigned char kInputLine = 2;

// Word moves of the editor; words are separated by ' ', '/' and '\'.
int NextWordLength(const char* text, int length, int position);
int PrevWordLength(const char* text, int length, int position);
