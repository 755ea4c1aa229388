// Text display: the cursor, the margin, and the view onto the ring (scroll-back).
#include <algorithm>
#include <cstring>

#include "framework/text/text_display.h"

// ---- Cursor, margin and view ------------------------------------------------------

int CTextDisplay::SetColumn(int column) {
  // A column outside 0 to columns_ - 1 is refused before anything is written, so cursor and caret
  // keep their old, matching position.
  if (column < 0 || column >= columns_) return 0;
  cursorColumn_ = static_cast<int16_t>(column);
  caretX_ = static_cast<int16_t>(originX_ + column * charWidth_);
  UpdateCaretPos();
  return 1;
}

// The row doubles as the ring line here, so the cursor goes to the ring's first lines, and
// linesUsed_ shrinks or grows to end at that row.
int CTextDisplay::SetRow(int row) {
  if (row < 0 || row >= rows_ || row >= ringLines_) return 0;
  cursorRow_ = static_cast<int16_t>(row);
  currentLine_ = static_cast<int16_t>(row);
  linesUsed_ = static_cast<int16_t>(row + 1);
  caretY_ = static_cast<int16_t>(originY_ + row * charHeight_);
  UpdateCaretPos();
  return 1;
}

// Leaves n rows out of the reckoning: with 25 rows, n = 5 and fraction 0.5 the row is 10. SetRow
// refuses a result off the screen.
int CTextDisplay::SetRowFraction(double fraction, int n) { return SetRow(static_cast<int>((rows_ - n) * fraction)); }

int CTextDisplay::SetBufferLine(int ringLine) {
  if (ringLine < 0 || ringLine >= ringLines_) return 0;
  if (ringLine == currentLine_) return 1;
  cursorRow_ = static_cast<int16_t>(std::min(ringLine, rows_ - 1));
  caretY_ = static_cast<int16_t>(originY_ + cursorRow_ * charHeight_);
  // Must come before linesUsed_ is overwritten: Scroll uses this high mark to reach lines below
  // the new cursor line.
  if (linesUsed_ > mostLinesUsed_) mostLinesUsed_ = linesUsed_;
  // While both the old and the new line lie on the first screen the view does not move, so nothing
  // needs drawing again.
  int redraw = !(currentLine_ < rows_ && ringLine < rows_);
  currentLine_ = bottomLine_ = static_cast<int16_t>(ringLine);
  linesUsed_ = static_cast<int16_t>(ringLine + 1);
  int result = redraw ? Redraw() : 1;
  UpdateCaretPos();
  return result;
}

int CTextDisplay::SetCursor(int ringLine, int column) {
  // Both setters run before their results are tested, so a refused line does not keep the column
  // from being set.
  int lineSet = SetBufferLine(ringLine);
  int columnSet = SetColumn(column);
  return lineSet && columnSet ? 1 : 0;
}

int CTextDisplay::SetMargin(int column) {
  if (!SetColumn(column)) return 0;
  margin_ = static_cast<int16_t>(column);
  return 1;
}

int CTextDisplay::SetMarginForText(double fraction, const char* text) {
  // A text wider than the display gives a negative column, held at 0; fraction 1 with an empty
  // text gives columns_, held at the last column.
  int column = std::max(0, GetAlignedColumn(fraction, text));
  return SetMargin(std::min(column, columns_ - 1));
}

int CTextDisplay::SetMarginFraction(double fraction) {
  int column = std::max(0, static_cast<int>(columns_ * fraction));
  return SetMargin(std::min(column, columns_ - 1));
}

int CTextDisplay::SetOrigin(int x, int y) {
  // The caret shifts by as much as the origin does, so the old origin must still be in place:
  // caret 26 with origin 10 moved to 30 gives 46.
  caretX_ = static_cast<int16_t>(caretX_ + x - originX_);
  caretY_ = static_cast<int16_t>(caretY_ + y - originY_);
  originX_ = static_cast<int16_t>(x);
  originY_ = static_cast<int16_t>(y);
  UpdateCaretPos();
  return 1;
}

int CTextDisplay::GetCharSize(int* width, int* height) const {
  if (width) *width = charWidth_;
  if (height) *height = charHeight_;
  return 1;
}

int CTextDisplay::GetCursor(int16_t* ringLine, int16_t* column) const {
  if (ringLine) *ringLine = currentLine_;
  if (column) *column = cursorColumn_;
  return 1;
}

// For 80 columns and a text of 10 characters, fractions 0, 0.5 and 1 give columns 0, 35 and 70.
// Null counts as an empty text.
int CTextDisplay::GetAlignedColumn(double fraction, const char* text) const {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  return static_cast<int>((columns_ - length) * fraction);
}

int CTextDisplay::Scroll(int lines) {
  if (ringLines_ <= 0) return 0;
  int span = std::max<int>(linesUsed_, rows_);
  int lowest = rows_ - span;
  int highest = std::max(0, mostLinesUsed_ - span);
  // Negative offsets look back. With 25 rows, 100 lines used and a high mark of 120, the offset
  // may run from -75 to 20.
  int offset = std::clamp(scrollOffset_ + lines, lowest, highest);
  if (offset == scrollOffset_) return 1;
  // On a part-filled first screen the view's bottom is the last row, not the last written line, so
  // the change has to be counted from there.
  if (!wrapped_ && bottomLine_ < rows_ - 1) bottomLine_ = static_cast<int16_t>(rows_ - 1);
  int change = offset - scrollOffset_;
  bottomLine_ = static_cast<int16_t>((((bottomLine_ + change) % ringLines_) + ringLines_) % ringLines_);
  // Both tests need the old offset, so it is stored after them: the caret hides on leaving offset
  // 0 and shows again on the return to it.
  if (scrollOffset_ == 0) HideCaret();
  if (offset == 0) ShowCaret();
  scrollOffset_ = static_cast<int16_t>(offset);
  return Redraw();
}

int CTextDisplay::ScrollPages(int pages) { return Scroll(pages * rows_); }

// Puts the view's bottom back on the cursor's line without calling Redraw.
int CTextDisplay::EndScrollBack() {
  int wasScrolled = scrollOffset_ != 0;
  scrollOffset_ = 0;
  bottomLine_ = currentLine_;
  if (wasScrolled) ShowCaret();
  return 1;
}

int CTextDisplay::ScrollToOldest() {
  if (linesUsed_ <= rows_ || ringLines_ <= 0) return 1;
  int back = linesUsed_ - rows_;
  bottomLine_ = static_cast<int16_t>((((bottomLine_ - back) % ringLines_) + ringLines_) % ringLines_);
  if (scrollOffset_ == 0) HideCaret();
  // The same value as the lowest offset Scroll allows, -75 for 25 rows and 100 lines.
  scrollOffset_ = static_cast<int16_t>(rows_ - linesUsed_);
  return Redraw();
}
