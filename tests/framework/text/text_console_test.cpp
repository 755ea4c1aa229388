/*
 * Tests the console functions that print to the current text display and read typed lines, numbers
 * and single keys from it. RunText gets a script of "text" and "key" lines as the keyboard and
 * passes the display and input to the test body, so the order of reads in a body must match the
 * order of keys in its script. Results are checked both as return values and as the text left in
 * the display's ring. The input mode outlasts a run, so the test that changes it also puts it
 * back.
 */
#include "framework/text/text_console.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/text_test_fixture.h"

namespace {

// ---- Printing ----------------------------------------------------------------------------

TEST(TextConsolePrint, FormattedOutputIsCutAtThePrintBuffer) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    std::string longText(600, 'x');
    EXPECT_EQ(TDPrintLine("%s", longText.c_str()), 1);
    std::string shown;
    for (int line = 0; line < 8; ++line) shown += RingLine(display, line);
    EXPECT_EQ(shown, std::string(511, 'x'));
    EXPECT_EQ(display.GetBufferLine(), 7);
  });
}

TEST(TextConsolePrint, RawTextsAreNeverFormats) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    // Read as a format, this would fetch arguments that were not passed, and %n would even write
    // through one. It has to appear unchanged.
    TDPrintLineRaw("100%s %d %n");
    TDPrint("%s", "CMD: ");
    TDPrintLines("a\nb");
    TDPrintLine(nullptr);  // an empty line
    TDPrintLineClipped("%s", std::string(90, 'c').c_str());
    EXPECT_EQ(RingLine(display, 0), "100%s %d %n");
    EXPECT_EQ(RingLine(display, 1), "CMD: a");
    EXPECT_EQ(RingLine(display, 2), "b");
    EXPECT_EQ(RingLine(display, 3), std::string(80, 'c'));
    EXPECT_EQ(RingLine(display, 4), "");
  });
}

TEST(TextConsolePrint, WithoutADisplayTheTextGoesToStandardOutput) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(TDPrintLine("ERROR (%s): %d", "Loader", 7), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (Loader): 7\n");
}

TEST(TextConsoleSwitch, SwitchBlanksTheOldDisplayAndMovesTheInput) {
  RunText("key A\n", [](CTextDisplay& display, CTextInput& input) {
    CTextDisplay page;
    page.Attach(GetMainWindow(), 0, 0);
    // The size has to come before InitBuffer, which fails on a display without one, and the window
    // before the font, which an unattached display refuses.
    page.SetSize(40, 10);
    ASSERT_EQ(page.InitBuffer(10), 1);
    ASSERT_EQ(page.SetDefaultFont(1, nullptr), 1);
    EXPECT_EQ(TDSwitch(nullptr), 0);
    EXPECT_EQ(TDSwitch(&display), 1);
    ASSERT_EQ(TDSwitch(&page), 1);
    EXPECT_EQ(TDGetCurrent(), &page);
    EXPECT_EQ(input.GetDisplay(), &page);
    EXPECT_EQ(TDGetKeyEcho(), 'A');
    EXPECT_EQ(RingLine(page, 0), "A");
    EXPECT_EQ(RingLine(display, 0), "");
    // page is a local object, so the console must be switched away from it before it is destroyed.
    TDSwitch(&display);
  });
}

// ---- Lines and numbers --------------------------------------------------------------------

struct NumberCase {
  const char* typed;
  int read;
  long long stored;  // kKept: left as it was
};
// Marks "unchanged" and so cannot serve as an expected value; no case stores it.
constexpr long long kKept = LLONG_MIN;

// Types the case's text (nothing for "") and RETURN, and reads it into a value
// that holds `before` until then.
template <class T>
void ExpectNumberRead(const NumberCase& c, int (*read)(T*), T before) {
  SCOPED_TRACE(c.typed);
  // "-42" becomes "text -42" and "key RETURN" on lines of their own, an empty case just "key
  // RETURN".
  std::string keys = std::string(*c.typed ? "text " : "") + c.typed + (*c.typed ? "\n" : "") + "key RETURN\n";
  RunText(keys.c_str(), [&](CTextDisplay&, CTextInput&) {
    T value = before;
    EXPECT_EQ(read(&value), c.read);
    EXPECT_EQ(value, c.stored == kKept ? before : static_cast<T>(c.stored));
  });
}

TEST(TextConsoleNumbers, WordAndByteRanges) {
  // Out-of-range input must not wrap: 70000 would leave 4464 in 16 bits and -1 would leave 65535,
  // but both store 0. An empty line returns 0 and keeps the old value, and "12ab" is read up to
  // its first letter.
  const NumberCase words[] = {{"70000", 1, 0}, {"65535", 1, 65535}, {"-1", 1, 0}, {"", 0, kKept}, {"12ab", 1, 12}};
  for (const NumberCase& c : words) ExpectNumberRead<uint16_t>(c, TDInputWord, 4321);
  const NumberCase bytes[] = {{"300", 1, 0}, {"255", 1, 255}, {"", 0, kKept}};
  for (const NumberCase& c : bytes) ExpectNumberRead<uint8_t>(c, TDInputByte, 7);
}

