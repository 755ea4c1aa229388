/*
 * Drives CTextInput with key messages and checks what reaches the caller, the display and the
 * transcript. The filter test calls HandleMessage directly, while the others let RunText play a
 * key script that advances only while the body waits for input. From there a message passes
 * through the fixture's handler into the input, which either keeps it or hands it out as a key or
 * as part of a line. When the script is played out the window closes, so a line must end by RETURN
 * or by reaching its limit, or it comes back empty.
 */
#include "framework/text/text_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/text_test_fixture.h"
#include "platform/key_codes.h"
#include "platform/window_events.h"

namespace {

// ---- The message filter --------------------------------------------------------------

TEST(TextInputFilter, WhatIsTakenInEachMode) {
  struct FilterCase {
    unsigned char mode;  // reached through BeginKeyPoll / CGetStringInit
    unsigned message;
    int code;
    // What HandleMessage returns: 1 when the input keeps the message to itself, 0 when it is left
    // to others.
    int taken;
    // What the next PollKey returns. A message can be taken without being delivered: VK_SHIFT in
    // key mode gives 1 and 0, so a caller waiting for a key goes on waiting.
    int delivered;
  };
  const FilterCase cases[] = {
      {kInputIdle, WM_KEYDOWN, 'A', 0, 0},       {kInputIdle, WM_KEYDOWN, VK_PRIOR, 1, 0},
      {kInputIdle, WM_KEYDOWN, 255, 1, 0},       {kInputIdle, WM_KEYUP, 'A', 1, 0},
      {kInputIdle, WM_CHAR, 'a', 1, 0},          {kInputIdle, WM_PAINT, 0, 0, 0},
      {kInputIdle, WM_TIMER, 1, 0, 0},           {kInputKey, WM_KEYDOWN, 'A', 1, 1},
      {kInputKey, WM_KEYDOWN, VK_SHIFT, 1, 0},   {kInputKey, WM_KEYDOWN, VK_NEXT, 1, 0},
      {kInputLine, WM_KEYDOWN, VK_LEFT, 1, 1},   {kInputLine, WM_KEYDOWN, VK_F1 + 4, 1, 1},
      {kInputLine, WM_KEYDOWN, 'A', 1, 0},       {kInputLine, WM_KEYDOWN, VK_RETURN, 1, 0},
  };
  // The empty script plays no keys, so the messages sent by hand below are the keys the input
  // sees.
  RunText("", [&](CTextDisplay& display, CTextInput&) {
    for (const FilterCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " message " << c.message << " code " << c.code);
      // A fresh input for each case, so that neither the mode nor a key left waiting by the case
      // before carries over.
      CTextInput input(&display);
      char buffer[8] = "";
      int length = 0;
      if (c.mode == kInputKey) input.BeginKeyPoll();
      if (c.mode == kInputLine) input.CGetStringInit(buffer, &length, 0);
      EXPECT_EQ(input.HandleMessage(c.message, static_cast<uint64_t>(c.code)), c.taken);
      int key = 0;
      EXPECT_EQ(input.PollKey(&key), c.delivered);
      if (c.delivered) {
        EXPECT_EQ(key, c.code);
      }
    }
    // In line input the character that follows a passed-on key-down arrives.
    CTextInput input(&display);
    char buffer[8] = "";
    int length = 0;
    input.CGetStringInit(buffer, &length, 0);
    // This key-down is taken but not delivered, as in the table. Only the character 'a' after it
    // is handed out, so one press does not count twice.
    input.HandleMessage(WM_KEYDOWN, 'A');
    input.HandleMessage(WM_CHAR, 'a');
    int key = 0;
    EXPECT_EQ(input.PollKey(&key), 1);
    EXPECT_EQ(key, 'a');
    // Ctrl state follows its key-down and key-up.
    input.HandleMessage(WM_KEYDOWN, VK_CONTROL);
    EXPECT_EQ(input.IsCtrlDown(), 1);
    input.HandleMessage(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(input.IsCtrlDown(), 0);
  });
}

TEST(TextInputKeys, GetKeyGivesVirtualKeysAndZeroOnQuit) {
  RunText("key a\nkey F5\nkey SHIFT+2\n", [](CTextDisplay&, CTextInput& input) {
    EXPECT_EQ(input.GetKey(), 'A');
    EXPECT_EQ(input.GetKey(), VK_F1 + 4);
    // SHIFT+2 arrives as the plain virtual key '2': the key-down of VK_SHIFT is swallowed and the
    // character a layout would make of it plays no part.
    EXPECT_EQ(input.GetKey(), '2');
    EXPECT_EQ(input.GetMode(), kInputIdle);
    EXPECT_EQ(input.GetKey(), 0);  // the script is played out: the window closes
    EXPECT_EQ(IsQuitPosted(), 1);
  });
}

TEST(TextInputKeys, PollingLetsTheWorldMoveUntilAKeyArrives) {
  RunText("wait 250\nkey A\n", [](CTextDisplay&, CTextInput& input) {
    input.BeginKeyPoll();
    int key = 0, steps = 0;
    // The polls at 0, 100 and 200 ms find nothing and each is followed by a sleep; the one at 300
    // ms finds the key due at 250, hence 3 steps. The bound of 10 keeps a lost key from looping
    // forever.
    while (steps < 10 && !input.PollKey(&key)) {
      ASleep(100);
      ++steps;
    }
    EXPECT_EQ(key, 'A');
    EXPECT_EQ(steps, 3);
    // Delivering the key also ends the polling, so the next key needs a new BeginKeyPoll.
    EXPECT_EQ(input.GetMode(), kInputIdle);
  });
}

// ---- Simple line input -----------------------------------------------------------------------

TEST(TextInputLine, GetStringEndsAtTheLimitWithoutALineEnd) {
  RunText("text abcd\n", [](CTextDisplay& display, CTextInput& input) {
    char buffer[8] = "";
    EXPECT_EQ(input.GetString(buffer, 3, 0), 1);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(RingLine(display, 0), "abc");
    // The third character ends the input by itself, with no line end written: the cursor stays in
    // row 0 behind "abc".
    EXPECT_EQ(display.GetBufferLine(), 0);
    EXPECT_EQ(display.GetCursorColumn(), 3);
  });
}

TEST(TextInputLine, WhatIsTypedPastAFullLineIsDroppedUpToItsEnter) {
  // The tail of an overlong line never becomes the next input.
  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor);
    // With a limit of 3 the first input takes "abc"; "dSetFlag 7 1" and its RETURN must vanish, or
    // the second input would return them instead of "xy".
    RunText("text abcdSetFlag 7 1\nkey RETURN\ntext xy\nkey RETURN\n", [&](CTextDisplay& display, CTextInput& input) {
      char first[8] = "", second[16] = "";
      if (editor) {
        input.EditString(first, 3, nullptr);
        input.EditString(second, 10, nullptr);
      } else {
        input.GetString(first, 3, 0);
        input.GetString(second, 10, 0);
      }
      EXPECT_STREQ(first, "abc");
      EXPECT_STREQ(second, "xy");
      EXPECT_EQ(RingLine(display, 0), "abc");
      EXPECT_EQ(RingLine(display, 1), "xy");
    });
  }
}

