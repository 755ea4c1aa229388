// The game's quantities (hit points, stats, money, counts, prices, sizes)
// come from scenario files and scripts. Every sum, difference and product of
// them is worked out wide and held at the edge of the field that stores it,
// so a large or negative input saturates instead of wrapping; every number
// read from text is read whole however many digits it has; and it enters its
// field by the field rules below (an amount's or a code's), in scripts and
// data files alike.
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

// ---- The field rules ------------------------------------------------------------
// A number from a script or a data file enters its field by one of two rules,
// and the code that reads it says which the field holds.
//
// An amount (hit points, counts, quantities, weights, prices, bonuses, armour
// class, points, durations, sizes, distances) is held to the field's own
// range, signed or unsigned as the field is: 40000 in a signed word is 32767,
// -1 in an unsigned count is 0, 300 in a byte is 255. It never wraps.
//
// A code (a tile, a definition, a map, a trigger, a sound, a position, a
// facing, a kind, a flag's bits, a mask) keeps the bits the formats write:
// a value that fits the field's width as signed or as unsigned keeps them
// (-1 in a byte is 255 and 65535 in a signed word is -1: a link facing of -1
// is 255, "keep the facing"; a coordinate of 65535 is -1, "not placed"). A
// code that fits neither is held at the field's edge, except in a byte, which
// keeps the low byte as the formats read a code "as a byte" (300 is 44).
//
// The two never compose: a value enters its field once, by its own rule.
// A 32-bit field is only ever written signed, so both rules hold it to what
// its own type holds.
template <typename T>
constexpr bool FitsField(int64_t value) {
  static_assert(std::is_integral_v<T>);
  if constexpr (sizeof(T) >= sizeof(int32_t)) {
    return ClampTo<T>(value) == value;
  } else {
    using Signed = std::make_signed_t<T>;
    using Unsigned = std::make_unsigned_t<T>;
    return value >= int64_t{std::numeric_limits<Signed>::min()} &&
           value <= int64_t{std::numeric_limits<Unsigned>::max()};
  }
}
// An amount: held to the field's own range.
template <typename T>
constexpr T FitAmount(int64_t value) {
  return ClampTo<T>(value);
}
// A code: its bits when it fits the width either way, else held at the
// field's edge (a byte: its low byte).
template <typename T>
constexpr T FitCode(int64_t value) {
  if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>) {
    return static_cast<T>(static_cast<uint8_t>(value & 0xFF));
  }
  return FitsField<T>(value) ? static_cast<T>(value) : ClampTo<T>(value);
}
// A real number has no bits a field could keep: ClampRealTo holds it.
template <typename T, typename Real>
  requires std::is_floating_point_v<Real>
T FitAmount(Real value) = delete;
template <typename T, typename Real>
  requires std::is_floating_point_v<Real>
T FitCode(Real value) = delete;
// field = value by the amount rule; gives the value stored.
template <typename T>
T StoreAmount(T& field, int64_t value) {
  field = FitAmount<T>(value);
  return field;
}
// field = value by the code rule; gives the value stored.
template <typename T>
T StoreCode(T& field, int64_t value) {
  field = FitCode<T>(value);
  return field;
}
// A number that names something: 1 with *out its bits when it fits the
// field, 0 with *out untouched when it names nothing.
template <typename T>
constexpr int FitName(int64_t value, T* out) {
  if (!FitsField<T>(value)) return 0;
  *out = static_cast<T>(value);
  return 1;
}

// ---- Numbers read from text ------------------------------------------------------
// A decimal number as atoi starts one (spaces, one sign, digits), held to
// [low, high] however long it is. 1 with *value set when the text begins with
// one (end, if given, then points after its digits); 0 with *value = 0 else.
int ParseBoundedNumber(const char* text, int64_t low, int64_t high, int64_t* value, const char** end = nullptr);
// The number at the start of the text held to 32 bits; 0 for none (a script's
// argument, a typed answer).
int32_t ParseInt32(const char* text);
// The same read whole, held only at the 64-bit edges, for a field's own rule
// (StoreAmount, StoreCode, FitName) to take.
int64_t ParseInt64(const char* text);
// The same held to [low, high].
int64_t ParseNumberIn(const char* text, int64_t low, int64_t high);

