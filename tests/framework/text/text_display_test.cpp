/*
 * Tests the text display: how text lands in its ring of lines, how the ring is scrolled, resized
 * and drawn, how fonts are chosen, when a full page pauses and what the transcript file receives.
 * RunText supplies a window, a display and scripted keys; the options in braces set columns, rows,
 * ring lines and, where given, the transcript's path. Ring lines are compared as text and drawing
 * as framebuffer pixels. Tests that count pauses share one global counter and clear it before they
 * print. Final transcripts are read after RunText has returned, because a line still open is
 * written only when the run ends.
 */
#include "framework/text/text_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/text_test_fixture.h"
#include "platform/colours.h"
#include "platform/framebuffer.h"
#include "support/temp_dir.h"

namespace {

// ---- The ring: wrapping, cutting and line ends ------------------------------------

struct RingCase {
  const char* name;
  std::function<void(CTextDisplay&)> act;
  // Only the lines listed are compared, so a case ends its list with "" where the following line
  // must be blank.
  std::vector<std::string> lines;  // ring lines from 0, trailing blanks dropped
  int cursorLine, cursorColumn;
};

const std::string k80(80, 'x');
const std::string k100(100, 'x');
// A blank 10 columns before the edge: the last word moves down whole.
const std::string kNearBlank = std::string(70, 'a') + " " + std::string(15, 'b');
// A blank 30 columns before the edge: beyond the look-back, so a hard cut.
const std::string kFarBlank = std::string(50, 'a') + " " + std::string(40, 'b');

TEST(TextDisplayRing, PrintCases) {
  const RingCase cases[] = {
      {"exact width with a line end", [](CTextDisplay& d) { d.Print(k80.c_str(), 1, 0); }, {k80, "", ""}, 2, 0},
      {"exact width without a line end", [](CTextDisplay& d) { d.Print(k80.c_str(), 0, 0); }, {k80, ""}, 1, 0},
      {"blank within the look-back",
       [](CTextDisplay& d) { d.Print(kNearBlank.c_str(), 0, 0); },
       {std::string(70, 'a'), std::string(15, 'b')},
       1,
       15},
      {"blank beyond the look-back",
       [](CTextDisplay& d) { d.Print(kFarBlank.c_str(), 0, 0); },
       {kFarBlank.substr(0, 80), std::string(11, 'b')},
       1,
       11},
      {"100-character word", [](CTextDisplay& d) { d.Print(k100.c_str(), 0, 0); }, {k80, std::string(20, 'x')}, 1, 20},
      {"PrintLines of a, empty, b", [](CTextDisplay& d) { d.PrintLines("a\n\nb"); }, {"a", "", "b", ""}, 2, 1},
      {"no wrap breaks at the edge only",
       [](CTextDisplay& d) { d.PrintNoWrap(kNearBlank.c_str(), 0, 0); },
       {kNearBlank.substr(0, 80), std::string(6, 'b')},
       1,
       6},
      {"clipped at the edge",
       [](CTextDisplay& d) {
         d.SetColumn(75);
         d.PrintClipped("abcdefgh", 1, 0);
       },
       {std::string(75, ' ') + "abcde", ""},
       1,
       0},
      {"margin starts every new line",
       [](CTextDisplay& d) {
         // The margin also holds for the line the cursor is already on. Each row then takes 76
         // characters, so 100 split into 76 and 24, and the cursor waits at column 4.
         d.SetMargin(4);
         d.Print(k100.c_str(), 1, 0);
       },
       {"    " + std::string(76, 'x'), "    " + std::string(24, 'x'), ""},
       2,
       4},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunText("", [&](CTextDisplay& display, CTextInput&) {
      c.act(display);
      for (size_t line = 0; line < c.lines.size(); ++line) {
        EXPECT_EQ(RingLine(display, static_cast<int>(line)), c.lines[line]) << "ring line " << line;
      }
      int16_t line = 0, column = 0;
      display.GetCursor(&line, &column);
      EXPECT_EQ(line, c.cursorLine);
      EXPECT_EQ(column, c.cursorColumn);
    });
  }
}

TEST(TextDisplayRing, WrapsToLineZeroAndBlanksIt) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    for (int i = 0; i < 6; ++i) display.Print(("L" + std::to_string(i)).c_str(), 1, 0);
    // Four ring lines: L4 and L5 overwrote L0 and L1, the current line 2 was blanked.
    EXPECT_EQ(RingLine(display, 0), "L4");
    EXPECT_EQ(RingLine(display, 1), "L5");
    EXPECT_EQ(RingLine(display, 2), "");
    EXPECT_EQ(RingLine(display, 3), "L3");
    // Six lines were ended, but the count stops at the size of the ring.
    EXPECT_EQ(display.GetLinesUsed(), 4);
    // Scrolling back reaches only what is still held: one line (L3 on top).
    display.Scroll(-100);
    EXPECT_EQ(display.GetScrollOffset(), -1);
    EXPECT_EQ(display.GetBottomLine(), 1);
    display.Scroll(100);
    EXPECT_EQ(display.GetScrollOffset(), 0);
    // The line editor keeps a reused line's text.
    display.SetNoLineClear(1);
    display.Print("L6", 1, 0);
    EXPECT_EQ(RingLine(display, 3), "L3");
  }, {10, 3, 4});
}