TEST(TextInputLine, AWindowClosedDuringALineGivesItBackEmpty) {
  // The half-typed text is no answer: each form of line input cancels.
  for (const int form : {0, 1, 2}) {
    SCOPED_TRACE(form);
    RunText("text abc\n", [&](CTextDisplay&, CTextInput& input) {
      char buffer[16] = "";
      if (form == 0) {
        // The result is 1 even though the window closed, so a caller can't tell a cancelled line
        // by it; the empty buffer and IsQuitPosted show it.
        EXPECT_EQ(input.GetString(buffer, 10, 0), 1);
      } else if (form == 1) {
        EXPECT_EQ(input.EditString(buffer, 10, nullptr), 1);
      } else {
        int length = 0, key = 0, isCharacter = 0;
        input.CGetStringInit(buffer, &length, 0);
        // Each of the three characters gives kGoOn; the loop ends when the closing window makes
        // CGetStringGetKey return something other than kPressed.
        while (input.CGetStringGetKey(&key, &isCharacter) == LineKey::kPressed)
          EXPECT_EQ(input.CGetStringProcessKey(buffer, &length, key, isCharacter), LineEdit::kGoOn);
        EXPECT_EQ(length, 3);
        // The length passed is still 3, yet the buffer comes back empty: after a quit the clearing
        // happens here, not in the key loop.
        input.CGetStringEnd(buffer, length);
      }
      EXPECT_EQ(IsQuitPosted(), 1);
      EXPECT_STREQ(buffer, "");
    });
  }
}

