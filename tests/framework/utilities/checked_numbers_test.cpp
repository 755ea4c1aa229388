// The checked helpers for the game's quantities: each sum, difference and
// product held at the edge of its field's own width and sign, and numbers
// read from text held to their range however many digits they have.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "framework/utilities/checked_numbers.h"

namespace {

TEST(CheckedNumbers, EachFieldIsHeldAtItsOwnEdges) {
  struct Row {
    int64_t value;
    int64_t asInt16, asUInt16, asInt32, asUInt8, asUInt32;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0, 0},
      {-1, -1, 0, -1, 0, 0},
      {32767, 32767, 32767, 32767, 255, 32767},
      {32768, 32767, 32768, 32768, 255, 32768},
      {-32768, -32768, 0, -32768, 0, 0},
      {-32769, -32768, 0, -32769, 0, 0},
      {65535, 32767, 65535, 65535, 255, 65535},
      {65536, 32767, 65535, 65536, 255, 65536},
      {INT32_MAX, 32767, 65535, INT32_MAX, 255, INT32_MAX},
      {int64_t{INT32_MAX} + 1, 32767, 65535, INT32_MAX, 255, int64_t{INT32_MAX} + 1},
      {INT32_MIN, -32768, 0, INT32_MIN, 0, 0},
      {int64_t{INT32_MIN} - 1, -32768, 0, INT32_MIN, 0, 0},
      {int64_t{UINT32_MAX} + 1, 32767, 65535, INT32_MAX, 255, UINT32_MAX},
      {INT64_MAX, 32767, 65535, INT32_MAX, 255, UINT32_MAX},
      {INT64_MIN, -32768, 0, INT32_MIN, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(ClampTo<int16_t>(row.value), row.asInt16);
    EXPECT_EQ(ClampTo<uint16_t>(row.value), row.asUInt16);
    EXPECT_EQ(ClampTo<int32_t>(row.value), row.asInt32);
    EXPECT_EQ(ClampTo<uint8_t>(row.value), row.asUInt8);
    EXPECT_EQ(ClampTo<uint32_t>(row.value), row.asUInt32);
  }
  EXPECT_EQ(ClampTo<int64_t>(INT64_MIN), INT64_MIN);
  EXPECT_EQ(ClampTo<uint64_t>(-5), 0u);
  EXPECT_EQ(ClampTo<uint64_t>(INT64_MAX), uint64_t{INT64_MAX});
}

TEST(CheckedNumbers, ArithmeticSaturatesInsteadOfWrapping) {
  struct Row {
    char op;
    int64_t a, b;
    int64_t wide;   // the 64-bit result
    int32_t asInt32;
    int16_t asInt16;
  };
  const Row rows[] = {
      {'+', 30, -99999999, -99999969, -99999969, -32768},
      {'+', 32767, 1, 32768, 32768, 32767},
      {'+', INT32_MAX, INT32_MAX, int64_t{INT32_MAX} * 2, INT32_MAX, 32767},
      {'+', INT64_MAX, 1, INT64_MAX, INT32_MAX, 32767},
      {'+', INT64_MIN, -1, INT64_MIN, INT32_MIN, -32768},
      {'-', 30, 99999999, -99999969, -99999969, -32768},
      {'-', 8, 65536, -65528, -65528, -32768},
      {'-', INT64_MIN, 1, INT64_MIN, INT32_MIN, -32768},
      {'-', 0, INT64_MIN, INT64_MAX, INT32_MAX, 32767},
      {'*', 2000000000, 3, 6000000000, INT32_MAX, 32767},
      {'*', 1000000, 255, 255000000, 255000000, 32767},
      {'*', INT64_MAX / 2 + 1, 2, INT64_MAX, INT32_MAX, 32767},
      {'*', INT64_MIN, -1, INT64_MAX, INT32_MAX, 32767},
      {'*', -4000000000000000000, 3, INT64_MIN, INT32_MIN, -32768},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + row.op + std::to_string(row.b));
    switch (row.op) {
      case '+':
        EXPECT_EQ(AddWide(row.a, row.b), row.wide);
        EXPECT_EQ(AddClamped<int32_t>(row.a, row.b), row.asInt32);
        EXPECT_EQ(AddClamped<int16_t>(row.a, row.b), row.asInt16);
        break;
      case '-':
        EXPECT_EQ(SubtractWide(row.a, row.b), row.wide);
        EXPECT_EQ(SubtractClamped<int32_t>(row.a, row.b), row.asInt32);
        EXPECT_EQ(SubtractClamped<int16_t>(row.a, row.b), row.asInt16);
        break;
      default:
        EXPECT_EQ(MultiplyWide(row.a, row.b), row.wide);
        EXPECT_EQ(MultiplyClamped<int32_t>(row.a, row.b), row.asInt32);
        EXPECT_EQ(MultiplyClamped<int16_t>(row.a, row.b), row.asInt16);
    }
  }
}