TEST(TextDisplayRing, ScrollIsClampedAndAnyWriteReturnsToTheLiveView) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    for (int i = 0; i < 8; ++i) display.Print(("L" + std::to_string(i)).c_str(), 1, 0);
    // Eight ended lines and the empty current one.
    ASSERT_EQ(display.GetLinesUsed(), 9);
    display.Scroll(-100);  // oldest line on the top row
    EXPECT_EQ(display.GetScrollOffset(), 3 - 9);
    EXPECT_EQ(display.GetBottomLine(), 2);
    display.Scroll(-1);
    EXPECT_EQ(display.GetScrollOffset(), -6);
    display.Scroll(100);  // nothing below the current line
    EXPECT_EQ(display.GetScrollOffset(), 0);
    EXPECT_EQ(display.GetBottomLine(), 8);
    display.ScrollPages(-1);
    EXPECT_EQ(display.GetScrollOffset(), -3);
    // One character without a line end is enough to leave the scrolled view; otherwise the text
    // would land where nobody sees it.
    display.Print("x", 0, 0);
    EXPECT_EQ(display.GetScrollOffset(), 0);
    EXPECT_EQ(display.GetBottomLine(), 8);
    EXPECT_EQ(RingLine(display, 8), "x");
  }, {10, 3, 20});
}

TEST(TextDisplayRing, BufferLineMovedBackShowsTheLinesBelow) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    for (int i = 0; i < 8; ++i) display.Print(("L" + std::to_string(i)).c_str(), 1, 0);
    ASSERT_EQ(display.SetBufferLine(1), 1);
    EXPECT_EQ(display.GetLinesUsed(), 2);
    EXPECT_EQ(display.GetCursorRow(), 1);
    display.Scroll(100);  // most lines used (9) minus the rows
    EXPECT_EQ(display.GetScrollOffset(), 6);
    // The ring has 20 lines numbered from 0, so 19 is the last one.
    EXPECT_EQ(display.SetBufferLine(20), 0);
  }, {10, 3, 20});
}

