// A headless window for as long as a benchmark runs, optionally in a game
// directory (the one that holds DATA1).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "framework/app_shell.h"
#include "platform/startup.h"

struct BenchWindow {
  explicit BenchWindow(const char* gameDir = nullptr, int width = 800, int height = 600) {
    if (gameDir && chdir(gameDir) != 0) ok = 0;
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = "wait 3600000\n";
    if (!plat::Init(&options)) ok = 0;
    ResetShellState();
    if (!CreateMainWindow(0, 0, width, height)) ok = 0;
  }
  ~BenchWindow() { plat::Shutdown(); }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;
  int ok = 1;
};

// With BENCH_ITERATIONS=n in the environment a row runs exactly n
// iterations: two runs under callgrind (n and 1) give the instructions of
// n - 1 iterations alone. ->Apply(IterationsFromEnvironment).
inline void IterationsFromEnvironment(benchmark::internal::Benchmark* row) {
  const char* text = getenv("BENCH_ITERATIONS");
  const long count = text ? strtol(text, nullptr, 10) : 0;
  if (count > 0) row->Iterations(count);
}
