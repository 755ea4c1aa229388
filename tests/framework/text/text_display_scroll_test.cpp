// The page scrolling at a line end on the bottom row: the pixels already on
// screen move up and only the new rows are painted, and the picture is the
// one a full repaint gives, after any mix of prints, at every pause, and
// where the page cannot be moved (partly outside the window). The line ends
// of many prints move the page once, when the picture is next used.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../text_test_fixture.h"
#include "support/temp_dir.h"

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
    pixels = plat::Framebuffer(&width, nullptr);  // the scroll owed is done first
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

// The prints between two uses of the picture scroll it once: nothing is
// drawn until the picture is read, and it then holds what a read after
// every print leaves.
TEST(TextDisplayScroll, ThePrintsBeforeAReadScrollOnce) {
  static std::vector<uint32_t> readEachTime, readOnce;
  // The page is 40 cells of 8 pixels; the fill beside it leaves it owed.
  const int pageRight = 40 * 8;
  const auto printLines = [&](CTextDisplay& display, int readBetween) {
    for (int i = 0; i < 14; ++i) {
      display.Print(Words(3 + i % 4, i).c_str(), 1, 0);
      if (i == 6) display.Print(Words(20, 1).c_str(), 0, 0);  // a line that wraps, left open
      if (i == 9) plat::FillRect(pageRight + 10, 0, 50, 90, RGB(200, 0, 0));
      if (readBetween) Screen();
    }
  };
  RunText("", [&](CTextDisplay& display, CTextInput&) {
    for (int i = 0; i < 8; ++i) display.Print("first page", 1, 0);
    printLines(display, 1);
    readEachTime = Screen();
  }, TextRunOptions{40, 6, 30});
  RunText("", [&](CTextDisplay& display, CTextInput&) {
    for (int i = 0; i < 8; ++i) display.Print("first page", 1, 0);
    const std::vector<uint32_t> before = Screen();
    int width = 0, height = 0;
    const uint32_t* held = plat::Framebuffer(&width, &height);
    ASSERT_TRUE(held);
    printLines(display, 0);
    for (int y = 0; y < height; ++y) {
      const size_t row = static_cast<size_t>(y) * width;
      ASSERT_TRUE(std::equal(before.begin() + row, before.begin() + row + pageRight, held + row))
          << "the prints drew on row " << y << " before the picture was used";
    }
    readOnce = Screen();
  }, TextRunOptions{40, 6, 30});
  ASSERT_FALSE(readOnce.empty());
  EXPECT_TRUE(readOnce == readEachTime);
}

// Whatever uses the picture, or changes what the owed scroll draws, after
// prints sees the page the prints left: the same as when the picture was
// brought up to date before it. A use that reads gives what it saw.
TEST(TextDisplayScroll, EveryUseOfThePictureSeesTheScrolledPage) {
  using Use = std::string (*)(CTextDisplay& display);
  struct UseCase {
    const char* name;
    Use use;
  };
  static const std::vector<uint32_t> kSquare(16 * 16, 0x00804020);
  const std::vector<UseCase> cases = {
      {"a pixel read",
       [](CTextDisplay&) {
         const std::vector<uint32_t> seen = Screen();
         return std::string(reinterpret_cast<const char*>(seen.data()), seen.size() * sizeof(uint32_t));
       }},
      {"a screenshot",
       [](CTextDisplay&) {
         plat::SaveScreenshot("shot.png");
         return ReadBytes("shot.png", "none");
       }},
      {"a fill beside the page",
       [](CTextDisplay&) {
         plat::FillRect(400, 0, 64, 120, RGB(0, 90, 0));
         return std::string();
       }},
      {"a fill over the page",
       [](CTextDisplay&) {
         plat::FillRect(8, 30, 64, 20, RGB(0, 90, 0));
         return std::string();
       }},
      {"a picture drawn over it",
       [](CTextDisplay&) { return std::to_string(plat::BlitScaled(kSquare.data(), 16, 16, 20, 40, 2, 1)); }},
      {"a keep taken on the page",
       [](CTextDisplay&) { return std::to_string(plat::IsAreaKept(plat::KeepArea(0, 0, 80, 80))); }},
      {"the page moved", [](CTextDisplay& display) { return std::to_string(display.SetOrigin(24, 45)); }},
      {"the page resized", [](CTextDisplay& display) { return std::to_string(display.Resize(30, 4)); }},
      {"a colour swap",
       [](CTextDisplay& display) {
         display.CreateAttributeBuffer();
         return std::to_string(display.SetAttribute(1));
       }},
      {"the view scrolled back", [](CTextDisplay& display) { return std::to_string(display.Scroll(-2)); }},
      {"the cursor set to a row", [](CTextDisplay& display) { return std::to_string(display.SetRow(1)); }},
      {"a line taken back", [](CTextDisplay& display) { return std::to_string(display.EraseBackLines(3, 0)); }},
  };
  for (const UseCase& c : cases) {
    std::string seen[2];
    std::vector<uint32_t> pictures[2];
    for (int settleFirst = 0; settleFirst < 2; ++settleFirst) {
      TempDir directory;
      RunText("", [&](CTextDisplay& display, CTextInput&) {
        for (int i = 0; i < 9; ++i) display.Print(Words(4 + i, i).c_str(), 1, 0);
        display.Print("open", 0, 0);
        if (settleFirst) Screen();
        seen[settleFirst] = c.use(display);
        display.Print("after", 1, 0);
        pictures[settleFirst] = Screen();
      }, TextRunOptions{40, 6, 30});
    }
    ASSERT_FALSE(pictures[0].empty()) << c.name;
    EXPECT_TRUE(seen[0] == seen[1]) << c.name;
    EXPECT_TRUE(pictures[0] == pictures[1]) << c.name;
  }
}

}  // namespace
