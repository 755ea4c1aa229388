// The text console: printing a full page of wrapped text and a full redraw,
// beside a copy of the same ring bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "framework/app_shell.h"
#include "framework/text/text_display.h"
#include "platform/platform.h"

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

void BM_TextConsolePrintPageAndRedraw(benchmark::State& state) {
  BenchWindow window;
  CTextDisplay display;
  display.Attach(GetMainWindow(), 0, 0);
  display.SetSize(kColumns, kRows);
  display.InitBuffer(kRingLines);
  display.SetDefaultFont(1, nullptr);
  std::string page = PageOfText();
  for (auto _ : state) {
    display.Print(page.c_str(), 1, 0);
    display.Redraw();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kColumns * kRingLines);
}
BENCHMARK(BM_TextConsolePrintPageAndRedraw);

void BM_TextConsoleRingMemcpy(benchmark::State& state) {
  std::vector<char> ring(static_cast<size_t>(kColumns) * kRingLines, ' '), copy(ring.size());
  for (auto _ : state) {
    memcpy(copy.data(), ring.data(), ring.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kColumns * kRingLines);
}
BENCHMARK(BM_TextConsoleRingMemcpy);

}  // namespace
