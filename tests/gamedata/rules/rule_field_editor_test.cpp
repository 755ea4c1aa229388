/*
 * Drives the text field editor with scripted keys and checks the text it leaves, the key that
 * ended it and the bytes behind its buffer. The cases form one parameter table run through a
 * single test body, with RunText feeding each script to the input the editor reads. Missing
 * parameters have a test of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/text_test_fixture.h"
#include "gamedata/rules/rule_utilities.h"

namespace {

struct FieldCase {
  const char* name;
  const char* keys;
  int bufferSize;
  // At 0 the buffer size alone limits the text.
  int maxLength;
  const char* preset;  // null: no preset shown
  const char* text;
  // The code of the key that ended the field, or 0 when the input closed first.
  int key;
};

class FieldEditor : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldEditor, EditsAndEnds) {
  const FieldCase& c = GetParam();
  RunText(c.keys, [&](CTextDisplay&, CTextInput& input) {
    // Guard bytes behind the buffer show any write past it.
    char storage[80];
    memset(storage, '#', sizeof storage);
    char* buffer = storage;
    // A preset too long for the buffer is cut here, before the editor sees it: "abcdefgh" in 4
    // bytes becomes "abc" and its terminator.
    snprintf(buffer, static_cast<size_t>(c.bufferSize), "%s", c.preset ? c.preset : "");
    // No case expects -1, so a key the editor fails to report is noticed, even where 0 is right.
    int key = -1;
    EXPECT_EQ(GetCCString(buffer, c.bufferSize, &key, &input, c.maxLength, c.preset != nullptr), 1);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(key, c.key);
    for (int i = c.bufferSize; i < static_cast<int>(sizeof storage); ++i) ASSERT_EQ(storage[i], '#') << i;
  });
}

// In the second case the limit of 5 drops f, g, 1 and 2; Backspace then makes room and z gives
// "abcdz". The names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditor,
    testing::Values(
        FieldCase{"EnterEnds", "text abc\nkey RETURN\n", 33, 32, nullptr, "abc", 13},
        FieldCase{"FullFieldTakesOnlyNavigation", "text abcdefg\ntext 12\nkey BACKSPACE\ntext z\nkey RETURN\n", 33, 5,
                  nullptr, "abcdz", 13},
        FieldCase{"FullFieldEndsOnEscape", "text abcde\ntext x\nkey ESCAPE\n", 33, 5, nullptr, "abcde", 27},
        FieldCase{"FullFieldEndsOnUp", "text abcde9\nkey UP\n", 33, 5, nullptr, "abcde", 38},
        FieldCase{"FullFieldEndsOnDown", "text abcde\nkey DOWN\n", 33, 5, nullptr, "abcde", 40},
        // The codes of Up and Down as characters are typed text.
        FieldCase{"AmpersandAndParenthesisAreText", "text a&(\nkey DOWN\n", 33, 5, nullptr, "a&(", 40},
        FieldCase{"NoRoomForAmpersand", "text abcde&(\nkey RETURN\n", 33, 5, nullptr, "abcde", 13},
        FieldCase{"PresetShownAndKept", "text 7\nkey RETURN\n", 33, 5, "12", "127", 13},
        FieldCase{"PresetNotShownStartsEmpty", "text 7\nkey RETURN\n", 33, 5, nullptr, "7", 13},
        // A close cuts the field short: key 0, and no half-typed text.
        FieldCase{"QuitEndsWithKeyZeroAndNoText", "text ab\n", 33, 5, nullptr, "", 0},
        // Without a maximum the buffer is the limit.
        FieldCase{"BufferBoundsAFieldWithoutMaximum", "text abcdefghij\nkey RETURN\n", 4, 0, nullptr, "abc", 13},
        FieldCase{"BufferBoundsALargerMaximum", "text abcdefghij\nkey RETURN\n", 4, 32, nullptr, "abc", 13},
        FieldCase{"LongPresetStaysInsideTheBuffer", "text x\nkey RETURN\n", 4, 0, "abcdefgh", "abc", 13}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The capture spans both calls, so the message appears twice.
TEST(FieldEditorParams, MissingParametersAreRefused) {
  char buffer[8] = "";
  int key = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetCCString(buffer, sizeof buffer, &key, nullptr, 5, 0), 0);
  EXPECT_EQ(GetCCString(nullptr, 8, &key, nullptr, 5, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR (GetCCString): Missing parameter(s)\nERROR (GetCCString): Missing parameter(s)\n");
}

}  // namespace
