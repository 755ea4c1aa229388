// The page scrolling at a line end on the bottom row: the pixels already on
// screen move up and only the new rows are painted, and the picture is the
// one a full repaint gives, after any mix of prints, at every pause, and
// where the page cannot be moved (partly outside the window).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../text_test_fixture.h"
#include "platform/framebuffer.h"

namespace {

std::vector<uint32_t> Screen() {
  int width = 0, height = 0;
  const uint32_t* pixels = plat::Framebuffer(&width, &height);
  return pixels ? std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height)
                : std::vector<uint32_t>();
}

// The picture now, and after a full repaint of the page: they must agree.
void ExpectSameAsRepaint(CTextDisplay& display, const std::string& step) {
  std::vector<uint32_t> shown = Screen();
  ASSERT_EQ(display.Redraw(), 1);
  std::vector<uint32_t> repainted = Screen();
  ASSERT_EQ(shown.size(), repainted.size());
  size_t differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != repainted[i];
  EXPECT_EQ(differing, 0u) << "after " << step;
}

std::string Words(int count, int seed) {
  const char* words[] = {"the", "party", "walks", "north", "through", "a", "forest", "and", "meets", "wolves"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += words[(i * 7 + seed) % 10];
    text += ' ';
  }
  return text;
}

struct Step {
  enum Kind { kPrint, kPrintLine, kNewLines, kLines, kClipped, kMargin } kind;
  int amount;  // words, new lines or margin column
};

struct ScrollCase {
  const char* name;
  int columns, rows, ringLines, originX, originY;
  std::vector<Step> steps;
};

void RunSteps(CTextDisplay& display, const ScrollCase& c) {
  display.SetOrigin(c.originX, c.originY);
  ASSERT_EQ(display.Clear(), 1);
  int seed = 0;
  for (const Step& step : c.steps) {
    std::string text = Words(step.amount, ++seed);
    switch (step.kind) {
      case Step::kPrint:
        display.Print(text.c_str(), 0, 0);
        break;
      case Step::kPrintLine:
        display.Print(text.c_str(), 1, 0);
        break;
      case Step::kNewLines:
        for (int i = 0; i < step.amount; ++i) display.NewLine();
        break;
      case Step::kLines:
        display.PrintLines((text + "\nsecond\n\nfourth\n").c_str());
        break;
      case Step::kClipped:
        display.PrintClipped(text.c_str(), 1, 0);
        break;
      case Step::kMargin:
        display.SetMargin(step.amount);
        break;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsRepaint(display, std::string(c.name) + " step " + std::to_string(seed)));
  }
}

TEST(TextDisplayScroll, EveryPrintShowsWhatAFullRepaintShows) {
  const std::vector<ScrollCase> cases = {
      {"one line at a time", 40, 6, 20, 0, 0,
       {{Step::kPrintLine, 3}, {Step::kPrintLine, 4}, {Step::kNewLines, 8}, {Step::kPrintLine, 2}}},
      {"a page and more in one print", 40, 6, 20, 0, 0, {{Step::kPrint, 90}, {Step::kPrintLine, 200}}},
      {"almost a page in one print", 30, 10, 40, 0, 0, {{Step::kNewLines, 12}, {Step::kPrintLine, 40}}},
      {"ring wraps round", 20, 5, 8, 0, 0,
       {{Step::kPrintLine, 30}, {Step::kLines, 5}, {Step::kPrintLine, 30}, {Step::kNewLines, 9}}},
      {"unfinished line then line ends", 30, 5, 12, 0, 0,
       {{Step::kNewLines, 6}, {Step::kPrint, 2}, {Step::kPrint, 3}, {Step::kPrintLine, 12}}},
      {"margin and clipped lines", 36, 7, 30, 16, 30,
       {{Step::kNewLines, 7}, {Step::kMargin, 5}, {Step::kPrintLine, 25}, {Step::kClipped, 40}, {Step::kMargin, 0},
        {Step::kPrintLine, 9}}},
      {"page reaches past the window's bottom", 40, 12, 50, 0, 500,
       {{Step::kPrintLine, 60}, {Step::kNewLines, 4}}},
      {"page reaches past the window's right edge", 90, 8, 50, 300, 0,
       {{Step::kPrintLine, 60}, {Step::kNewLines, 4}}},
      {"ring no longer than the page", 20, 6, 6, 0, 0, {{Step::kPrintLine, 40}, {Step::kNewLines, 3}}},
  };
  for (const ScrollCase& c : cases)
    RunText("", [&](CTextDisplay& display, CTextInput&) { RunSteps(display, c); },
            TextRunOptions{c.columns, c.rows, c.ringLines});
}

// A mark in the window that no print paints moves with the page: the rows
// were moved, not painted afresh.
TEST(TextDisplayScroll, TheBottomLineEndMovesThePixelsUp) {
  RunText("", [](CTextDisplay& display, CTextInput&) {
    int charWidth = 0, charHeight = 0;
    display.GetCharSize(&charWidth, &charHeight);
    for (int i = 0; i < 10; ++i) display.Print("line", 1, 0);
    int width = 0;
    uint32_t* pixels = plat::Framebuffer(&width, nullptr);
    ASSERT_TRUE(pixels);
    const int x = 30 * charWidth + 1, y = 3 * charHeight + 2;
    pixels[y * width + x] = 0x00123456;
    display.Print("one more", 1, 0);
    EXPECT_EQ(pixels[(y - charHeight) * width + x], 0x00123456u);
    EXPECT_NE(pixels[y * width + x], 0x00123456u);
  }, TextRunOptions{40, 6, 20});
}

// At every pause the player sees the whole page that the pause waits on.
TEST(TextDisplayScroll, APauseShowsTheFinishedPage) {
  static int pauses;
  pauses = 0;
  RunText("", [](CTextDisplay& display, CTextInput&) {
    display.SetPauseCallback(
        [](CTextDisplay* shown) {
          ++pauses;
          ExpectSameAsRepaint(*shown, "pause " + std::to_string(pauses));
          return 0;
        },
        0);
    display.SetPauseLinesFromRows();
    display.SetAutoPause(1);
    display.Print(Words(150, 3).c_str(), 1, 0);
  }, TextRunOptions{30, 6, 40});
  EXPECT_GE(pauses, 3);
}

}  // namespace
