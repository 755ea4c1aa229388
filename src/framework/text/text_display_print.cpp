// Text display: writing into the ring (word wrap, clipping, alignment), and
// the erasing and storing that the line editor uses. Every run of characters
// put into the ring as printed text, and every line end, goes to the
// transcript as well.
#include <algorithm>
#include <cstring>

#include "framework/text/text_display.h"

#include "platform/transcript.h"

namespace {

constexpr int kWrapLookBack = 24;  // columns searched back for a blank

int TextLength(const char* text, int length) {
  if (!text) return 0;
  return length > 0 ? static_cast<int>(strnlen(text, static_cast<size_t>(length))) : static_cast<int>(std::strlen(text));
}

}  // namespace

int CTextDisplay::WriteText(const char* text, int lineEnd, int count) {
  if (!RingIntact() || columns_ <= 0) return 0;
  int fullRedraw = 0;
  if (scrollOffset_) {
    EndScrollBack();
    fullRedraw = 1;
  }
  // Never past the end of the current line.
  if (!text) count = 0;
  count = std::clamp(count, 0, std::max(0, columns_ - cursorColumn_));
  int result = 1;
  if (text && count) {
    std::memcpy(ring_.data() + LineStart(currentLine_) + cursorColumn_, text, static_cast<size_t>(count));
    plat::TranscriptText(transcriptSource_, text, count);
  }
  // A line end on the bottom row scrolls the page: when the pixels can
  // follow, they are moved and only the new row is painted.
  int scrolls = lineEnd && cursorRow_ >= rows_ - 1;
  int topBefore = TopLine();
  if (scrolls) {
    fullRedraw = fullRedraw || !CanScrollPixels() || (topBefore + rows_ - 1) % ringLines_ != currentLine_;
  } else if (!fullRedraw && count && pendingScroll_ == 0) {
    HideCaret();
    result = DrawText(text, caretX_, caretY_, count);
    ShowCaret();
  }
  if (lineEnd) {
    plat::TranscriptLineEnd(transcriptSource_);
    cursorColumn_ = margin_;
    caretX_ = static_cast<int16_t>(originX_ + margin_ * charWidth_);
    if (cursorRow_ < rows_ - 1) {
      ++cursorRow_;
      caretY_ = static_cast<int16_t>(caretY_ + charHeight_);
    }
    UpdateCaretPos();
    if (++currentLine_ >= ringLines_) {
      currentLine_ = 0;
      wrapped_ = 1;
    }
    bottomLine_ = currentLine_;
    if (linesUsed_ < ringLines_) ++linesUsed_;
    if (wrapped_ && !keepLineText_)
      std::fill_n(ring_.begin() + LineStart(currentLine_), columns_, ' ');
  } else {
    cursorColumn_ = static_cast<int16_t>(cursorColumn_ + count);
    caretX_ = static_cast<int16_t>(caretX_ + count * charWidth_);
    UpdateCaretPos();
  }
  if (scrolls && !fullRedraw) {
    if (TopLine() == (topBefore + 1) % ringLines_)
      ++pendingScroll_;
    else
      fullRedraw = 1;
  }
  if (fullRedraw) {
    if (!Redraw()) result = 0;
  } else if (!deferScroll_ && !FlushScroll()) {
    result = 0;
  }
  return result;
}

int CTextDisplay::WriteClipped(const char* text, int lineEnd, int count) {
  return WriteText(text, lineEnd, std::min(count, std::max(0, columns_ - cursorColumn_)));
}

