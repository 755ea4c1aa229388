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
  // Digits past the 64-bit range saturate; the rest are still consumed.
  int64_t magnitude = 0;
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor)
    magnitude = AddWide(MultiplyWide(magnitude, 10), *cursor - '0');
  const int64_t read = negative ? -magnitude : magnitude;
  *value = std::clamp(read, low, high);
  if (end) *end = cursor;
  return 1;
}

int32_t ParseInt32(const char* text) { return static_cast<int32_t>(ParseNumberIn(text, INT32_MIN, INT32_MAX)); }

int64_t ParseNumberIn(const char* text, int64_t low, int64_t high) {
  int64_t value = 0;
  return ParseBoundedNumber(text, low, high, &value) ? value : std::clamp<int64_t>(0, low, high);
}

int ParseNumberRange(const char* text, int64_t least, int64_t most, int64_t* low, int64_t* high) {
  const char* end = nullptr;
  if (!ParseBoundedNumber(text, least, most, low, &end)) {
    *low = *high = std::clamp<int64_t>(0, least, most);
    return 0;
  }
  if (*end != '-' || !ParseBoundedNumber(end + 1, least, most, high) || *high < *low) *high = *low;
  return 1;
}
