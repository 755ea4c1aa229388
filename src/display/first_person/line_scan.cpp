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
  while (*at_ && std::isspace(static_cast<unsigned char>(*at_))) ++at_;
  if (!*at_) return 0;
  int length = 0;
  while (*at_ && !std::isspace(static_cast<unsigned char>(*at_))) {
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
  while (*at_ && std::isspace(static_cast<unsigned char>(*at_))) ++at_;
  const char* p = at_;
  int negative = 0;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  unsigned long long value = 0;
  // Capped well above every field's range, so overflow cannot happen here.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (value < (1ULL << 40)) value = value * 10 + static_cast<unsigned>(*p - '0');
  at_ = p;
  *out = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
  return 1;
}

int CLineScan::UShort(uint16_t* out) {
  long long value;
  if (!Number(&value)) return 0;
  *out = static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFF);
  return 1;
}

int CLineScan::Short(int16_t* out) {
  long long value;
  if (!Number(&value)) return 0;
  *out = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFF));
  return 1;
}

int CLineScan::Int(int* out) {
  long long value;
  if (!Number(&value)) return 0;
  *out = static_cast<int>(static_cast<unsigned>(static_cast<unsigned long long>(value) & 0xFFFFFFFFu));
  return 1;
}