TEST(TextDisplayRing, RingLimitAndResize) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    // A ring of any 16-bit line count is an ordinary console (TDBUFFER 1000
    // or FSBUFFER 256 never stops the game); more lines are held to 32767.
    EXPECT_EQ(display.InitBuffer(3277), 1);  // 32,770 characters
    // The cell count is past the largest signed 16-bit number here, so cell indexes need a wider
    // type than line numbers do.
    EXPECT_EQ(display.GetRingLines(), 3277);
    EXPECT_EQ(display.InitBuffer(32767), 1);
    EXPECT_EQ(display.GetRingLines(), 32767);
    EXPECT_EQ(display.InitBuffer(40000), 1);
    EXPECT_EQ(display.GetRingLines(), 32767);
    // Past the memory bound the ring keeps the lines that fit.
    ASSERT_EQ(display.SetSize(32767, 3), 1);
    EXPECT_EQ(display.InitBuffer(1000), 1);
    EXPECT_EQ(display.GetRingLines(), kTextRingLimit / 32767);
    // Back to 10 columns, so that the resize below starts from a small ring of 10 lines with 100
    // cells.
    ASSERT_EQ(display.SetSize(10, 3), 1);
    EXPECT_EQ(display.InitBuffer(10), 1);
    display.SetCursor(3, 2);
    display.Print("abc", 0, 0);
    ASSERT_EQ(display.CreateAttributeBuffer(), 1);
    display.SetCursor(3, 3);
    display.SetAttribute(1);
    display.SetAttribute(1);  // the colours are back to normal

    EXPECT_EQ(display.Resize(32767, 300), 0);  // past the memory bound: refused, nothing changed
    EXPECT_EQ(display.GetColumns(), 10);
    ASSERT_EQ(display.Resize(20, 0), 1);
    EXPECT_EQ(display.GetColumns(), 20);
    EXPECT_EQ(RingLine(display, 3), "  abc");
    EXPECT_EQ(display.GetAttributeAt(3, 3), 1);
    // The attribute buffer grew with the ring: its last cell is usable.
    display.SetCursor(9, 19);
    EXPECT_EQ(display.SetAttribute(1), 1);
    // With 20 columns this is cell 9 * 20 + 19 = 199, far outside the 100 cells the buffer was
    // created with.
    EXPECT_EQ(display.GetAttributeAt(9, 19), 1);
  }, {10, 3, 10});
}

// ---- Drawing ------------------------------------------------------------------------------

uint32_t PixelAt(int x, int y) {
  int width = 0, height = 0;
  uint32_t* pixels = plat::Framebuffer(&width, &height);
  return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
}

TEST(TextDisplayDraw, AttributeCellsStaySwappedAfterEveryRedraw) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    int width = 0, height = 0;
    display.GetCharSize(&width, &height);
    // The pixel positions below are worked out from cells of 8 by 15, so another font size has to
    // stop the test here.
    ASSERT_EQ(width, 8);
    ASSERT_EQ(height, 15);
    ASSERT_EQ(display.CreateAttributeBuffer(), 1);
    // A mark swaps the colours from its cell onwards and the next mark swaps them back. Marks at 5
    // and 10 therefore turn cells 5 to 9 white and leave 4 and 10 black, as well as the row below.
    display.SetColumn(5);
    display.SetAttribute(1);
    display.SetColumn(10);
    display.SetAttribute(1);
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(display.Redraw(), 1);
      // Blank cells show only their background.
      EXPECT_EQ(PixelAt(4 * 8 + 3, 7), 0x000000u) << "pass " << pass;
      EXPECT_EQ(PixelAt(5 * 8 + 3, 7), 0xFFFFFFu) << "pass " << pass;
      EXPECT_EQ(PixelAt(9 * 8 + 3, 7), 0xFFFFFFu) << "pass " << pass;
      EXPECT_EQ(PixelAt(10 * 8 + 3, 7), 0x000000u) << "pass " << pass;
      EXPECT_EQ(PixelAt(5 * 8 + 3, 15 + 7), 0x000000u) << "pass " << pass;
      // Drawing swaps the display's own colours on the way, so they must be back to normal when it
      // is done.
      EXPECT_EQ(display.GetTextColour(), RGB(255, 255, 255));
    }
  });
}

TEST(TextDisplayDraw, BlankPaintsTheAreaButKeepsTheRing) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    display.Print(std::string(80, '#').c_str(), 0, 0);
    display.Blank();
    int width = 0, height = 0;
    uint32_t* pixels = plat::Framebuffer(&width, &height);
    // Collects the colour bits of the whole first row, 80 cells of 8 pixels by 15 lines; one pixel
    // left over from a # would make it non-zero.
    uint32_t any = 0;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 640; ++x) any |= pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
    EXPECT_EQ(any, 0u);
    EXPECT_EQ(RingLine(display, 0), std::string(80, '#'));
  });
}

