// The game's quantities (hit points, stats, money, counts, prices, sizes)
// come from scenario files and scripts. Every sum, difference and product of
// them is worked out wide and held at the edge of the field that stores it,
// so a large or negative input saturates instead of wrapping; and every
// number read from text is held to a range however many digits it has.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// ---- 64-bit arithmetic that saturates ---------------------------------------
constexpr int64_t AddWide(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}
constexpr int64_t SubtractWide(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT64_MAX : INT64_MIN;
  return difference;
}
constexpr int64_t MultiplyWide(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  return product;
}

// ---- Held to a field's own width and sign --------------------------------------
template <typename T>
constexpr T ClampTo(int64_t value) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(int64_t));
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_signed_v<T>) {
    if (value < int64_t{Limits::min()}) return Limits::min();
  } else if (value < 0) {
    return 0;
  }
  if constexpr (sizeof(T) < sizeof(int64_t) || std::is_signed_v<T>) {
    if (value > static_cast<int64_t>(Limits::max())) return Limits::max();
  }
  return static_cast<T>(value);
}
// A real number truncated towards zero and held to the field; NaN gives 0.
template <typename T>
T ClampRealTo(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

template <typename T>
constexpr T AddClamped(int64_t a, int64_t b) { return ClampTo<T>(AddWide(a, b)); }
template <typename T>
constexpr T SubtractClamped(int64_t a, int64_t b) { return ClampTo<T>(SubtractWide(a, b)); }
template <typename T>
constexpr T MultiplyClamped(int64_t a, int64_t b) { return ClampTo<T>(MultiplyWide(a, b)); }

// field += delta, held to the field; gives the change that was made, the
// amount a message reports.
template <typename T>
int64_t AddToField(T& field, int64_t delta) {
  const int64_t before = static_cast<int64_t>(field);
  field = AddClamped<T>(before, delta);
  return static_cast<int64_t>(field) - before;
}
// field = value, held to the field; gives the value stored.
template <typename T>
T StoreClamped(T& field, int64_t value) {
  field = ClampTo<T>(value);
  return field;
}

inline int16_t ClampShort(int64_t value) { return ClampTo<int16_t>(value); }
inline int32_t ClampToInt32(int64_t value) { return ClampTo<int32_t>(value); }

// ---- Sizes from files ----------------------------------------------------------------
// The longest side (in pixels, cells or rows) that an image, a view or a
// grid read from a file may have: its square stays far inside memory and
// its products inside 32 bits.
inline constexpr int kMaxDimension = 4096;

// ---- Numbers read from text ------------------------------------------------------
// A decimal number as atoi starts one (spaces, one sign, digits), held to
// [low, high] however long it is. 1 with *value set when the text begins with
// one (end, if given, then points after its digits); 0 with *value = 0 else.
int ParseBoundedNumber(const char* text, int64_t low, int64_t high, int64_t* value, const char** end = nullptr);
// The number at the start of the text held to 32 bits; 0 for none (a script's
// argument, a typed answer).
int32_t ParseInt32(const char* text);
// The same read whole, held only at the 64-bit edges, for a field's own rule
// (StoreClamped, StoreFileNumber, LowByte) to take.
int64_t ParseInt64(const char* text);
// The same held to [low, high].
int64_t ParseNumberIn(const char* text, int64_t low, int64_t high);
// "low-high" or "n" (both ends n), each end held to [least, most]; a high
// below the low, or none readable after the dash, is raised to the low. 1
// when the text begins with a number; 0 with both ends 0 (held) else.
int ParseNumberRange(const char* text, int64_t least, int64_t most, int64_t* low, int64_t* high);

// Numbers from *cursor on, one for each field, as sscanf reads "%d %d ..."
// (blanks between them; the first that does not read ends it), each read
// whole and held to its own field's width and sign. The count read; fields
// past it keep their values, and *cursor points after the last number read.
template <typename... T>
int ScanClampedFrom(const char** cursor, T*... fields) {
  int got = 0;
  int stopped = *cursor == nullptr;
  auto one = [&](auto* field) {
    int64_t value = 0;
    if (stopped || !ParseBoundedNumber(*cursor, INT64_MIN, INT64_MAX, &value, cursor)) {
      stopped = 1;
      return;
    }
    StoreClamped(*field, value);
    ++got;
  };
  (one(fields), ...);
  return got;
}
// The same from the start of the text.
template <typename... T>
int ScanClamped(const char* text, T*... fields) {
  return ScanClampedFrom(&text, fields...);
}

// ---- Byte values of the data files --------------------------------------------
// A data file's byte value is a number of which the byte keeps the low byte,
// as the files' own rules read bytes. The number is read whole first (in 64
// bits), so nothing overflows on the way; only the byte is cut.
constexpr uint8_t LowByte(int64_t value) { return static_cast<uint8_t>(value & 0xFF); }
// A number read from a data file into its field: a byte keeps the low byte,
// every wider field is held at its edges.
template <typename T>
void StoreFileNumber(T& field, int64_t value) {
  if constexpr (std::is_same_v<T, uint8_t>)
    field = LowByte(value);
  else
    StoreClamped(field, value);
}