TEST(TextInputLine, GetStringErasesAndIgnoresVirtualKeys) {
  std::string transcript = ::testing::TempDir() + "input_transcript.txt";
  TextRunOptions options;
  options.transcriptPath = transcript.c_str();
  // First line: "abx" loses its x, LEFT and F5 change nothing, and c makes "abc". Second line:
  // ESCAPE drops "zz", leaving only "q".
  RunText("text abx\nkey BACKSPACE\nkey LEFT\nkey F5\ntext c\nkey RETURN\ntext zz\nkey ESCAPE\ntext q\nkey RETURN\n",
          [](CTextDisplay& display, CTextInput& input) {
            char buffer[16] = "";
            input.GetString(buffer, 10, 0);
            EXPECT_STREQ(buffer, "abc");
            input.GetString(buffer, 10, 0);
            EXPECT_STREQ(buffer, "q");
            EXPECT_EQ(RingLine(display, 0), "abc");
            EXPECT_EQ(RingLine(display, 1), "q");
          },
          options);
  // The transcript gets the lines as entered; the erased x and "zz" leave no trace in it.
  EXPECT_EQ(ReadBytes(transcript), "abc\nq\n");
}

TEST(TextInputLine, PageUpScrollsAndIsNotDelivered) {
  for (int editor = 0; editor < 2; ++editor) {
    SCOPED_TRACE(editor ? "line editor" : "simple input");
    RunText("text ab\nkey PRIOR\ntext c\nkey RETURN\n", [&](CTextDisplay& display, CTextInput& input) {
      for (int i = 0; i < 40; ++i) display.Print("filler", 1, 0);
      int scrolledBack = 0;
      // Takes the place of the fixture's handler but feeds the same input. The offset has to be
      // read right after the PRIOR message, because the c typed next sets it back to 0.
      TextInputHandler watcher(&input);
      watcher.after = [&](unsigned message, uint64_t wParam) {
        if (message == WM_KEYDOWN && wParam == VK_PRIOR) scrolledBack = display.GetScrollOffset();
      };
      SetMessageHandler(&watcher);
      char buffer[16] = "";
      if (editor)
        input.EditString(buffer, 10, nullptr);
      else
        input.GetString(buffer, 10, 0);
      EXPECT_STREQ(buffer, "abc");
      EXPECT_EQ(scrolledBack, 25 - 41);  // a page, clamped at the oldest line
      EXPECT_EQ(display.GetScrollOffset(), 0);  // typing returned to the live view
      EXPECT_EQ(RingLine(display, 40), "abc");
    });
  }
}

TEST(TextInputLine, StepWiseInputChecksItsParameters) {
  RunText("text ab\nkey RETURN\n", [](CTextDisplay& display, CTextInput& input) {
    EXPECT_EQ(input.CGetStringInit(nullptr, nullptr, 0), 0);
    EXPECT_EQ(RingLine(display, 0), "ERROR (CGetStringInit): Missing parameter(s)");
    char buffer[8] = "";
    // The flag must travel with the key, since codes overlap: VK_LEFT and '%' are both 37.
    int length = 0, key = 0, isCharacter = 0;
    ASSERT_EQ(input.CGetStringInit(buffer, &length, 0), 1);
    LineEdit result = LineEdit::kGoOn;
    // The result is tested before another key is fetched, so the loop stops at RETURN and does not
    // wait on a script that has nothing left.
    while (result == LineEdit::kGoOn && input.CGetStringGetKey(&key, &isCharacter) == LineKey::kPressed)
      result = input.CGetStringProcessKey(buffer, &length, key, isCharacter);
    EXPECT_EQ(result, LineEdit::kEntered);
    EXPECT_EQ(input.CGetStringEnd(buffer, length), 1);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(input.GetMode(), kInputIdle);
  });
}

// ---- The line editor ---------------------------------------------------------------------------

struct EditCase {
  const char* name;
  const char* keys;
  // Most characters the line may hold, not counting the ending zero.
  int limit;
  // Insert mode at the start of the edit: 0 overtypes, 1 inserts. CTRL+INSERT can change it during
  // the edit.
  int insert;
  const char* result;
  const char* shown;  // ring line 0 afterwards
};