// The break of a full line: after the last blank within the look-back when the
// text runs past the edge, else a hard cut at the edge.
int CTextDisplay::PrintWrapped(const char* text, int lineEnd, int length, int wordWrap) {
  if (!text) return 1;
  length = TextLength(text, length);
  int result = 1;
  // The page moves once for all the lines this print ends.
  unsigned char deferred = deferScroll_;
  deferScroll_ = 1;
  int end = cursorColumn_ + length;
  while (end >= columns_) {
    int room = std::max(0, columns_ - cursorColumn_);
    if (length < room) break;
    int cut = room;
    if (wordWrap && end > columns_) {
      int lowest = room - std::min(room, kWrapLookBack);
      for (int i = room - 1; i >= lowest; --i)
        if (text[i] == ' ') {
          cut = i + 1;
          break;
        }
    }
    if (!WriteText(text, 1, cut)) result = 0;
    CheckAutoPause(1);
    text += cut;
    length -= cut;
    end -= cut;
    if (!cut && cursorColumn_ >= columns_) break;  // no room even on a new line
  }
  if (!WriteText(text, lineEnd, length)) result = 0;
  deferScroll_ = deferred;
  if (!FlushScroll()) result = 0;
  CheckAutoPause(lineEnd);
  return result;
}

int CTextDisplay::Print(const char* text, int lineEnd, int length) { return PrintWrapped(text, lineEnd, length, 1); }

int CTextDisplay::PrintNoWrap(const char* text, int lineEnd, int length) {
  return PrintWrapped(text, lineEnd, length, 0);
}

int CTextDisplay::PrintLines(const char* text) {
  if (!text) return 1;
  int result = 1;
  const char* piece = text;
  for (const char* newline; (newline = std::strchr(piece, '\n')) != nullptr; piece = newline + 1) {
    int length = static_cast<int>(newline - piece);
    if (!(length ? Print(piece, 1, length) : NewLine())) result = 0;
  }
  if (*piece && !Print(piece, 0, 0)) result = 0;
  return result;
}

int CTextDisplay::NewLine() {
  int result = WriteText(nullptr, 1, 0);
  CheckAutoPause(1);
  return result;
}

int CTextDisplay::PutChar(char character) { return Print(&character, 0, 1); }

int CTextDisplay::PrintClipped(const char* text, int lineEnd, int length) {
  if (!text) return 1;
  int result = WriteClipped(text, lineEnd, TextLength(text, length));
  CheckAutoPause(lineEnd);
  return result;
}

int CTextDisplay::PrintAligned(double fraction, const char* text, int lineEnd) {
  if (!text) text = "";
  if (!SetColumn(std::max(0, GetAlignedColumn(fraction, text)))) return 0;
  int result = WriteClipped(text, lineEnd, static_cast<int>(std::strlen(text)));
  CheckAutoPause(lineEnd);
  return result;
}

int CTextDisplay::PrintAlignedMargin(double fraction, const char* text, int lineEnd) {
  if (!text) text = "";
  if (!SetMargin(std::max(0, GetAlignedColumn(fraction, text)))) return 0;
  int result = WriteClipped(text, lineEnd, static_cast<int>(std::strlen(text)));
  CheckAutoPause(lineEnd);
  return result;
}

int CTextDisplay::PrintAlignedWrap(double fraction, const char* text, int lineEnd) {
  if (!text) text = "";
  int length = static_cast<int>(std::strlen(text));
  double column = (columns_ - length) * fraction;
  if (column < 0) return Print(text, lineEnd, 0);
  if (!SetColumn(static_cast<int>(column))) return 0;
  int result = WriteText(text, lineEnd, length);
  CheckAutoPause(lineEnd);
  return result;
}

// ---- Line-editor support ----------------------------------------------------

int CTextDisplay::EraseBack(int n) {
  if (!RingIntact()) return 0;
  int fullRedraw = 0;
  if (scrollOffset_) {
    EndScrollBack();
    fullRedraw = 1;
  }
  int column = std::min<int>(cursorColumn_, std::max<int>(margin_, cursorColumn_ - n));
  int last = std::min(cursorColumn_, static_cast<int16_t>(columns_ - 1));
  for (int c = column; c <= last; ++c) ring_[static_cast<size_t>(LineStart(currentLine_) + c)] = ' ';
  if (cursorColumn_ > column) plat::TranscriptErase(transcriptSource_, cursorColumn_ - column);
  int result = fullRedraw ? Redraw() : DrawRingLine(currentLine_, cursorRow_);
  cursorColumn_ = static_cast<int16_t>(column);
  caretX_ = static_cast<int16_t>(originX_ + column * charWidth_);
  UpdateCaretPos();
  return result;
}

