// The text console: printing a page of wrapped text, printing one short
// line, and painting the page again, beside a copy of the pixels of the page. Each row checks afterwards
// that the page on screen shows text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "framework/app_shell.h"
#include "framework/text/text_display.h"
#include "platform/framebuffer.h"

namespace {

constexpr int kColumns = 80, kRows = 25, kRingLines = 400;

std::string PageOfText() {
  std::string text;
  const char* words[] = {"the", "party", "walks", "north", "through", "the", "forest", "and", "meets", "a", "wolf"};
  for (int i = 0; text.size() < static_cast<size_t>(kColumns * kRows * 9 / 10); ++i) {
    text += words[i % 11];
    text += ' ';
  }
  return text;
}

struct Console {
  Console() {
    display.Attach(GetMainWindow(), 0, 0);
    display.SetSize(kColumns, kRows);
    display.InitBuffer(kRingLines);
    display.SetDefaultFont(1, nullptr);
  }
  // The bytes of the page's pixels.
  size_t PageBytes() const {
    int width = 0, height = 0;
    display.GetCharSize(&width, &height);
    return static_cast<size_t>(kColumns) * width * kRows * height * 4;
  }
  // Most rows of the page on screen hold ink: pixels other than the page's
  // most common one, its background.
  int ShowsText() const {
    int width = 0, height = 0, screenWidth = 0, screenHeight = 0;
    display.GetCharSize(&width, &height);
    const uint32_t* screen = plat::Framebuffer(&screenWidth, &screenHeight);
    const int pageWidth = std::min(kColumns * width, screenWidth), pageHeight = std::min(kRows * height, screenHeight);
    if (!screen || width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return 0;
    std::unordered_map<uint32_t, size_t> counts;
    for (int y = 0; y < pageHeight; ++y)
      for (int x = 0; x < pageWidth; ++x) ++counts[screen[static_cast<size_t>(y) * screenWidth + x]];
    uint32_t background = 0;
    size_t most = 0;
    for (const auto& [pixel, count] : counts)
      if (count > most) most = count, background = pixel;
    int inked = 0;
    for (int row = 0; row < pageHeight / height; ++row) {
      int ink = 0;
      for (int y = row * height; y < (row + 1) * height && !ink; ++y)
        for (int x = 0; x < pageWidth && !ink; ++x) ink = screen[static_cast<size_t>(y) * screenWidth + x] != background;
      inked += ink;
    }
    return inked * 2 > pageHeight / height;
  }
  BenchWindow window;
  CTextDisplay display;
};

// A page of wrapped text printed at the bottom row: every line it ends
// scrolls the page.
void BM_TextConsolePrintPage(benchmark::State& state) {
  Console console;
  std::string page = PageOfText();
  for (int i = 0; i < kRows; ++i) console.display.NewLine();
  for (auto _ : state) console.display.Print(page.c_str(), 1, 0);
  if (!console.ShowsText()) state.SkipWithError("the page shows no text");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(console.PageBytes()));
}
BENCHMARK(BM_TextConsolePrintPage)->Apply(IterationsFromEnvironment);

// A short line printed at the bottom row, as the game prints its replies
// one a print: every line end scrolls the page.
void BM_TextConsolePrintLine(benchmark::State& state) {
  Console console;
  std::string page = PageOfText();
  console.display.Print(page.c_str(), 1, 0);
  for (auto _ : state) console.display.Print("H.P.=     0030", 1, 0);
  if (!console.ShowsText()) state.SkipWithError("the page shows no text");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(console.PageBytes()));
}
BENCHMARK(BM_TextConsolePrintLine)->Apply(IterationsFromEnvironment);

// Every row of the page painted again.
void BM_TextConsoleRedraw(benchmark::State& state) {
  Console console;
  console.display.Print(PageOfText().c_str(), 1, 0);
  for (auto _ : state) console.display.Redraw();
  if (!console.ShowsText()) state.SkipWithError("the page shows no text");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(console.PageBytes()));
}
BENCHMARK(BM_TextConsoleRedraw)->Apply(IterationsFromEnvironment);

// The floor: a copy of the page's pixels, which a page of text changes.
void BM_TextConsolePageMemcpy(benchmark::State& state) {
  Console console;
  std::vector<uint32_t> from(console.PageBytes() / 4, 0x00FFFFFF), to(from.size());
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(console.PageBytes()));
}
BENCHMARK(BM_TextConsolePageMemcpy)->Apply(IterationsFromEnvironment);

}  // namespace