// The fields of the scans below say their rule: AsAmount(&hp), AsCode(&tile),
// or AsName(&id) for a field that names something (a number that fits it
// neither way names nothing, so the scan stops at it and does not count it:
// the field keeps its value, *cursor points before that number). A field of
// 32 bits or more may be given bare: both rules hold it alike.
template <typename T>
struct NameField {
  T* field;
};
template <typename T>
struct AmountField {
  T* field;
};
template <typename T>
struct CodeField {
  T* field;
};
template <typename T>
constexpr NameField<T> AsName(T* field) {
  return {field};
}
template <typename T>
constexpr AmountField<T> AsAmount(T* field) {
  return {field};
}
template <typename T>
constexpr CodeField<T> AsCode(T* field) {
  return {field};
}

// Numbers from *cursor on, one for each field, as sscanf reads "%d %d ..."
// or "%hu %hd ..." (blanks between them; the first that does not read ends
// it), each read whole and entered into its own field by its own rule. The
// count read; fields past it keep their values, and *cursor points after the
// last number read.
template <typename... Fields>
int ScanFieldsFrom(const char** cursor, Fields... fields) {
  int got = 0;
  int stopped = *cursor == nullptr;
  auto one = [&]<typename Field>(Field field) {
    int64_t value = 0;
    const char* before = *cursor;
    if (stopped || !ParseBoundedNumber(*cursor, INT64_MIN, INT64_MAX, &value, cursor)) {
      stopped = 1;
      return;
    }
    if constexpr (requires { field.field; }) {
      using T = std::remove_pointer_t<decltype(field.field)>;
      if constexpr (std::is_same_v<Field, NameField<T>>) {
        if (!FitName(value, field.field)) {
          *cursor = before;
          stopped = 1;
          return;
        }
      } else if constexpr (std::is_same_v<Field, AmountField<T>>) {
        StoreAmount(*field.field, value);
      } else {
        StoreCode(*field.field, value);
      }
    } else {
      using T = std::remove_pointer_t<Field>;
      static_assert(sizeof(T) >= sizeof(int32_t),
                    "a narrow field says its rule: AsAmount(&field), AsCode(&field) or AsName(&field)");
      StoreAmount(*field, value);
    }
    ++got;
  };
  (one(fields), ...);
  return got;
}
// The same from the start of the text.
template <typename... Fields>
int ScanFields(const char* text, Fields... fields) {
  return ScanFieldsFrom(&text, fields...);
}

// The rule a range's two ends enter their fields by.
enum class FieldRule { kAmount, kCode };
template <FieldRule kRule, typename T>
constexpr T FitByRule(int64_t value) {
  if constexpr (kRule == FieldRule::kAmount) {
    return FitAmount<T>(value);
  } else {
    return FitCode<T>(value);
  }
}

// "low-high" or "n" (both ends n) as a format reads "%hu-%hu" or "%hd-%hd"
// into two fields: each end read whole and entered by the rule given, then a
// high below the low (as the fields hold them), or none readable after the
// dash, raised to the low. 1 when the text begins with a number; 0 with both
// ends 0 else. *fits (when asked) is 1 when every end written fits the
// field, for a range of IDs, which names nothing past it.
template <FieldRule kRule, typename T>
int ParseFieldRange(const char* text, T* low, T* high, int* fits = nullptr) {
  int64_t wide = 0;
  const char* end = nullptr;
  *low = *high = 0;
  if (fits) *fits = 1;
  if (!ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &wide, &end)) return 0;
  if (fits && !FitsField<T>(wide)) *fits = 0;
  *low = *high = FitByRule<kRule, T>(wide);
  if (*end != '-' || !ParseBoundedNumber(end + 1, INT64_MIN, INT64_MAX, &wide)) return 1;
  if (fits && !FitsField<T>(wide)) *fits = 0;
  const T read = FitByRule<kRule, T>(wide);
  if (read > *low) *high = read;
  return 1;
}

// ---- Byte values of the data files --------------------------------------------
// A data file's byte code is a number of which the byte keeps the low byte,
// as the code rule reads bytes. The number is read whole first (in 64 bits),
// so nothing overflows on the way; only the byte is cut. A byte that holds an
// amount takes FitAmount<uint8_t> instead.
constexpr uint8_t LowByte(int64_t value) { return FitCode<uint8_t>(value); }
