// The scrolling text console: a rectangle of character cells in the main
// window, backed by a ring of lines larger than the screen (scroll-back),
// with word-wrapping print, a left margin, a block caret, per-cell colour
// swaps, fixed-pitch font choice and a pause after every full page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/window_events.h"

// A font request (the configuration's FONT setting is one).
struct CFontDesc {
  unsigned char stockFontNumber = 0;  // 0 = none
  std::string faceName;               // empty = none
  unsigned char height = 0;           // multiplied by the size factor
  uint16_t weight = 0;                // 0 default, 700 bold
  unsigned char flags = 0;            // kFontFlag* bits
};
inline constexpr unsigned char kFontFlagBlankWidth = 1;    // cell width = width of ' '
inline constexpr unsigned char kFontFlagProportional = 2;  // a proportional face is accepted
void DeleteFontDesc(CFontDesc* description);

// Characters the ring may hold: 8 MB of text (as much again with an
// attribute buffer), which the longest ring a 16-bit line count asks for
// (32767 lines) fills at 256 columns. A longer ring is held to the lines
// that fit.
inline constexpr int kTextRingLimit = 1 << 23;

class CTextDisplay;
// 2 = suspend the auto-pause until the next input wait; other = go on.
using TextPauseCallback = int (*)(CTextDisplay* display);

class CTextDisplay {
 public:
  CTextDisplay();
  ~CTextDisplay();
  CTextDisplay(const CTextDisplay&) = delete;
  CTextDisplay& operator=(const CTextDisplay&) = delete;

  // Set-up and drawing.
  int Attach(plat::WindowId window, int originX, int originY);
  int SetSize(int columns, int rows);
  int InitBuffer(int ringLines);
  int Clear();
  int Redraw();
  int Blank();
  int DrawText(const char* text, int x, int y, int count);
  int DrawLine(const char* lineText, int x, int y);

  // Caret (each does nothing while caret handling is off).
  int EnableCaret(int flag);
  int CreateCaret();
  int DestroyCaret();
  int HideCaret();
  int ShowCaret();
  int UpdateCaretPos();

  // Fonts.
  static void GetFontPreset(CFontDesc* description, int preset);
  int SetFont(CFontDesc* description, int sizeFactor, int* fallbackCount);
  int SetFontFromDesc(const CFontDesc* description, int sizeFactor, int* fallbackCount);
  int SetFontPreset(int preset, int sizeFactor);
  int SetDefaultFont(int sizeFactor, int* fallbackCount);

  // Printing; length / count 0 = the whole text.
  int Print(const char* text, int lineEnd, int length);
  int PrintNoWrap(const char* text, int lineEnd, int length);
  int PrintLines(const char* text);
  int NewLine();
  int PutChar(char character);
  int PrintClipped(const char* text, int lineEnd, int length);
  int PrintAligned(double fraction, const char* text, int lineEnd);
  int PrintAlignedMargin(double fraction, const char* text, int lineEnd);
  int PrintAlignedWrap(double fraction, const char* text, int lineEnd);
  int WriteText(const char* text, int lineEnd, int count);
  int WriteClipped(const char* text, int lineEnd, int count);

  // Cursor, margin and view.
  int SetColumn(int column);
  int SetRow(int row);
  int SetRowFraction(double fraction, int n);
  int SetBufferLine(int ringLine);
  int SetCursor(int ringLine, int column);
  int SetMargin(int column);
  int SetMarginForText(double fraction, const char* text);
  int SetMarginFraction(double fraction);
  int SetOrigin(int x, int y);
  int Resize(int columns, int rows);
  int AutoTextSize(int widthLimit, int heightLimit);
  int GetCharSize(int* width, int* height) const;
  int GetCursor(int16_t* ringLine, int16_t* column) const;
  int GetBufferLine() const { return currentLine_; }
  int GetAlignedColumn(double fraction, const char* text) const;
  int GetMargin() const { return margin_; }
  int Scroll(int lines);
  int ScrollPages(int pages);
  int EndScrollBack();
  int ScrollToOldest();

  // Line-editor support.
  int EraseBack(int n);
  int EraseBackLines(int n, int keepText);
  int BlankBufferChars(int n);
  int StoreBufferChars(const char* text, int n);
  int RedrawFromCursor(int n);
  int SetNoLineClear(int flag);

