// CTextCursor: one reading position over a whole file held in memory, the
// way every data reader reads its file. A text file is opened as the
// platform reads text (CR LF seen as LF); a binary file is held as it is.
//
// The reads behave as getc, ungetc and the scanf forms the readers are
// written in, character for character: a scan stops where scanf would and
// leaves the stop unread, and AtEnd is feof (set by a read that met the end,
// cleared by Unget and by Seek). Numbers are the exception: they are read
// whole, however many digits they have, and held to their field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "framework/utilities/checked_numbers.h"

// White space as "%s" and "%d" see it.
inline constexpr std::string_view kScanWhiteSpace = " \t\n\v\f\r";

// The run into out, cut to size - 1 bytes and ended with a zero byte; gives
// the run's whole length.
size_t KeepCut(std::string_view run, char* out, size_t size);

class CTextCursor {
 public:
  CTextCursor() = default;

  // Reads the file whole for text reading (a null or empty path fails). 1 / 0.
  int OpenText(const char* path);
  // Reads the file's bytes as they are, refusing one longer than limit. 1 / 0.
  int OpenBytes(const char* path, size_t limit);
  // The bytes as if a text file held them, line ends and all.
  void SetText(std::string bytes);
  // The bytes as they are (a file's bytes read already, a text to read again).
  void SetBytes(std::string bytes);
  int IsOpen() const { return open_; }
  // The file's name as opened (OpenText, OpenBytes), or as given for a text
  // held in memory; empty when none was given.
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }
  // The name as messages show it: backslashes as slashes, "(text)" without one.
  std::string ShownName() const;
  // How every cursor's name is shown: a layer above that reads a file from a
  // copy of its own (a save's load directory) names it as the player knows
  // it. The name as given without one.
  using ShownNameRule = std::string (*)(const std::string& name);
  static void SetShownNameRule(ShownNameRule rule);
  // "DATA1/objdefs.dat line 12": the shown name and the line that holds the
  // position, counted from 1.
  std::string Where(size_t position) const;
  // The line number alone. Asked in reading order it counts on from the
  // line it gave last, so that naming every line of a file stays linear.
  int LineAt(size_t position) const;
  std::string Where() const { return Where(position_); }

  // The next byte (0..255), or EOF at the end, as getc.
  int Get() {
    if (position_ < text_.size()) return static_cast<unsigned char>(text_[position_++]);
    atEnd_ = 1;
    return EOF;
  }
  // Puts back the byte Get gave (ungetc); EOF puts back nothing.
  void Unget(int c) {
    if (c == EOF || position_ == 0) return;
    --position_;
    atEnd_ = 0;
  }
  // The next byte without taking it, or EOF (then AtEnd, as a getc would set it).
  int Peek() {
    if (position_ < text_.size()) return static_cast<unsigned char>(text_[position_]);
    atEnd_ = 1;
    return EOF;
  }
  int AtEnd() const { return atEnd_; }

  size_t Position() const { return position_; }
  // To a position (held to the end); the end mark is cleared, as fseek does.
  void Seek(size_t position);
  void Rewind() { Seek(0); }
  size_t Remaining() const { return text_.size() - position_; }
  // The unread bytes start here; a zero byte always follows the last.
  const char* Here() const { return text_.c_str() + position_; }
  void Skip(size_t count) { position_ += count < Remaining() ? count : Remaining(); }

  // ---- Scans, as the scanf forms named ----------------------------------------
  // The length of the run of bytes from here, at most limit, that are not
  // stops (a zero byte is never a stop); nothing is taken. Reaching the end
  // inside the limit sets AtEnd, as the form's read of the end would.
  size_t SpanUntil(std::string_view stops, size_t limit = SIZE_MAX);
  // The length of the run of bytes from here that are all in the set, taken.
  // With AtEnd as above.
  size_t PassOver(std::string_view set);
  // White space as "%s" and "%d" pass over it (blanks, tabs, line ends, \v \f \r).
  size_t PassOverWhiteSpace();
  // The run of bytes up to the next stop (or the end), taken; the stop
  // stays. Valid until the cursor is opened again or destroyed.
  std::string_view TakeUntil(std::string_view stops);
  // White space passed over, then the whole word up to the next white space
  // (which stays), taken; empty at the end of the text. Valid as above.
  std::string_view TakeWord();
  // The next line without its line end, which is taken; 0 at the end of the
  // text. Valid as above.
  int TakeLine(std::string_view* line);
  // The same copied into line, cut to its first keep bytes (the rest of
  // the line is passed over); line is empty at the end of the text.
  int ReadLine(std::string* line, size_t keep = SIZE_MAX);
  // "%<size-1>s": white space passed over, then a word of at most size - 1
  // bytes; the rest of a longer word stays. 0 at the end of the text.
  int ScanWord(char* out, int size);
  // "%<size-1>[^stops]": at least one byte that is no stop, at most size - 1;
  // the stop stays. 0 when the next byte is a stop or there is none.
  int ScanUntil(char* out, int size, std::string_view stops);

  // A number as "%d" reads one: white space passed over, one sign, digits
  // (a sign without digits is taken, as scanf takes it), all of its digits
  // read, the value held to 64 bits. 1 / 0.
  int ReadNumber(int64_t* value);
  // The same, held to the field's width and sign; *out set only on 1.
  template <class T>
  int ReadClamped(T* out) {
    int64_t value = 0;
    if (!ReadNumber(&value)) return 0;
    StoreClamped(*out, value);
    return 1;
  }
  // The number's low byte, for the fields whose rule is "%hu stored as its
  // low byte"; *out set only on 1 and when given.
  int ReadLowByte(uint8_t* out);
  // "%f": a real number as strtof reads it, white space passed over. 1 / 0.
  int ReadFloat(float* out);

 private:
  std::string text_;
  std::string name_;
  mutable size_t lineMark_ = 0;  // a position LineAt counted to, and its line
  mutable int lineAtMark_ = 1;
  size_t position_ = 0;
  int open_ = 0;
  int atEnd_ = 0;
};