// ---- Fonts and sizing --------------------------------------------------------------------

TEST(TextDisplayFont, PresetsAndFallback) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    int width = 0, height = 0;
    ASSERT_EQ(display.SetFontPreset(1, 2), 1);  // created at twice the height, not the stock font
    display.GetCharSize(&width, &height);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(width, 16);
    ASSERT_EQ(display.SetFontPreset(1, 1), 1);
    display.GetCharSize(&width, &height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 15);

    // Starts at a value no call reports, so a call that leaves the count unwritten is noticed.
    int fallbacks = -1;
    ASSERT_EQ(display.SetDefaultFont(1, &fallbacks), 1);
    EXPECT_EQ(fallbacks, 1);  // an empty description counts as the first fallback

    CFontDesc proportional;
    proportional.faceName = "DejaVu Sans";
    proportional.height = 15;
    ASSERT_EQ(display.SetFontFromDesc(&proportional, 1, &fallbacks), 1);
    EXPECT_EQ(fallbacks, 1);  // not fixed pitch: preset 1 instead
    display.GetCharSize(&width, &height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(proportional.faceName, "DejaVu Sans");  // the caller's description is kept

    proportional.flags = kFontFlagProportional;
    // The flag is what permits a face that is not fixed pitch; the same description without it
    // fell back to preset 1.
    ASSERT_EQ(display.SetFontFromDesc(&proportional, 1, &fallbacks), 1);
    EXPECT_EQ(fallbacks, 0);

    CFontDesc courier;
    CTextDisplay::GetFontPreset(&courier, 2);
    EXPECT_EQ(courier.faceName, "Courier New");
    EXPECT_EQ(courier.weight, 700);
    CTextDisplay::GetFontPreset(&courier, 9);  // unknown numbers give preset 1
    EXPECT_EQ(courier.faceName, "Fixedsys");
    EXPECT_EQ(courier.stockFontNumber, 16);

    CTextDisplay unattached;
    EXPECT_EQ(unattached.SetDefaultFont(1, nullptr), 0);
  });
}

TEST(TextDisplayFont, AutoTextSizeFitsTheClientArea) {
  RunText("", [](CTextDisplay&, CTextInput&) {
    CTextDisplay display;
    display.Attach(GetMainWindow(), 0, 0);
    // The size set here is a ceiling: the window would hold 100 by 40 cells, so the columns just
    // reach it and the rows come down from 60 to 40.
    display.SetSize(100, 60);  // the maxima
    ASSERT_EQ(display.InitBuffer(100), 1);
    ASSERT_EQ(display.SetDefaultFont(1, nullptr), 1);
    ASSERT_EQ(display.AutoTextSize(0, 0), 1);
    EXPECT_EQ(display.GetColumns(), 100);  // 800 / 8
    EXPECT_EQ(display.GetRows(), 40);      // 600 / 15
    ASSERT_EQ(display.AutoTextSize(400, 300), 1);
    EXPECT_EQ(display.GetColumns(), 50);
    EXPECT_EQ(display.GetRows(), 20);
    // A negative area is refused and the size from the previous call stays.
    EXPECT_EQ(display.AutoTextSize(-1, 0), 0);
    EXPECT_EQ(display.GetColumns(), 50);

    CTextDisplay noFont;
    noFont.Attach(GetMainWindow(), 0, 0);
    noFont.SetSize(40, 5);
    ASSERT_EQ(noFont.InitBuffer(10), 1);
    // Without a font the cell size is 0 and nothing can be divided by it. The complaint is printed
    // on the display that failed, not on the current one.
    EXPECT_EQ(noFont.AutoTextSize(0, 0), 0);
    EXPECT_EQ(RingLine(noFont, 0), "ERROR (AutoTextSize): Font size is 0");
  });
}

