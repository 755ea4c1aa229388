#include "framework/files/text_cursor.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace {

// The bytes of a set, one bit each, for the scans' inner loops.
class ByteSet {
 public:
  explicit ByteSet(std::string_view bytes) {
    for (char c : bytes) bits_[static_cast<unsigned char>(c) >> 6] |= uint64_t{1} << (c & 63);
  }
  bool Has(unsigned char c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }

 private:
  uint64_t bits_[4] = {};
};

}  // namespace

size_t KeepCut(std::string_view run, char* out, size_t size) {
  const size_t kept = run.size() < size - 1 ? run.size() : size - 1;
  memcpy(out, run.data(), kept);
  out[kept] = 0;
  return run.size();
}

int CTextCursor::OpenText(const char* path) {
  *this = CTextCursor();
  if (!path || !path[0]) return 0;
  if (!plat::ReadTextFile(path, &text_)) return 0;
  name_ = path;
  open_ = 1;
  return 1;
}

int CTextCursor::OpenBytes(const char* path, size_t limit) {
  *this = CTextCursor();
  if (!path || !path[0]) return 0;
  if (!plat::ReadFileBytes(path, &text_, limit)) return 0;
  name_ = path;
  open_ = 1;
  return 1;
}

void CTextCursor::SetText(std::string bytes) {
  SetBytes(std::move(bytes));
  plat::ToTextLineEnds(&text_);
}

void CTextCursor::SetBytes(std::string bytes) {
  *this = CTextCursor();
  text_ = std::move(bytes);
  open_ = 1;
}

namespace {
CTextCursor::ShownNameRule g_shownNameRule = nullptr;
}  // namespace

void CTextCursor::SetShownNameRule(ShownNameRule rule) { g_shownNameRule = rule; }

std::string CTextCursor::ShownName() const {
  std::string shown = name_.empty() ? std::string("(text)") : g_shownNameRule ? g_shownNameRule(name_) : name_;
  for (char& c : shown)
    if (c == '\\') c = '/';
  return shown;
}

int CTextCursor::LineAt(size_t position) const {
  const size_t end = position < text_.size() ? position : text_.size();
  if (end < lineMark_) {
    lineMark_ = 0;
    lineAtMark_ = 1;
  }
  for (size_t i = lineMark_; i < end; ++i)
    if (text_[i] == '\n') ++lineAtMark_;
  lineMark_ = end;
  return lineAtMark_;
}

std::string CTextCursor::Where(size_t position) const {
  return ShownName() + " line " + std::to_string(LineAt(position));
}

void CTextCursor::Seek(size_t position) {
  position_ = position < text_.size() ? position : text_.size();
  atEnd_ = 0;
}

size_t CTextCursor::SpanUntil(std::string_view stops, size_t limit) {
  const size_t room = Remaining() < limit ? Remaining() : limit;
  const char* here = Here();
  size_t length = 0;
  if (stops.size() == 1) {
    const void* stop = memchr(here, stops[0], room);
    length = stop ? static_cast<size_t>(static_cast<const char*>(stop) - here) : room;
  } else {
    const ByteSet set(stops);
    while (length < room && !set.Has(static_cast<unsigned char>(here[length]))) ++length;
  }
  if (length == Remaining() && length < limit) atEnd_ = 1;
  return length;
}

size_t CTextCursor::PassOver(std::string_view set) {
  const ByteSet members(set);
  const char* here = Here();
  size_t length = 0;
  while (length < Remaining() && members.Has(static_cast<unsigned char>(here[length]))) ++length;
  if (length == Remaining()) atEnd_ = 1;
  position_ += length;
  return length;
}

size_t CTextCursor::PassOverWhiteSpace() { return PassOver(kScanWhiteSpace); }

std::string_view CTextCursor::TakeUntil(std::string_view stops) {
  const std::string_view run(Here(), SpanUntil(stops));
  position_ += run.size();
  return run;
}

int CTextCursor::TakeLine(std::string_view* line) {
  if (Peek() == EOF) return 0;
  *line = TakeUntil("\n");
  Get();
  return 1;
}

int CTextCursor::ReadLine(std::string* line, size_t keep) {
  std::string_view text;
  if (!TakeLine(&text)) {
    line->clear();
    return 0;
  }
  line->assign(text.substr(0, keep));
  return 1;
}

std::string_view CTextCursor::TakeWord() {
  PassOverWhiteSpace();
  return TakeUntil(kScanWhiteSpace);
}

int CTextCursor::ScanWord(char* out, int size) {
  PassOverWhiteSpace();
  if (Remaining() == 0) return 0;
  position_ += KeepCut(std::string_view(Here(), SpanUntil(kScanWhiteSpace, static_cast<size_t>(size - 1))), out,
                       static_cast<size_t>(size));
  return 1;
}

int CTextCursor::ScanUntil(char* out, int size, std::string_view stops) {
  const size_t length = SpanUntil(stops, static_cast<size_t>(size - 1));
  if (length == 0) return 0;
  position_ += KeepCut(std::string_view(Here(), length), out, static_cast<size_t>(size));
  return 1;
}

int CTextCursor::ReadNumber(int64_t* value) {
  const char* start = Here();
  const char* end = start;
  if (ParseBoundedNumber(start, INT64_MIN, INT64_MAX, value, &end)) {
    position_ += static_cast<size_t>(end - start);
  } else {
    // What scanf takes of a number that is not one: the white space and a sign.
    PassOverWhiteSpace();
    if (Remaining() && (*Here() == '-' || *Here() == '+')) ++position_;
  }
  // A zero byte ends the text for the parse: only the true end sets AtEnd.
  if (Remaining() == 0) atEnd_ = 1;
  return end != start;
}

int CTextCursor::ReadLowByte(uint8_t* out) {
  int64_t value = 0;
  if (!ReadNumber(&value)) return 0;
  if (out) *out = LowByte(value);
  return 1;
}

int CTextCursor::ReadFloat(float* out) {
  PassOverWhiteSpace();
  const char* start = Here();
  const size_t room = Remaining();
  auto at = [&](size_t i) { return i < room ? tolower(static_cast<unsigned char>(start[i])) : EOF; };
  size_t length = at(0) == '-' || at(0) == '+' ? 1 : 0;
  char* end = nullptr;
  if (at(length) == 'i' || at(length) == 'n' || (at(length) == '0' && at(length + 1) == 'x')) {
    // Infinity, NaN and hexadecimal forms, which no data set writes: as strtof reads them.
    const float value = strtof(start, &end);
    if (end == start) return 0;
    position_ += static_cast<size_t>(end - start);
    if (Remaining() == 0) atEnd_ = 1;
    *out = value;
    return 1;
  }
  // The characters scanf takes for a number: digits, one point, and after a
  // digit an exponent with its own sign and digits. What it took is taken
  // even where no number comes of it ("+", "9e").
  bool digit = false, point = false, exponent = false;
  for (;; ++length) {
    const int c = at(length);
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (exponent && at(length - 1) == 'e' && (c == '-' || c == '+')) {
    } else if (digit && !exponent && c == 'e') {
      exponent = point = true;
    } else if (!point && c == '.') {
      point = true;
    } else {
      break;
    }
  }
  if (length == room) atEnd_ = 1;
  const std::string number(start, length);
  position_ += length;
  const float value = strtof(number.c_str(), &end);
  if (end == number.c_str()) return 0;
  *out = value;
  return 1;
}
