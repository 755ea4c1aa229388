#include "display/first_person/line_scan.h"

namespace {

// strchr(set, c) for a c that is no NUL, without a call for each character
// of a line.
bool InSet(const char* set, char c) {
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

// isspace in the C locale, which the game never leaves.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int CLineScan::Skip(const char* set) {
  int count = 0;
  while (*at_ && InSet(set, *at_)) {
    ++at_;
    ++count;
  }
  return count;
}

int CLineScan::Take(const char* stops, char* out, int size) {
  if (!*at_ || InSet(stops, *at_)) return 0;
  int length = 0;
  while (*at_ && !InSet(stops, *at_)) {
    if (length < size - 1) out[length++] = *at_;
    ++at_;
  }
  if (size > 0) out[length] = 0;
  return 1;
}

int CLineScan::Word(char* out, int size) {
  while (*at_ && IsSpace(*at_)) ++at_;
  if (!*at_) return 0;
  int length = 0;
  while (*at_ && !IsSpace(*at_)) {
    if (length < size - 1) out[length++] = *at_;
    ++at_;
  }
  if (size > 0) out[length] = 0;
  return 1;
}

int CLineScan::Char(char* out) {
  if (!*at_) return 0;
  *out = *at_++;
  return 1;
}

int CLineScan::Number(long long* out) {
  int64_t value = 0;
  const char* end = nullptr;
  if (!ParseBoundedNumber(at_, INT64_MIN, INT64_MAX, &value, &end)) return 0;
  at_ = end;
  *out = value;
  return 1;
}

