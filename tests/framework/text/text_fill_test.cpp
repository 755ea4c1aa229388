// Values written into texts from data: in order, whatever the letter, and
// nothing else of the text taken as a conversion.
#include <gtest/gtest.h>

#include <string>

#include "framework/text/text_fill.h"

namespace {

TEST(TextFill, ValuesGoWhereTheTextNamesThemAndNothingElseIsConverted) {
  struct Row {
    const char* text;
    std::string filled;
  };
  const Row rows[] = {
      {"%s for %d (%d)? ", "Torch for 9 (1)? "},
      {"100%% sure: %s", "100% sure: Torch"},
      {"%d gold for %s", "Torch gold for 9"},  // each takes the next value as it is
      {"%n%x%p%", "%n%x%p%"},
      {"%s %d %d %d %s", "Torch 9 1 %d %s"},   // past the last value: as written
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FillTextValues(row.text, {"Torch", 9, 1}), row.filled) << row.text;
  }
  EXPECT_EQ(FillTextValues(nullptr, {1}), "");
  EXPECT_EQ(FillTextValues("Cost: %d, pay? ", {int64_t{6000000000}}), "Cost: 6000000000, pay? ");
}

TEST(TextFill, NumberTextsTakeTheirValuesAtPercentDOnly) {
  struct Row {
    const char* text;
    std::string filled;
  };
  const Row rows[] = {
      {"Pay %d now? ", "Pay 30 now? "},
      {"Pay %s now? ", "Pay %s now? "},  // no text value: written as it stands
      {"%s %d of %d%%", "%s 30 of 80%"},
      {"%n%x %d %d %d", "%n%x 30 80 %d"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FillNumberValues(row.text, {30, 80}), row.filled) << row.text;
  }
  EXPECT_EQ(FillNumberValues(nullptr, {1}), "");
}

}  // namespace
