// The text console: printing and reading through the current text display and
// its input object. Every part of the program prints and prompts through these.
// Texts from outside the program go through TDPrintLineRaw or "%s", never as
// a format.
#pragma once

#include <cstdint>

class CTextDisplay;
class CTextInput;

inline constexpr int kConsoleLineLimit = 512;

int TDSetInput(CTextInput* input);
int TDSetCurrent(CTextDisplay* display);
int TDSwitch(CTextDisplay* display);
CTextDisplay* TDGetCurrent();
CTextInput* TDGetInput();

// Formatted into the shared 512-byte print buffer; longer output is cut.
int TDPrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
int TDPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
int TDPrintLineClipped(const char* format, ...) __attribute__((format(printf, 1, 2)));
int TDPrintLineRaw(const char* text);
int TDPrintLines(const char* text);
int TDNewLine();
int TDPutChar(int character);

int TDGetKey();
int TDGetKeyEcho();

// Lines land in the shared input buffer, valid until the next line input.
// A limit outside 1 to 512 means 512.
char* TDInputString(int limit);
char* TDEditString(int limit);
char* TDInputStringMode(int limit, int callerMode);
// 0 for an empty line, else 1; *text is the input buffer.
int TDInputDefault(char** text, const char* preset);
int TDEditDefault(char** text, const char* preset);
int TDInputDefaultMode(char** text, const char* preset, int callerMode);
// 0 for an empty line (nothing stored), else 1.
// A typed number: 1 with it stored, 0 for an empty line (nothing stored).
// Outside its field's range a number stores 0.
int TDInputInt(int* value);
int TDInputShort(int16_t* value);
int TDInputWord(uint16_t* value);
int TDInputByte(uint8_t* value);
// The number read whole (held at the 64-bit edges), for a prompt whose
// field takes it by its own rule.
int TDInputWide(int64_t* value);
char* TDGetInputBuffer();

// 0 the caller decides, 1 simple input, 2 editor overtyping, 3 editor inserting.
void TDSetInputMode(int mode);
int TDGetInputMode(int callerMode);
void TDSetAutoPause(int flag);
int TDGetAutoPause();

int AskYesNo();
int ConfirmQuit();
int AskYesNoStrict();
int PressAnyKey();  // 2 for Q, else 1
int TextDisplayPause(CTextDisplay* display);