TEST(LineEditor, KeySequences) {
  // RETURN cuts the line at the cursor, so cases that want the whole text press END first. With
  // "abc/defg", CTRL+LEFT moves from 8 to 4, X replaces the d, and RETURN drops "efg", giving
  // "abc/X". Cases without RETURN rely on the limit to end the input; a played-out script would
  // leave the buffer empty.
  const EditCase cases[] = {
      {"Home, Right, Return keeps the text before the cursor", "text abc\nkey HOME\nkey RIGHT\nkey RETURN\n", 512, 0,
       "a", "a"},
      {"Ctrl+Left stops after a slash", "text abc/defg\nkey CTRL+LEFT\ntext X\nkey RETURN\n", 512, 0, "abc/X",
       "abc/X"},
      {"Ctrl+Left passes other punctuation", "text ab.cd ef\nkey CTRL+LEFT\nkey CTRL+LEFT\ntext X\nkey RETURN\n", 512,
       0, "X", "X"},
      {"Ctrl+Right goes to the next word", "text ab/cd ef\nkey HOME\nkey CTRL+RIGHT\nkey CTRL+RIGHT\nkey RETURN\n",
       512, 0, "ab/cd ", "ab/cd"},
      {"overtype replaces", "text abc\nkey HOME\ntext X\nkey END\nkey RETURN\n", 512, 0, "Xbc", "Xbc"},
      {"insert moves the rest", "text abc\nkey HOME\ntext X\nkey END\nkey RETURN\n", 512, 1, "Xabc", "Xabc"},
      {"Ctrl+Insert switches to insert", "text abc\nkey HOME\nkey CTRL+INSERT\ntext X\nkey END\nkey RETURN\n", 512, 0,
       "Xabc", "Xabc"},
      {"insert into a full line is refused", "text abc\nkey HOME\ntext XY\nkey END\n", 4, 1, "Xabc", "Xabc"},
      {"Insert key opens a blank", "text abcd\nkey HOME\nkey INSERT\nkey END\nkey RETURN\n", 512, 0, " abcd",
       " abcd"},
      {"Insert key in a full line is refused", "text abcd\nkey HOME\nkey INSERT\nkey END\n", 4, 0, "abcd", "abcd"},
      {"Backspace inside the text", "text abcd\nkey LEFT\nkey LEFT\nkey BACKSPACE\nkey END\nkey RETURN\n", 512, 0,
       "acd", "acd"},
      {"Delete under the cursor", "text abcd\nkey HOME\nkey DELETE\nkey END\nkey RETURN\n", 512, 0, "bcd", "bcd"},
      {"Escape empties the line", "text abc\nkey ESCAPE\ntext xy\nkey RETURN\n", 512, 0, "xy", "xy"},
      {"a limit of 3", "text abcd\n", 3, 0, "abc", "abc"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunText(c.keys, [&](CTextDisplay& display, CTextInput& input) {
      char buffer[kConsoleLineLimit + 1] = "";
      CInputOpts options;
      options.insertMode = static_cast<unsigned char>(c.insert);
      EXPECT_EQ(input.EditString(buffer, c.limit, &options), 1);
      EXPECT_STREQ(buffer, c.result);
      // RingLine trims trailing blanks, which is why "ab/cd " in the buffer is expected as "ab/cd"
      // here.
      EXPECT_EQ(RingLine(display, 0), c.shown);
      EXPECT_EQ(RingLine(display, 1), "");
    });
  }
}

TEST(LineEditor, EditsAcrossTheRightEdge) {
  // Ten columns, so the 12 typed characters run two cells into the next row. Three BACKSPACEs must
  // cross back over the edge to leave 9.
  const TextRunOptions narrow{10, 5, 20, nullptr};
  const struct {
    const char* keys;
    const char* result;  // in the buffer and on the first line
  } cases[] = {
      {"text abcdefghijkl\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\nkey RETURN\n", "abcdefghi"},
      {"text abcdefghijkl\nkey HOME\ntext X\nkey RETURN\n", "X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    RunText(c.keys,
            [&](CTextDisplay& display, CTextInput& input) {
              char buffer[32] = "";
              input.EditString(buffer, 30, nullptr);
              EXPECT_STREQ(buffer, c.result);
              EXPECT_EQ(RingLine(display, 0), c.result);
              EXPECT_EQ(RingLine(display, 1), "");  // what ran past the edge was blanked before the line ended
              // Only the RETURN counts as a line end: the cursor goes back to the row where the
              // text ends before moving on, so the wrapped row is not left as a line of its own.
              EXPECT_EQ(display.GetBufferLine(), 1);
            },
            narrow);
  }
}

TEST(LineEditor, PasteIsClippedToTheLimitAndDropsControlCharacters) {
  RunText("text ab\nkey CTRL+V\n", [](CTextDisplay& display, CTextInput& input) {
    // Set before the input starts waiting, thus before the script reaches CTRL+V. After "ab" 6 of
    // 8 places are free: the tab is dropped, "123456" fits and the rest is lost.
    ASSERT_EQ(SetClipboardText("12\t3456789\n0", 0), 1);
    char buffer[16];
    // The filler makes a write past the end visible: the text takes bytes 0 to 7, its zero byte 8,
    // and byte 9 must still be '#'.
    std::memset(buffer, '#', sizeof buffer);
    buffer[0] = 0;
    input.EditString(buffer, 8, nullptr);  // full after the paste: the input ends
    EXPECT_STREQ(buffer, "ab123456");
    EXPECT_EQ(buffer[9], '#');  // nothing written past the limit and its zero
    EXPECT_EQ(RingLine(display, 0), "ab123456");
  });
  RunText("text abcdef\nkey HOME\nkey CTRL+V\nkey END\nkey RETURN\n", [](CTextDisplay& display, CTextInput& input) {
    ASSERT_EQ(SetClipboardText("XY", 0), 1);
    char buffer[16] = "";
    input.EditString(buffer, 15, nullptr);
    EXPECT_STREQ(buffer, "XYcdef");  // pasting overwrites
    EXPECT_EQ(RingLine(display, 0), "XYcdef");
  });
}

TEST(LineEditor, CtrlCCopiesTheTextBeforeTheCursor) {
  // LEFT puts the cursor between b and c, so "ab" is copied. END is needed before RETURN, which
  // would otherwise cut off the c.
  RunText("text abc\nkey LEFT\nkey CTRL+C\nkey END\nkey RETURN\n", [](CTextDisplay&, CTextInput& input) {
    char buffer[16] = "";
    input.EditString(buffer, 15, nullptr);
    EXPECT_STREQ(buffer, "abc");
    char* copied = nullptr;
    ASSERT_EQ(GetClipboardText(&copied, nullptr), 1);
    EXPECT_STREQ(copied, "ab");
    // The text from GetClipboardText belongs to the caller, who releases it with free.
    std::free(copied);
  });
}

TEST(LineEditor, PresetIsShownAndEditedBehind) {
  RunText("key BACKSPACE\ntext p\nkey RETURN\n", [](CTextDisplay& display, CTextInput& input) {
    char buffer[16] = "help";
    CInputOpts options;
    // BACKSPACE takes the p of the preset and typing puts it back. Had the edit begun in front of
    // the preset, RETURN would have left just "p".
    options.showPreset = 1;
    input.EditString(buffer, 15, &options);
    EXPECT_STREQ(buffer, "help");
    EXPECT_EQ(RingLine(display, 0), "help");
  });
}

TEST(LineEditor, TranscriptHoldsTheEnteredLines) {
  std::string transcript = ::testing::TempDir() + "editor_transcript.txt";
  TextRunOptions options;
  options.transcriptPath = transcript.c_str();
  RunText("text abc\nkey HOME\nkey RIGHT\nkey RETURN\ntext xyz\nkey LEFT\nkey BACKSPACE\nkey END\nkey RETURN\n",
          [](CTextDisplay&, CTextInput& input) {
            char buffer[16] = "";
            input.EditString(buffer, 15, nullptr);
            EXPECT_STREQ(buffer, "a");
            input.EditString(buffer, 15, nullptr);
            EXPECT_STREQ(buffer, "xz");
          },
          options);
  // The transcript follows the final text, not the keys: "abc" was cut to "a" by RETURN, and "xyz"
  // lost its y.
  EXPECT_EQ(ReadBytes(transcript), "a\nxz\n");
}

TEST(LineEditor, WordLengths) {
  // The arguments are text, length and cursor; the result is how many characters to move. From 8
  // the step of 4 lands just behind the slash, as CTRL+LEFT does above.
  EXPECT_EQ(PrevWordLength("abc/defg", 8, 8), 4);
  EXPECT_EQ(PrevWordLength("abc/defg", 8, 4), 4);  // the slash before is passed over
  EXPECT_EQ(PrevWordLength("a", 1, 1), 0);
  // A cursor beyond the length gives 0 rather than a step.
  EXPECT_EQ(PrevWordLength("abc", 3, 4), 0);
  // The escaped backslash is one character, so the length is 5 and a step of 3 lands on the c.
  EXPECT_EQ(NextWordLength("ab\\cd", 5, 0), 3);
  EXPECT_EQ(NextWordLength("ab cd", 5, 3), 2);  // no word follows: to the end
  EXPECT_EQ(NextWordLength("ab", 2, 2), 0);
}

}  // namespace