  // Attributes: 1 swaps text and background colours from that cell on.
  int CreateAttributeBuffer();
  int SetAttribute(unsigned char attribute);
  void ApplyAttribute(unsigned char attribute);
  int StoreAttribute(unsigned char attribute);
  int DrawTextWithAttributes(const char* lineText, const unsigned char* lineAttributes, int x, int y,
                             int count);

  // Auto-pause.
  int SetPauseCallback(TextPauseCallback callback, int linesPerPage);
  int SetAutoPause(int flag);
  int GetAutoPause() const { return autoPauseMode_; }
  int SetPauseLinesFromRows();
  int ResetPauseCount();
  int JustPaused() const;
  int CountPauseLine();
  int CheckAutoPause(int lineEnded);

  // State, read-only.
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  int GetRingLines() const { return ringLines_; }
  int GetLinesUsed() const { return linesUsed_; }
  int GetBottomLine() const { return bottomLine_; }
  int GetScrollOffset() const { return scrollOffset_; }
  int GetCursorRow() const { return cursorRow_; }
  int GetCursorColumn() const { return cursorColumn_; }
  int GetAttributeMode() const { return attributeMode_; }
  int IsCaretEnabled() const { return caretEnabled_; }
  plat::WindowId GetWindow() const { return window_; }
  // The columns of one ring line as held (blank-filled); empty outside the ring.
  std::string GetRingLineText(int ringLine) const;
  // The attribute byte of a ring cell; 0 without a buffer or outside it.
  unsigned char GetAttributeAt(int ringLine, int column) const;
  COLORREF GetTextColour() const;
  COLORREF GetBackgroundColour() const;
  // Tells this display's lines apart in the transcript.
  int GetTranscriptSource() const { return transcriptSource_; }

 private:
  int PrintWrapped(const char* text, int lineEnd, int length, int wordWrap);
  int DrawRingLine(int ringLine, int row);
  // The ring line shown on the top row.
  int TopLine() const;
  // 1 when the page on screen can follow a line end at the bottom row by
  // moving its pixels up one row: the rows are drawn wholly inside the
  // window in cells as high as the lines, and no colour swaps carry from row
  // to row.
  int CanScrollPixels() const;
  // Brings the picture up to the ring after line ends whose scroll was put off.
  int FlushScroll();
  int LineStart(int ringLine) const { return ringLine * columns_; }
  // Every ring line lies inside the block (a later SetSize may widen the lines).
  int RingIntact() const {
    return !ring_.empty() && static_cast<size_t>(ringLines_) * static_cast<size_t>(columns_) <= ring_.size();
  }
  plat::FontId CurrentFont();

  plat::WindowId window_ = 0;
  unsigned char stockFontNumber_ = 0;
  plat::FontId createdFont_ = 0;
  unsigned char caretEnabled_ = 0;
  unsigned char textColour_[3] = {255, 255, 255};
  unsigned char backColour_[3] = {0, 0, 0};
  int16_t originX_ = 0, originY_ = 0;
  int16_t columns_ = 0, rows_ = 0;
  int16_t maxColumns_ = 0, maxRows_ = 0;
  int16_t caretX_ = 0, caretY_ = 0;
  int16_t cursorColumn_ = 0, cursorRow_ = 0;
  int16_t charWidth_ = 0, charHeight_ = 0;
  int16_t margin_ = 0;
  std::vector<char> ring_;  // one block of ring lines x columns
  int32_t ringSize_ = 0;
  int16_t ringLines_ = 0;
  int16_t linesUsed_ = 0;
  int16_t mostLinesUsed_ = 0;
  int16_t currentLine_ = 0;
  int16_t bottomLine_ = 0;
  unsigned char wrapped_ = 0;
  unsigned char keepLineText_ = 0;
  int16_t scrollOffset_ = 0;
  unsigned char attributeMode_ = 0;
  std::vector<unsigned char> attributes_;  // one byte per ring cell; empty = none
  TextPauseCallback pauseCallback_ = nullptr;
  unsigned char autoPauseMode_ = 0;
  unsigned char linesPerPage_ = 0;
  unsigned char linesSincePause_ = 0;
  unsigned char inPause_ = 0;
  int transcriptSource_ = 0;
  // Line ends at the bottom row whose pixels have not been moved yet; a
  // wrapped print moves them once, at its end or before it pauses.
  int16_t pendingScroll_ = 0;
  unsigned char deferScroll_ = 0;
};