int CTextDisplay::EraseBackLines(int n, int keepText) {
  if (n <= 0) return 1;
  if (!RingIntact()) return 0;
  int fullRedraw = 0;
  if (scrollOffset_) {
    EndScrollBack();
    fullRedraw = 1;
  }
  int firstLine = 1;
  int target = cursorColumn_;
  for (;;) {
    int lineStart = std::min(margin_, cursorColumn_);
    target = cursorColumn_ - n;
    if (target < lineStart) {
      n = lineStart - target;
      target = lineStart;
    } else {
      n = 0;
    }
    if (!keepText) {
      // The cursor cell itself is erased only on the lines moved up to.
      int last = std::min(firstLine ? cursorColumn_ - 1 : static_cast<int>(cursorColumn_), columns_ - 1);
      for (int c = target; c <= last; ++c) ring_[static_cast<size_t>(LineStart(currentLine_) + c)] = ' ';
    }
    // Lines already ended stay in the transcript; only this one is taken back.
    if (firstLine && cursorColumn_ > target) plat::TranscriptErase(transcriptSource_, cursorColumn_ - target);
    if (n <= 0) break;
    currentLine_ = static_cast<int16_t>(currentLine_ == 0 ? ringLines_ - 1 : currentLine_ - 1);
    bottomLine_ = currentLine_;
    if (!wrapped_ && linesUsed_ > 1) --linesUsed_;
    cursorColumn_ = static_cast<int16_t>(columns_ - 1);
    if (linesUsed_ < rows_ && cursorRow_ > 0) {
      --cursorRow_;
      caretY_ = static_cast<int16_t>(caretY_ - charHeight_);
    }
    --n;  // the step onto the last column
    fullRedraw = 1;
    firstLine = 0;
  }
  int result = fullRedraw ? Redraw() : DrawRingLine(currentLine_, cursorRow_);
  cursorColumn_ = static_cast<int16_t>(target);
  caretX_ = static_cast<int16_t>(originX_ + target * charWidth_);
  UpdateCaretPos();
  return result;
}

// From the cursor cell on, running across line ends and from the ring's last
// cell to its first.
int CTextDisplay::StoreBufferChars(const char* text, int n) {
  int cells = ringLines_ * columns_;
  if (!RingIntact() || cells <= 0 || n < 0) return 0;
  int cell = (LineStart(currentLine_) + cursorColumn_) % cells;
  for (int i = 0; i < std::min(n, cells); ++i) {
    ring_[static_cast<size_t>(cell)] = text ? text[i] : ' ';
    if (++cell >= cells) cell = 0;
  }
  return 1;
}

int CTextDisplay::BlankBufferChars(int n) { return StoreBufferChars(nullptr, n); }

int CTextDisplay::RedrawFromCursor(int n) {
  if (!RingIntact()) return 0;
  if (scrollOffset_) {
    EndScrollBack();
    return Redraw();
  }
  int result = DrawRingLine(currentLine_, cursorRow_);
  int remaining = n - (columns_ - cursorColumn_);
  int line = currentLine_;
  for (int row = cursorRow_ + 1; remaining > 0 && row < rows_; ++row) {
    if (++line >= ringLines_) line = 0;
    if (!DrawRingLine(line, row)) result = 0;
    remaining -= std::max(1, columns_ - margin_);
  }
  return result;
}

int CTextDisplay::SetNoLineClear(int flag) {
  keepLineText_ = flag ? 1 : 0;
  return 1;
}
