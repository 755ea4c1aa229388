// Text display: set-up, the ring, drawing, caret and attributes. Printing is
// in text_display_print.cpp, the cursor and the view in text_display_view.cpp,
// the auto-pause in text_display_pause.cpp, fonts in text_display_font.cpp.
#include "framework/text/text_display.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/framebuffer.h"
#include "platform/transcript.h"
#include "platform/window_events.h"

namespace {

// Each display takes the next number when it is built, so the transcript can keep their unfinished
// lines apart.
int g_nextTranscriptSource = 1;

COLORREF ColourOf(const unsigned char rgb[3]) { return RGB(rgb[0], rgb[1], rgb[2]); }

}  // namespace

CTextDisplay::CTextDisplay() : transcriptSource_(g_nextTranscriptSource++) {}

CTextDisplay::~CTextDisplay() {
  DestroyCaret();
  // Only a font created for this display is deleted; a stock font is looked up by number and not
  // owned.
  if (createdFont_) plat::DeleteFont(createdFont_);
}

// ---- Set-up ------------------------------------------------------------------

int CTextDisplay::Attach(plat::WindowId window, int originX, int originY) {
  window_ = window;
  originX_ = static_cast<int16_t>(originX);
  originY_ = static_cast<int16_t>(originY);
  // The caret starts at the origin, which matches a cursor at column 0 and row 0.
  caretX_ = originX_;
  caretY_ = originY_;
  return 1;
}

int CTextDisplay::SetSize(int columns, int rows) {
  // The size also becomes the upper bound that AutoTextSize keeps to. A zero leaves that dimension
  // as it was.
  if (columns) columns_ = maxColumns_ = static_cast<int16_t>(columns);
  if (rows) rows_ = maxRows_ = static_cast<int16_t>(rows);
  return 1;
}