// A number past its field stores 0, which the prompts refuse: 65537 is no
// answer 1, 4294967297 none of 1.
TEST(TextConsoleNumbers, IntAndShortPastTheirFieldsStoreZero) {
  const NumberCase shorts[] = {{"-42", 1, -42},  {"32767", 1, 32767}, {"-32768", 1, -32768}, {"32768", 1, 0},
                               {"65537", 1, 0},  {"-32769", 1, 0},    {"", 0, kKept}};
  for (const NumberCase& c : shorts) ExpectNumberRead<int16_t>(c, TDInputShort, 99);
  const NumberCase ints[] = {{"-42", 1, -42},
                             {"2147483647", 1, 2147483647},
                             {"-2147483648", 1, -2147483648LL},
                             {"4294967297", 1, 0},
                             {"99999999999999999999", 1, 0},
                             {"", 0, kKept}};
  for (const NumberCase& c : ints) ExpectNumberRead<int>(c, TDInputInt, 99);
  // The number that int turns into 0 is stored whole here, up to the largest signed 64-bit value.
  const NumberCase wide[] = {{"4294967297", 1, 4294967297LL}, {"9223372036854775807", 1, 9223372036854775807LL}};
  for (const NumberCase& c : wide) ExpectNumberRead<int64_t>(c, TDInputWide, 99);
}

TEST(TextConsoleLines, LongestLineKeepsRoomForItsZero) {
  std::string typed(520, 'k');
  std::string keys = "text " + typed + "\n";
  RunText(keys.c_str(), [](CTextDisplay&, CTextInput&) {
    // The script has no RETURN, yet the read comes back with a full line; the last 8 of the 520
    // characters are not part of it.
    char* line = TDInputString(600);  // outside 1 to 512: 512
    EXPECT_EQ(std::string(line), std::string(512, 'k'));
    EXPECT_EQ(line, TDGetInputBuffer());
  });
}

TEST(TextConsoleLines, PresetsAreShownAndCut) {
  // The last two Returns end the full lines of the long presets (a window
  // closed in the meantime would make every later line a cancel).
  RunText("text d\nkey RETURN\nkey RETURN\nkey HOME\nkey END\nkey RETURN\nkey RETURN\nkey RETURN\n",
          [](CTextDisplay& display, CTextInput&) {
    char* text = nullptr;
    EXPECT_EQ(TDInputDefault(&text, "abc"), 1);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(TDInputDefault(&text, nullptr), 0);  // an empty line
    EXPECT_EQ(TDEditDefault(&text, "hello"), 1);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(RingLine(display, 0), "abcd");
    EXPECT_EQ(RingLine(display, 2), "hello");
    // A preset longer than the buffer is cut; the full line ends the input at once.
    std::string longPreset(600, 'p');
    EXPECT_EQ(TDInputDefault(&text, longPreset.c_str()), 1);
    EXPECT_EQ(std::string(text), std::string(512, 'p'));
    EXPECT_EQ(TDEditDefault(&text, longPreset.c_str()), 1);
    EXPECT_EQ(std::string(text), std::string(512, 'p'));
  });
}

TEST(TextConsoleLines, InputModes) {
  TDSetInputMode(0);
  // With 0 stored, the caller's argument decides and 0 there means mode 1. A stored mode other
  // than 0 wins over the argument, as the 3 below does over 1.
  EXPECT_EQ(TDGetInputMode(0), 1);
  EXPECT_EQ(TDGetInputMode(2), 2);
  TDSetInputMode(3);
  EXPECT_EQ(TDGetInputMode(1), 3);
  // Mode 3 edits in insert mode.
  RunText("text abc\nkey HOME\ntext X\nkey END\nkey RETURN\n", [](CTextDisplay&, CTextInput&) {
    EXPECT_STREQ(TDInputStringMode(20, 1), "Xabc");
  });
  TDSetInputMode(2);
  RunText("text abc\nkey HOME\ntext X\nkey END\nkey RETURN\n", [](CTextDisplay&, CTextInput&) {
    EXPECT_STREQ(TDEditString(20), "Xbc");
  });
  // The setting is global and would change how later tests edit their lines.
  TDSetInputMode(0);
}

// ---- Prompts ------------------------------------------------------------------------------------

TEST(TextConsolePrompts, YesNoQuestions) {
  RunText("key y\nkey X\nkey Y\nkey A\nkey B\nkey n\n", [](CTextDisplay& display, CTextInput&) {
    EXPECT_EQ(AskYesNo(), 1);
    // X counts as no: a key other than y is an answer here, while the strict question below goes
    // on waiting for a valid one.
    EXPECT_EQ(AskYesNo(), 0);
    EXPECT_EQ(ConfirmQuit(), 1);
    EXPECT_EQ(AskYesNoStrict(), 0);  // A and B are ignored
    EXPECT_EQ(RingLine(display, 0), "YES");
    EXPECT_EQ(RingLine(display, 1), "NO");
    EXPECT_EQ(RingLine(display, 2), "Are you sure you want to quit? YES");
    EXPECT_EQ(RingLine(display, 3), "NO");
    EXPECT_EQ(RingLine(display, 4), "");
    EXPECT_EQ(AskYesNoStrict(), 0);  // quit: no echo
    EXPECT_EQ(RingLine(display, 4), "");
  });
}

TEST(TextConsolePrompts, PressAnyKey) {
  RunText("key q\nkey A\n", [](CTextDisplay& display, CTextInput&) {
    display.EnableCaret(1);
    display.CreateCaret();
    // Leaves the cursor at column 7 of an open line. PressAnyKey must erase just its own prompt
    // and return there, with the caret still enabled.
    TDPrint("%s", "before ");
    EXPECT_EQ(PressAnyKey(), 2);
    EXPECT_EQ(RingLine(display, 0), "before");  // the prompt is taken back
    EXPECT_EQ(display.GetCursorColumn(), 7);
    EXPECT_EQ(display.IsCaretEnabled(), 1);
    EXPECT_EQ(PressAnyKey(), 1);
  });
}

}  // namespace