TEST(TextDisplayFont, InitBufferWithoutSizeFails) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    CTextDisplay unsized;
    EXPECT_EQ(unsized.InitBuffer(10), 0);
    // The display that failed has no ring to print to, so the message goes to the global error
    // text and to the current display.
    EXPECT_STREQ(g_lastErrorText, "ERROR (InitBuffer): Invalid display size 0");
    EXPECT_EQ(RingLine(display, 0), "ERROR (InitBuffer): Invalid display size 0");
  });
}

// ---- Auto-pause -------------------------------------------------------------------------

int g_pauses = 0;
// Counts the call and then runs the normal pause, whose result is passed on so that a q still
// takes effect. The counter is global because the callback receives nothing but the display.
int CountingPause(CTextDisplay* display) {
  ++g_pauses;
  return TextDisplayPause(display);
}

struct PauseCase {
  const char* name;
  const char* keys;
  int pauses;
  int modeAfter;
};

TEST(TextDisplayPause, PausesAfterEveryPageAndQSuspends) {
  const PauseCase cases[] = {
      {"any key goes on", "key SPACE\nkey SPACE\n", 2, 1},
      {"q suspends until the next input", "key Q\n", 1, 2},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string transcript = ::testing::TempDir() + "pause_transcript.txt";
    TextRunOptions options{40, 5, 50, transcript.c_str()};
    g_pauses = 0;
    RunText(c.keys, [&](CTextDisplay& display, CTextInput&) {
      display.SetPauseLinesFromRows();
      display.SetPauseCallback(CountingPause, 4);
      display.SetAutoPause(1);
      for (int i = 1; i <= 10; ++i) TDPrintLine("line %d", i);
      // Five rows make a page of four lines, so ten lines pause after the 4th and the 8th. After q
      // the mode is 2 and the second pause is left out.
      EXPECT_EQ(g_pauses, c.pauses);
      EXPECT_EQ(display.GetAutoPause(), c.modeAfter);
      for (int line = 0; line < 11; ++line)
        EXPECT_EQ(RingLine(display, line), line < 10 ? "line " + std::to_string(line + 1) : "");
      // Ends the suspension: mode 2 goes back to 1, and mode 1 stays as it is.
      display.ResetPauseCount();
      EXPECT_EQ(display.GetAutoPause(), 1);
    }, options);
    std::string expected;
    for (int i = 1; i <= 10; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(ReadBytes(transcript), expected);  // the prompt was taken back
  }
}

TEST(TextDisplayPause, LinesPerPageClearAndMissingCallback) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    display.SetPauseLinesFromRows();
    display.SetAutoPause(1);
    display.Print("a", 1, 0);
    EXPECT_EQ(display.JustPaused(), 0);
    display.Clear();  // a cleared display has no auto-pause
    EXPECT_EQ(display.GetAutoPause(), 0);
    EXPECT_EQ(display.Resize(0, 1), 1);
    // Taken again after the resize, as the page length comes from the number of rows. One row
    // still gives a page of one line, not of none.
    display.SetPauseLinesFromRows();
    // One line per page without a callback: the complaint is printed once per
    // page and does not pause (or complain) about its own line.
    display.SetAutoPause(1);
    display.Print("x", 1, 0);
    display.Print("y", 1, 0);
    EXPECT_EQ(RingLine(display, 0), "x");
    EXPECT_EQ(RingLine(display, 1), "ERROR (CheckAutoPause): TextDisplayPause undefined");
    EXPECT_EQ(RingLine(display, 2), "y");
    EXPECT_EQ(RingLine(display, 3), "ERROR (CheckAutoPause): TextDisplayPause undefined");
  });
}

TEST(TextDisplayPause, PageOfTwentyFiveRowsIsTwentyFourLines) {
  RunText("key SPACE\n", [](CTextDisplay& display, CTextInput&) {
    display.SetPauseCallback(CountingPause, 0);
    display.SetPauseLinesFromRows();
    display.SetAutoPause(1);
    g_pauses = 0;
    // One line short of the page, so the pause must come with the next line end and not before.
    for (int i = 0; i < 23; ++i) display.NewLine();
    EXPECT_EQ(g_pauses, 0);
    display.NewLine();
    EXPECT_EQ(g_pauses, 1);
    // Right after a pause nobody is asked twice.
    EXPECT_EQ(display.JustPaused(), 1);
    // The script's single key went to the pause. The call returns 1 without reading another, which
    // would run past the script's end and post a quit.
    EXPECT_EQ(PressAnyKey(), 1);
    EXPECT_EQ(IsQuitPosted(), 0);
  });
}

