// Packing and unpacking a save directory as a combined file, and a named save
// as a directory copy. The references (tar, cp -r) are timed by bench/run.sh
// on the same directory, which BENCH_SAVE_DIR names.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "framework/files/combined_file.h"
#include "framework/files/files.h"

namespace {

std::string SaveDir() {
  const char* dir = getenv("BENCH_SAVE_DIR");
  return dir ? dir : "bench-save";
}

std::string Scratch(const char* name) {
  const char* dir = getenv("BENCH_SCRATCH_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

void BM_CombinedFilePack(benchmark::State& state) {
  std::string archive = Scratch("pack.cf");
  for (auto _ : state)
    if (!CFCombineDirFiles(SaveDir().c_str(), archive.c_str())) state.SkipWithError("pack failed");
}
BENCHMARK(BM_CombinedFilePack)->Unit(benchmark::kMillisecond);

void BM_CombinedFileUnpack(benchmark::State& state) {
  std::string archive = Scratch("unpack.cf");
  std::string target = Scratch("unpacked");
  if (!CFCombineDirFiles(SaveDir().c_str(), archive.c_str())) state.SkipWithError("pack failed");
  for (auto _ : state) {
    state.PauseTiming();
    ADeleteDir(target.c_str());
    plat::MakeDir(target.c_str());
    state.ResumeTiming();
    if (!CFUncombineDirFiles(archive.c_str(), target.c_str())) state.SkipWithError("unpack failed");
  }
}
BENCHMARK(BM_CombinedFileUnpack)->Unit(benchmark::kMillisecond);

void BM_NamedSaveDirectoryCopy(benchmark::State& state) {
  std::string target = Scratch("copied");
  for (auto _ : state) {
    state.PauseTiming();
    ADeleteDir(target.c_str());
    state.ResumeTiming();
    ACopyDir(SaveDir().c_str(), target.c_str());
  }
}
BENCHMARK(BM_NamedSaveDirectoryCopy)->Unit(benchmark::kMillisecond);

}  // namespace
