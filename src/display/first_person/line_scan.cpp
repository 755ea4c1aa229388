#include "display/first_person/line_scan.h"

#include <cctype>
#include <cstring>

int CLineScan::Skip(const char* set) {
  int count = 0;
  while (*at_ && std::strchr(set, *at_)) {
    ++at_;
    ++count;
  }
  return count;
}

int CLineScan::Take(const char* stops, char* out, int size) {
  if (!*at_ || std::strchr(stops, *at_)) return 0;
  int length = 0;
  while (*at_ && !std::strchr(stops, *at_)) {
    if (length < size - 1) out[length++] = *at_;
    ++at_;
  }
  if (size > 0) out[length] = 0;
  return 1;
}

int CLineScan::Word(char* out, int size) {
  while (*at_ && std::isspace(static_cast<unsigned char>(*at_))) ++at_;  // narrow: a character of a text
  if (!*at_) return 0;
  int length = 0;
  while (*at_ && !std::isspace(static_cast<unsigned char>(*at_))) {  // narrow: a character of a text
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

