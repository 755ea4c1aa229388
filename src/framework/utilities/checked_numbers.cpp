#include "framework/utilities/checked_numbers.h"

#include <algorithm>

int ParseBoundedNumber(const char* text, int64_t low, int64_t high, int64_t* value, const char** end) {
  *value = 0;
  if (end) *end = text;
  if (!text) return 0;
  const char* cursor = text;
  while (*cursor == ' ' || (*cursor >= '\t' && *cursor <= '\r')) ++cursor;
  const bool negative = *cursor == '-';
  if (*cursor == '-' || *cursor == '+') ++cursor;
  if (*cursor < '0' || *cursor > '9') return 0;
  // Digits past the 64-bit range saturate at its edge on either side (the
  // most negative number has no positive twin); the rest are still consumed.
  constexpr uint64_t kEdge = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  // Eighteen digits cannot reach the edge: they are taken without the check
  // (and its division) that the digits after them need.
  for (int digits = 0; digits < 18 && *cursor >= '0' && *cursor <= '9'; ++digits, ++cursor)
    magnitude = magnitude * 10 + static_cast<uint64_t>(*cursor - '0');
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
    const uint64_t digit = static_cast<uint64_t>(*cursor - '0');
    magnitude = magnitude > (kEdge - digit) / 10 ? kEdge : magnitude * 10 + digit;
  }
  const int64_t read = negative ? (magnitude == kEdge ? INT64_MIN : -static_cast<int64_t>(magnitude))
                                : static_cast<int64_t>(std::min(magnitude, kEdge - 1));
  *value = std::clamp(read, low, high);
  if (end) *end = cursor;
  return 1;
}

int32_t ParseInt32(const char* text) { return static_cast<int32_t>(ParseNumberIn(text, INT32_MIN, INT32_MAX)); }

int64_t ParseInt64(const char* text) { return ParseNumberIn(text, INT64_MIN, INT64_MAX); }

int64_t ParseNumberIn(const char* text, int64_t low, int64_t high) {
  int64_t value = 0;
  return ParseBoundedNumber(text, low, high, &value) ? value : std::clamp<int64_t>(0, low, high);
}