int CTextDisplay::InitBuffer(int ringLines) {
  if (columns_ <= 0 || rows_ <= 0) {
    // The display cannot show its own message yet: the console shows it when
    // another display is current, and the lowest layer's text keeps it.
    SetLastErrorText("ERROR (InitBuffer): Invalid display size 0");
    CTextDisplay* console = TDGetCurrent();
    if (console && console != this) TDPrintLine("%s", g_lastErrorText);
    return 0;
  }
  if (ringLines <= 0) return 0;
  // A ring past the memory bound keeps the lines that fit, never fewer than
  // the rows shown (TDBUFFER 1000 is an ordinary console, not a failure).
  ringLines = std::min(ringLines, int{INT16_MAX});
  if (static_cast<int64_t>(ringLines) * columns_ > kTextRingLimit)
    ringLines = std::max<int>(kTextRingLimit / columns_, rows_);
  const int64_t size = static_cast<int64_t>(ringLines) * columns_;
  // Raising the count to the rows shown can bring the size back over the bound, so it is tested
  // again after the adjustment.
  if (size > kTextRingLimit) return 0;
  std::vector<char> ring;
  try {
    ring.assign(static_cast<size_t>(size), ' ');
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The new ring is swapped in only once it is fully allocated, so a failed allocation leaves the
  // old text and sizes in place.
  ring_.swap(ring);
  ringSize_ = static_cast<int32_t>(size);
  ringLines_ = static_cast<int16_t>(ringLines);
  linesUsed_ = 1;
  // Attributes run parallel to the ring, one byte for each cell, so they must take on its new
  // size.
  if (!attributes_.empty()) attributes_.assign(ring_.size(), 0);
  // Positions from an earlier ring must stay inside this one.
  if (currentLine_ >= ringLines_) currentLine_ = 0;
  if (bottomLine_ >= ringLines_) bottomLine_ = 0;
  if (mostLinesUsed_ > ringLines_) mostLinesUsed_ = ringLines_;
  return 1;
}

int CTextDisplay::Clear() {
  // What stood unfinished on the cleared page is a line of its own.
  plat::TranscriptBreak(transcriptSource_);
  currentLine_ = 0;
  bottomLine_ = 0;
  wrapped_ = 0;
  keepLineText_ = 0;
  linesUsed_ = 1;
  mostLinesUsed_ = 0;
  std::fill(ring_.begin(), ring_.end(), ' ');
  cursorColumn_ = 0;
  cursorRow_ = 0;
  caretX_ = originX_;
  caretY_ = originY_;
  UpdateCaretPos();
  scrollOffset_ = 0;
  margin_ = 0;
  attributeMode_ = 0;
  std::fill(attributes_.begin(), attributes_.end(), 0);
  autoPauseMode_ = 0;
  linesPerPage_ = 0;
  linesSincePause_ = 0;
  // Drawn last, when ring, cursor and view all stand at their start values. The result is 0 when a
  // row could not be drawn, though the state is cleared all the same.
  return Redraw();
}

int CTextDisplay::Resize(int columns, int rows) {
  // Zero or a negative number keeps the present dimension.
  int newColumns = columns > 0 ? columns : columns_;
  int newRows = rows > 0 ? rows : rows_;
  int neededLines = std::max<int>(ringLines_, newRows);
  int64_t neededSize = static_cast<int64_t>(newColumns) * neededLines;
  // The cells are allocated anew only when the new shape needs more of them than the ring has. A
  // failure here returns before any member has changed.
  if (neededSize > ringSize_) {
    if (neededSize > kTextRingLimit) return 0;
    std::vector<char> ring(static_cast<size_t>(neededSize), ' ');
    std::vector<unsigned char> attributes;
    if (!attributes_.empty()) attributes.assign(ring.size(), 0);
    int kept = std::min<int>(columns_, newColumns);
    for (int line = 0; RingIntact() && line < ringLines_; ++line) {
      size_t from = static_cast<size_t>(line) * columns_;
      size_t to = static_cast<size_t>(line) * newColumns;
      std::memcpy(ring.data() + to, ring_.data() + from, static_cast<size_t>(kept));
      if (!attributes.empty()) std::memcpy(attributes.data() + to, attributes_.data() + from, static_cast<size_t>(kept));
    }
    ring_.swap(ring);
    attributes_.swap(attributes);
    ringLines_ = static_cast<int16_t>(neededLines);
    ringSize_ = static_cast<int32_t>(neededSize);
    if (linesUsed_ < 1) linesUsed_ = 1;
  }
  columns_ = static_cast<int16_t>(newColumns);
  // A margin or cursor beyond the new right edge would write past the line.
  if (margin_ >= columns_) margin_ = static_cast<int16_t>(std::max(0, columns_ - 1));
  // The cursor may stand one past the last column, as it does after a full line, so equality is
  // allowed. Shrinking from 80 to 40 columns moves a cursor at 60 to 40.
  if (cursorColumn_ > columns_) {
    cursorColumn_ = columns_;
    caretX_ = static_cast<int16_t>(originX_ + cursorColumn_ * charWidth_);
  }
  if (newRows != rows_) {
    if (newRows > rows_) {
      // Taller view: once more lines are used than the old view showed, the cursor goes to the
      // last used line or the last row. From 25 to 40 rows, 30 used lines put it on row 29 and 100
      // used lines on row 39.
      if (linesUsed_ > rows_) cursorRow_ = static_cast<int16_t>(std::min(static_cast<int>(linesUsed_), newRows) - 1);
    } else if (linesUsed_ > newRows) {
      // Shorter view: when the used lines no longer fit, the cursor goes to the new bottom row.
      // From 25 to 10 rows with 20 lines used, that is row 9.
      cursorRow_ = static_cast<int16_t>(newRows - 1);
    }
    if (cursorRow_ >= newRows) cursorRow_ = static_cast<int16_t>(newRows - 1);
    caretY_ = static_cast<int16_t>(originY_ + cursorRow_ * charHeight_);
    rows_ = static_cast<int16_t>(newRows);
  }
  // The caret drawn follows the cursor's new place now, not at the next write.
  UpdateCaretPos();
  return 1;
}

int CTextDisplay::AutoTextSize(int widthLimit, int heightLimit) {
  if (widthLimit < 0 || heightLimit < 0) return 0;
  int width = 0, height = 0;
  if (!GetClientSize(&width, &height)) {
    Print("ERROR (AutoTextSize): Could not get screen size", 1, 0);
    return 0;
  }
  // A limit of 0 means none; otherwise the smaller of the limit and the client area counts.
  if (widthLimit && widthLimit < width) width = widthLimit;
  if (heightLimit && heightLimit < height) height = heightLimit;
  // Both are divisors below, so a display without font sizes must stop here.
  if (!charWidth_ || !charHeight_) {
    Print("ERROR (AutoTextSize): Font size is 0", 1, 0);
    return 0;
  }
  // A width of 800 with origin 0 and 8-pixel characters has room for 100 columns, but a display
  // set up with 80 stays at 80. An area too small for one character gives 0, which Resize reads as
  // no change.
  int columns = std::min<int>(maxColumns_, (width - originX_) / charWidth_);
  int rows = std::min<int>(maxRows_, (height - originY_) / charHeight_);
  return Resize(columns, rows);
}

// ---- Drawing -------------------------------------------------------------------

plat::FontId CTextDisplay::CurrentFont() {
  // A font created for this display goes before the stock font.
  return createdFont_ ? createdFont_ : plat::GetStockFont(stockFontNumber_);
}

int CTextDisplay::DrawText(const char* text, int x, int y, int count) {
  if (!window_ || !text) return 0;
  return plat::DrawText(CurrentFont(), x, y, text, count, ColourOf(textColour_), ColourOf(backColour_));
}

// Ring lines have no terminating zero, so the column count says where the text ends.
int CTextDisplay::DrawLine(const char* lineText, int x, int y) { return DrawText(lineText, x, y, columns_); }

// ringLine is the place in the ring and row the place on the screen; callers pair them up,
// starting from TopLine.
int CTextDisplay::DrawRingLine(int ringLine, int row) {
  if (!RingIntact() || ringLine < 0 || ringLine >= ringLines_) return 0;
  int x = originX_, y = originY_ + row * charHeight_;
  const char* text = ring_.data() + LineStart(ringLine);
  if (attributeMode_ && !attributes_.empty())
    return DrawTextWithAttributes(text, attributes_.data() + LineStart(ringLine), x, y, columns_);
  return DrawLine(text, x, y);
}

int CTextDisplay::TopLine() const {
  int line = bottomLine_ - rows_ + 1;
  if (line < 0) line = wrapped_ ? ((line % ringLines_) + ringLines_) % ringLines_ : 0;
  return line;
}

// Tells whether moving the pixels on the screen gives the same picture as drawing all rows again.
// When it does not, FlushScroll falls back to Redraw.
int CTextDisplay::CanScrollPixels() const {
  if (!window_ || !RingIntact() || ringLines_ <= rows_ || charHeight_ <= 0) return 0;
  // Attributes change the colours along the way, so such a display is drawn from its first row.
  if (attributeMode_ && !attributes_.empty()) return 0;
  plat::FontMetrics metrics;
  plat::FontId font = createdFont_ ? createdFont_ : plat::GetStockFont(stockFontNumber_);
  // The scroll moves by whole character cells, so the font's real height must equal the cell
  // height.
  if (!plat::GetFontMetrics(font, &metrics) || metrics.height != charHeight_) return 0;
  int width = 0, height = 0;
  plat::FramebufferSize(&width, &height);
  // The moved rectangle is measured with the widest character and must lie wholly inside the
  // framebuffer.
  return originX_ >= 0 && originY_ >= 0 && originX_ + columns_ * metrics.maxCharWidth <= width &&
         originY_ + rows_ * charHeight_ <= height;
}

int CTextDisplay::FlushScroll() {
  int lines = pendingScroll_;
  // Taken and cleared first, so the same lines are not scrolled twice.
  pendingScroll_ = 0;
  if (lines <= 0) return 1;
  // With 25 rows, 24 or more pending lines leave no row worth moving, so everything is drawn
  // again.
  if (lines >= rows_ - 1 || !CanScrollPixels()) return Redraw();
  plat::FontMetrics metrics;
  plat::GetFontMetrics(CurrentFont(), &metrics);
  HideCaret();
  int result = plat::ScrollRect(originX_, originY_, columns_ * metrics.maxCharWidth, rows_ * charHeight_,
                                -lines * charHeight_);
  // The rows that came in, and the one above them that was written to
  // before its line ended.
  int line = (TopLine() + rows_ - 1 - lines) % ringLines_;
  // With 25 rows and 3 pending lines this draws rows 21 to 24: the three new ones and the one
  // above them. The loop stops at the first failure, and a full redraw then repairs the picture.
  for (int row = rows_ - 1 - lines; result && row < rows_; ++row) {
    if (!DrawRingLine(line, row)) result = 0;
    if (++line >= ringLines_) line = 0;
  }
  ShowCaret();
  return result ? 1 : Redraw();
}

int CTextDisplay::Redraw() {
  // Every row is drawn from the ring here, so scrolling still pending is settled by it.
  pendingScroll_ = 0;
  // The caret is off while the rows are drawn, so they are not painted over or around it.
  HideCaret();
  int result = RingIntact() ? 1 : 0;
  if (result) {
    int line = TopLine();
    for (int row = 0; row < rows_; ++row) {
      // A row that fails does not stop the others; it only turns the result to 0.
      if (!DrawRingLine(line, row)) result = 0;
      if (++line >= ringLines_) line = 0;
    }
  }
  ShowCaret();
  return result;
}

int CTextDisplay::Blank() {
  // Only the screen is painted. The ring keeps its text, and Redraw can bring it back.
  if (!window_) return 0;
  plat::FillRect(originX_, originY_, columns_ * charWidth_, rows_ * charHeight_, ColourOf(backColour_));
  return 1;
}

// ---- Caret ----------------------------------------------------------------------

int CTextDisplay::EnableCaret(int flag) {
  // Only the flag changes. A caret now on the screen stays there, and the hide and destroy calls
  // do nothing once the flag is 0, so hide it before switching it off.
  caretEnabled_ = flag ? 1 : 0;
  return 1;
}

int CTextDisplay::CreateCaret() {
  if (!caretEnabled_) return 1;
  if (!plat::CreateCaret(charWidth_, charHeight_)) return 0;
  plat::SetCaretPos(caretX_, caretY_);
  // While the view is scrolled back the cursor's line is not at its usual place, so the caret is
  // made but not shown.
  return scrollOffset_ == 0 ? plat::ShowCaret() : 1;
}

int CTextDisplay::DestroyCaret() {
  if (!caretEnabled_) return 1;
  plat::HideCaret();
  return plat::DestroyCaret();
}

int CTextDisplay::HideCaret() { return caretEnabled_ ? plat::HideCaret() : 1; }
int CTextDisplay::ShowCaret() { return caretEnabled_ ? plat::ShowCaret() : 1; }
int CTextDisplay::UpdateCaretPos() { return caretEnabled_ ? plat::SetCaretPos(caretX_, caretY_) : 1; }

// ---- Attributes -----------------------------------------------------------------------

int CTextDisplay::CreateAttributeBuffer() {
  // A buffer that exists is left with its marks. A new one needs the ring first, as it takes its
  // size from it.
  if (!attributes_.empty()) return 1;
  if (ring_.empty()) return 0;
  attributes_.assign(ring_.size(), 0);
  return 1;
}

int CTextDisplay::SetAttribute(unsigned char attribute) {
  if (attributes_.empty()) return 0;
  attributeMode_ = 1;
  // The colours change now for the text printed next, and the mark in the cursor's cell lets a
  // later redraw make the same change at the same place.
  ApplyAttribute(attribute);
  StoreAttribute(attribute);
  return 1;
}

void CTextDisplay::ApplyAttribute(unsigned char attribute) {
  if (attribute != 1) return;
  // Attribute 1 is a toggle: the first swaps text and background colours, the second swaps them
  // back. Other values leave the colours alone.
  for (int i = 0; i < 3; ++i) std::swap(textColour_[i], backColour_[i]);
}

int CTextDisplay::StoreAttribute(unsigned char attribute) {
  // After a full line the cursor stands at columns_, which is no cell of this line, so nothing is
  // stored.
  if (cursorColumn_ >= columns_ || !RingIntact()) return 0;
  size_t cell = static_cast<size_t>(LineStart(currentLine_) + cursorColumn_);
  if (cell >= attributes_.size()) return 0;
  attributes_[cell] = attribute;
  return 1;
}

int CTextDisplay::DrawTextWithAttributes(const char* lineText, const unsigned char* lineAttributes, int x, int y,
                                         int count) {
  if (!lineText || !lineAttributes) return 0;
  int result = 1;
  int runStart = 0;
  for (int i = 0; i < count; ++i) {
    // A zero cell carries on the run with the colours in force. With marks of 1 at cells 3 and 7
    // of 10, the runs are 0 to 2, 3 to 6 and 7 to 9, and the colours swap before the second and
    // the third.
    if (!lineAttributes[i]) continue;
    // Nothing stands before a mark in the first cell, so there is no run to draw and x stays.
    if (i > runStart) {
      if (!DrawText(lineText + runStart, x, y, i - runStart)) result = 0;
      x += (i - runStart) * charWidth_;
    }
    ApplyAttribute(lineAttributes[i]);
    runStart = i;
  }
  // The last run has no mark after it to end it, so it is drawn here; a line without marks is
  // drawn whole.
  if (count > runStart && !DrawText(lineText + runStart, x, y, count - runStart)) result = 0;
  return result;
}

// ---- Read-only state ---------------------------------------------------------------

std::string CTextDisplay::GetRingLineText(int ringLine) const {
  if (ringLine < 0 || ringLine >= ringLines_ || !RingIntact()) return "";
  // The line comes back at full width, with the blanks that pad it.
  return std::string(ring_.data() + LineStart(ringLine), static_cast<size_t>(columns_));
}

unsigned char CTextDisplay::GetAttributeAt(int ringLine, int column) const {
  if (!RingIntact() || ringLine < 0 || ringLine >= ringLines_ || column < 0 || column >= columns_) return 0;
  size_t cell = static_cast<size_t>(LineStart(ringLine) + column);
  // Without an attribute buffer every cell reads as 0.
  return cell < attributes_.size() ? attributes_[cell] : 0;
}

// Gives the colours in force now, including a swap made by an attribute.
COLORREF CTextDisplay::GetTextColour() const { return ColourOf(textColour_); }
COLORREF CTextDisplay::GetBackgroundColour() const { return ColourOf(backColour_); }