TEST(TextDisplayPause, AWrappedPromptDoesNotPauseAgain) {
  RunText("key SPACE\n", [](CTextDisplay& display, CTextInput&) {
    display.SetPauseCallback(CountingPause, 0);
    // The prompt's wrap ends a line while the page is already full. If that counted, a second
    // pause would start inside the first and ask for a key the script does not have.
    display.SetPauseLinesFromRows();  // 2 lines
    display.SetAutoPause(1);
    g_pauses = 0;
    display.Print("one", 1, 0);
    display.Print("two", 1, 0);  // the 20-column prompt wraps onto a line of its own
    EXPECT_EQ(g_pauses, 1);
    EXPECT_EQ(IsQuitPosted(), 0);  // one key was enough
  }, {20, 3, 20});
}

// ---- Transcript -----------------------------------------------------------------------------

TEST(TextDisplayTranscript, OneLinePerDisplayRowAndErasesTakenBack) {
  std::string transcript = ::testing::TempDir() + "display_transcript.txt";
  TextRunOptions options{10, 5, 20, transcript.c_str()};
  RunText("", [](CTextDisplay& display, CTextInput&) {
    display.Print("hello world again", 1, 0);
    display.Print("abc", 0, 0);
    // Leaves "a", to which the Z is added. The erased letters must not turn up in the file, so an
    // open line can only be written once it is ended.
    display.EraseBack(2);
    display.Print("Z", 1, 0);
    EXPECT_EQ(RingLine(display, 0), "hello");
    EXPECT_EQ(RingLine(display, 1), "world");
    EXPECT_EQ(RingLine(display, 2), "again");
    EXPECT_EQ(RingLine(display, 3), "aZ");
  }, options);
  // "hello world" needs 11 columns and the display has 10, so each word gets a row. The file keeps
  // the blank at which a row was broken, while RingLine drops it.
  EXPECT_EQ(ReadBytes(transcript), "hello \nworld \nagain\naZ\n");
}

// The transcript is in place while the run goes on, each ended line in it, so
// a run that is cut off leaves what it printed; a link standing at its name
// is replaced, not written through.
TEST(TextDisplayTranscript, EachEndedLineIsInTheFileAtOnce) {
  TempDir dir;
  const std::string transcript = dir.Native("run.txt");
  WriteBytes(dir.Native("outside.txt"), "untouched\n");
  // The link is in place before the run starts. Opening the transcript through it would empty or
  // overwrite outside.txt.
  std::filesystem::create_symlink(dir.Native("outside.txt"), transcript);
  TextRunOptions options{20, 5, 20, transcript.c_str()};
  RunText("", [&](CTextDisplay& display, CTextInput&) {
    EXPECT_FALSE(std::filesystem::is_symlink(transcript));
    EXPECT_EQ(ReadBytes(transcript), "");
    display.Print("first", 1, 0);
    EXPECT_EQ(ReadBytes(transcript), "first\n");
    display.Print("second", 1, 0);
    display.Print("open", 0, 0);  // an unended line waits for its end
    EXPECT_EQ(ReadBytes(transcript), "first\nsecond\n");
    // No temporary file stands beside the transcript during the run; the lines are already under
    // its final name.
    EXPECT_FALSE(std::filesystem::exists(transcript + ".tmp"));
  }, options);
  // The end of the run closes the open line, so it gets its line end too.
  EXPECT_EQ(ReadBytes(transcript), "first\nsecond\nopen\n");
  EXPECT_EQ(ReadBytes(dir.Native("outside.txt")), "untouched\n");
}

}  // namespace