TEST(CheckedNumbers, AFieldTakesWhatFitsAndSaysWhatChanged) {
  struct Row {
    int16_t start;
    int64_t delta;
    int16_t after;
    int64_t change;
  };
  const Row rows[] = {
      {30, 99999, 32767, 32737},      // the amount a heal reports
      {30, -99999999, -32768, -32798},
      {32767, 1, 32767, 0},
      {-32768, -1, -32768, 0},
      {0, INT64_MIN, -32768, -32768},
      {5, -3, 2, -3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.delta);
    int16_t field = row.start;
    EXPECT_EQ(AddToField(field, row.delta), row.change);
    EXPECT_EQ(field, row.after);
  }
  uint8_t byte = 250;
  EXPECT_EQ(AddToField(byte, 10), 5);
  EXPECT_EQ(byte, 255);
  uint16_t word = 0;
  EXPECT_EQ(StoreClamped(word, -7), 0);
  EXPECT_EQ(ClampRealTo<int32_t>(3e30), INT32_MAX);
  EXPECT_EQ(ClampRealTo<int32_t>(-3e30), INT32_MIN);
  EXPECT_EQ(ClampRealTo<int16_t>(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(ClampRealTo<int16_t>(-2.9), -2);
}

TEST(CheckedNumbers, NumbersFromTextAreHeldToTheirRange) {
  struct Row {
    const char* text;
    int read;             // a number began the text
    int32_t value;        // held to 32 bits
    const char* rest;     // where the number ended
  };
  const Row rows[] = {
      {"42", 1, 42, ""},
      {"  -17x", 1, -17, "x"},
      {"+5d6", 1, 5, "d6"},
      {"2147483647", 1, INT32_MAX, ""},
      {"2147483648", 1, INT32_MAX, ""},
      {"-2147483648", 1, INT32_MIN, ""},
      {"-2147483649", 1, INT32_MIN, ""},
      {"99999999999999999999999999 rest", 1, INT32_MAX, " rest"},
      {"-99999999999999999999999999", 1, INT32_MIN, ""},
      {"", 0, 0, ""},
      {"-", 0, 0, "-"},
      {"x1", 0, 0, "x1"},
      {"- 3", 0, 0, "- 3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    int64_t value = -1;
    const char* end = nullptr;
    EXPECT_EQ(ParseBoundedNumber(row.text, INT32_MIN, INT32_MAX, &value, &end), row.read);
    EXPECT_EQ(value, row.value);
    EXPECT_STREQ(end, row.rest);
    EXPECT_EQ(ParseInt32(row.text), row.value);
  }
  int64_t value = -1;
  EXPECT_EQ(ParseBoundedNumber(nullptr, 0, 9, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(ParseInt32(nullptr), 0);
  EXPECT_EQ(ParseNumberIn("70000", 0, UINT16_MAX), UINT16_MAX);
  EXPECT_EQ(ParseNumberIn("-5", 0, UINT16_MAX), 0);
  EXPECT_EQ(ParseNumberIn("none", 3, 9), 3);  // no number: 0 held to the range
  // The 64-bit edges read exactly, and one past each holds there.
  const struct {
    const char* text;
    int64_t value;
  } edges[] = {
      {"9223372036854775807", INT64_MAX},  {"9223372036854775808", INT64_MAX},
      {"-9223372036854775807", -INT64_MAX}, {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", INT64_MIN},  {"-99999999999999999999999", INT64_MIN},
  };
  for (const auto& edge : edges) EXPECT_EQ(ParseNumberIn(edge.text, INT64_MIN, INT64_MAX), edge.value) << edge.text;
}

// Each field of a row says its rule: an amount is held to its range, a code
// keeps its bits (a byte code its low byte).
TEST(CheckedNumbers, RowsOfNumbersEachEnterTheirOwnFieldByItsRule) {
  struct Row {
    const char* text;
    int read;
    uint16_t wordCode;
    int16_t shortAmount;
    uint8_t byteCode;
    uint8_t byteAmount;
    const char* rest;  // where the cursor stops
  };
  const Row rows[] = {
      {"65535 -32768 255 255 x", 4, 65535, -32768, 255, 255, " x"},
      {"65536 32768 256 256", 4, 65535, 32767, 0, 255, ""},
      {"-1 40000 -1 -1", 4, 65535, 32767, 255, 0, ""},
      {"-32769 -32769 300 300", 4, 0, -32768, 44, 255, ""},
      {"99999999999999999999999 -99999999999999999999999 7 7", 4, 65535, -32768, 7, 7, ""},
      {"12 x 5", 1, 12, 9, 9, 9, " x 5"},  // the first that does not read ends the row
      {"", 0, 9, 9, 9, 9, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    uint16_t wordCode = 9;
    int16_t shortAmount = 9;
    uint8_t byteCode = 9, byteAmount = 9;
    const char* cursor = row.text;
    EXPECT_EQ(ScanFieldsFrom(&cursor, AsCode(&wordCode), AsAmount(&shortAmount), AsCode(&byteCode),
                             AsAmount(&byteAmount)),
              row.read);
    EXPECT_EQ(wordCode, row.wordCode);
    EXPECT_EQ(shortAmount, row.shortAmount);
    EXPECT_EQ(byteCode, row.byteCode);
    EXPECT_EQ(byteAmount, row.byteAmount);
    EXPECT_STREQ(cursor, row.rest);
  }
  const char* none = nullptr;
  int32_t wide = 9;
  EXPECT_EQ(ScanFieldsFrom(&none, &wide), 0);
  EXPECT_EQ(ScanFields(nullptr, &wide), 0);
  EXPECT_EQ(wide, 9);
  // A field of 32 bits may be given bare: both rules hold it to its range.
  EXPECT_EQ(ScanFields("99999999999", &wide), 1);
  EXPECT_EQ(wide, INT32_MAX);
}

// A field that names something (AsName) takes a number only when it fits the
// field either way; one past it names nothing, so the scan stops before it
// and the amount after it is not read either.
TEST(CheckedNumbers, ANamedFieldInARowRefusesWhatItCannotName) {
  struct Row {
    const char* text;
    int read;
    uint16_t id;
    int16_t amount;
    const char* rest;
  };
  const Row rows[] = {
      {"65535 -32768", 2, 65535, -32768, ""},
      {"-1 40000", 2, 65535, 32767, ""},
      {"-32768 1", 2, 32768, 1, ""},
      {"65536 5", 0, 9, 9, "65536 5"},
      {"65545 5", 0, 9, 9, "65545 5"},
      {"-32769 5", 0, 9, 9, "-32769 5"},
      {"99999999999999999999 5", 0, 9, 9, "99999999999999999999 5"},
      {"7 70000", 2, 7, 32767, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    uint16_t id = 9;
    int16_t amount = 9;
    const char* cursor = row.text;
    EXPECT_EQ(ScanFieldsFrom(&cursor, AsName(&id), AsAmount(&amount)), row.read);
    EXPECT_EQ(id, row.id);
    EXPECT_EQ(amount, row.amount);
    EXPECT_STREQ(cursor, row.rest);
  }
  // A name after an amount: the amount is counted, the name is not.
  uint8_t count = 0;
  int16_t slot = 3;
  EXPECT_EQ(ScanFields("300 65536", AsAmount(&count), AsName(&slot)), 1);
  EXPECT_EQ(count, 255);
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(ScanFields("300 65535", AsAmount(&count), AsName(&slot)), 2);
  EXPECT_EQ(slot, -1);
}

// The two rules side by side, each field's maximum, one past it and the most
// negative value it takes as rows: an amount never wraps (HP 40000 is 32767,
// an AC of 100042 is 32767, -1 items are 0), a code keeps the bits the
// formats write (65535 for "none" is -1 in a signed word, -1 in a byte is
// 255) and one past both widths names nothing as an ID.
TEST(CheckedNumbers, AnAmountIsHeldToItsRangeAndACodeKeepsItsBits) {
  struct Row {
    int64_t value;
    int fitsByte, fitsWord;
    uint8_t codeUInt8, amountUInt8;
    int8_t codeInt8, amountInt8;
    uint16_t codeUInt16, amountUInt16;
    int16_t codeInt16, amountInt16;
  };
  const Row rows[] = {
      {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {127, 1, 1, 127, 127, 127, 127, 127, 127, 127, 127},
      {128, 1, 1, 128, 128, -128, 127, 128, 128, 128, 128},
      {255, 1, 1, 255, 255, -1, 127, 255, 255, 255, 255},
      {256, 0, 1, 0, 255, 0, 127, 256, 256, 256, 256},
      {300, 0, 1, 44, 255, 44, 127, 300, 300, 300, 300},
      {-1, 1, 1, 255, 0, -1, -1, 65535, 0, -1, -1},
      {-128, 1, 1, 128, 0, -128, -128, 65408, 0, -128, -128},
      {-129, 0, 1, 127, 0, 127, -128, 65407, 0, -129, -129},
      {32767, 0, 1, 255, 255, -1, 127, 32767, 32767, 32767, 32767},
      {32768, 0, 1, 0, 255, 0, 127, 32768, 32768, -32768, 32767},
      {40000, 0, 1, 0x40, 255, 0x40, 127, 40000, 40000, -25536, 32767},
      {65535, 0, 1, 255, 255, -1, 127, 65535, 65535, -1, 32767},
      {65536, 0, 0, 0, 255, 0, 127, 65535, 65535, 32767, 32767},
      {100042, 0, 0, 0xCA, 255, -54, 127, 65535, 65535, 32767, 32767},
      {-32768, 0, 1, 0, 0, 0, -128, 32768, 0, -32768, -32768},
      {-32769, 0, 0, 255, 0, -1, -128, 0, 0, -32768, -32768},
      {INT64_MAX, 0, 0, 255, 255, -1, 127, 65535, 65535, 32767, 32767},
      {INT64_MIN, 0, 0, 0, 0, 0, -128, 0, 0, -32768, -32768},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(FitsField<uint8_t>(row.value), row.fitsByte != 0);
    EXPECT_EQ(FitsField<int8_t>(row.value), row.fitsByte != 0);
    EXPECT_EQ(FitsField<uint16_t>(row.value), row.fitsWord != 0);
    EXPECT_EQ(FitsField<int16_t>(row.value), row.fitsWord != 0);
    EXPECT_EQ(FitCode<uint8_t>(row.value), row.codeUInt8);
    EXPECT_EQ(FitAmount<uint8_t>(row.value), row.amountUInt8);
    EXPECT_EQ(LowByte(row.value), row.codeUInt8);
    EXPECT_EQ(FitCode<int8_t>(row.value), row.codeInt8);
    EXPECT_EQ(FitAmount<int8_t>(row.value), row.amountInt8);
    EXPECT_EQ(FitCode<uint16_t>(row.value), row.codeUInt16);
    EXPECT_EQ(FitAmount<uint16_t>(row.value), row.amountUInt16);
    EXPECT_EQ(FitCode<int16_t>(row.value), row.codeInt16);
    EXPECT_EQ(FitAmount<int16_t>(row.value), row.amountInt16);
    uint16_t named = 7;
    EXPECT_EQ(FitName(row.value, &named), row.fitsWord);
    EXPECT_EQ(named, row.fitsWord ? row.codeUInt16 : 7);  // a refused name leaves the field alone
    int16_t stored = 0;
    EXPECT_EQ(StoreAmount(stored, row.value), row.amountInt16);
    EXPECT_EQ(stored, row.amountInt16);
    EXPECT_EQ(StoreCode(stored, row.value), row.codeInt16);
    EXPECT_EQ(stored, row.codeInt16);
  }
  // A 32-bit field is written signed only: past its own range both rules hold it.
  for (int64_t value : {int64_t{INT32_MIN}, int64_t{INT32_MAX} + 1, int64_t{UINT32_MAX}, int64_t{-1}}) {
    EXPECT_EQ(FitCode<int32_t>(value), FitAmount<int32_t>(value)) << value;
    EXPECT_EQ(FitCode<uint32_t>(value), FitAmount<uint32_t>(value)) << value;
  }
  EXPECT_EQ(FitAmount<int32_t>(int64_t{UINT32_MAX}), INT32_MAX);
  EXPECT_EQ(FitAmount<uint32_t>(-1), 0u);
  EXPECT_FALSE(FitsField<int32_t>(int64_t{INT32_MIN} - 1));
  EXPECT_EQ(FitCode<int64_t>(INT64_MIN), INT64_MIN);
}

// "%hu-%hu" and "%hd-%hd" read into their fields: each end by the rule
// given, then a high below the low raised to it.
TEST(CheckedNumbers, RangesFromTextEnterTheirFieldsByTheirRule) {
  struct Row {
    const char* text;
    int read, fits;
    uint16_t low, high;
    int16_t signedLow, signedHigh;
    int16_t amountLow, amountHigh;
  };
  const Row rows[] = {
      {"3-7", 1, 1, 3, 7, 3, 7, 3, 7},
      {"7-3", 1, 1, 7, 7, 7, 7, 7, 7},
      {"5", 1, 1, 5, 5, 5, 5, 5, 5},
      {"5-", 1, 1, 5, 5, 5, 5, 5, 5},
      {"5-x", 1, 1, 5, 5, 5, 5, 5, 5},
      {"-1", 1, 1, 65535, 65535, -1, -1, -1, -1},
      {"0-65535", 1, 1, 0, 65535, 0, 0, 0, 32767},
      {"65535", 1, 1, 65535, 65535, -1, -1, 32767, 32767},
      {"65545", 1, 0, 65535, 65535, 32767, 32767, 32767, 32767},
      {"3-65546", 1, 0, 3, 65535, 3, 32767, 3, 32767},
      {"-9-3", 1, 1, 65527, 65527, -9, 3, -9, 3},
      {"-32768", 1, 1, 32768, 32768, -32768, -32768, -32768, -32768},
      {"-32769", 1, 0, 0, 0, -32768, -32768, -32768, -32768},
      {"-99999999999-99999999999", 1, 0, 0, 65535, -32768, 32767, -32768, 32767},
      {"x", 0, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    uint16_t low = 1, high = 1;
    int fits = -1;
    EXPECT_EQ(ParseFieldRange<FieldRule::kCode>(row.text, &low, &high, &fits), row.read);
    EXPECT_EQ(fits, row.fits);
    EXPECT_EQ(low, row.low);
    EXPECT_EQ(high, row.high);
    int16_t signedLow = 1, signedHigh = 1;
    EXPECT_EQ(ParseFieldRange<FieldRule::kCode>(row.text, &signedLow, &signedHigh), row.read);
    EXPECT_EQ(signedLow, row.signedLow);
    EXPECT_EQ(signedHigh, row.signedHigh);
    int16_t amountLow = 1, amountHigh = 1;
    EXPECT_EQ(ParseFieldRange<FieldRule::kAmount>(row.text, &amountLow, &amountHigh), row.read);
    EXPECT_EQ(amountLow, row.amountLow);
    EXPECT_EQ(amountHigh, row.amountHigh);
  }
}

}  // namespace
