// Packing and unpacking a save directory as a combined file, and a named save
// as a directory copy, for a directory of 100 files and one of 2,000 (the
// argument). Beside each, the same file work done in this process with the
// C library, the floor the engine is measured against. bench/run.sh makes
// the directories and names them in BENCH_SAVE_DIR_100 and BENCH_SAVE_DIR_2000.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/files/combined_file.h"
#include "framework/files/files.h"

namespace {

std::string SaveDir(int files) {
  const char* dir = getenv(("BENCH_SAVE_DIR_" + std::to_string(files)).c_str());
  return dir ? dir : "bench-save-" + std::to_string(files);
}

std::string Scratch(const std::string& name) {
  const char* dir = getenv("BENCH_SCRATCH_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

struct SaveFile {
  std::string name;
  long size;
};

// The plain files of a directory, with their sizes.
std::vector<SaveFile> ListSaveFiles(const std::string& dir) {
  std::vector<SaveFile> files;
  DIR* handle = opendir(dir.c_str());
  if (!handle) return files;
  while (dirent* entry = readdir(handle)) {
    struct stat info;
    std::string path = dir + "/" + entry->d_name;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.push_back({entry->d_name, info.st_size});
  }
  closedir(handle);
  return files;
}

// Reads a whole file into buffer; 1 / 0.
int ReadWhole(const std::string& path, std::vector<char>* buffer, long size) {
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) return 0;
  buffer->resize(static_cast<size_t>(size));
  size_t got = fread(buffer->data(), 1, buffer->size(), in);
  fclose(in);
  return got == buffer->size();
}

int WriteWhole(const std::string& path, const char* bytes, size_t size) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return 0;
  size_t put = fwrite(bytes, 1, size, out);
  return fclose(out) == 0 && put == size;
}

void RemoveTree(const std::string& dir) {
  ADeleteDir(dir.c_str());
}

void CountFiles(benchmark::State& state) {
  state.counters["files"] = static_cast<double>(state.range(0));
}

void BM_CombinedFilePack(benchmark::State& state) {
  std::string source = SaveDir(static_cast<int>(state.range(0)));
  std::string archive = Scratch("pack.cf");
  for (auto _ : state)
    if (!CFCombineDirFiles(source.c_str(), archive.c_str())) state.SkipWithError("pack failed");
  CountFiles(state);
}
BENCHMARK(BM_CombinedFilePack)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// The directory listed, and every file read and written after another into
// one file.
void BM_PackReference(benchmark::State& state) {
  std::string source = SaveDir(static_cast<int>(state.range(0)));
  std::string archive = Scratch("pack.ref");
  std::vector<char> buffer;
  for (auto _ : state) {
    std::vector<SaveFile> files = ListSaveFiles(source);
    FILE* out = fopen(archive.c_str(), "wb");
    if (!out) {
      state.SkipWithError("no archive");
      break;
    }
    for (const SaveFile& file : files)
      if (ReadWhole(source + "/" + file.name, &buffer, file.size)) fwrite(buffer.data(), 1, buffer.size(), out);
    fclose(out);
  }
  CountFiles(state);
}
BENCHMARK(BM_PackReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CombinedFileUnpack(benchmark::State& state) {
  std::string source = SaveDir(static_cast<int>(state.range(0)));
  std::string archive = Scratch("unpack.cf");
  std::string target = Scratch("unpacked");
  if (!CFCombineDirFiles(source.c_str(), archive.c_str())) state.SkipWithError("pack failed");
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    plat::MakeDir(target.c_str());
    state.ResumeTiming();
    if (!CFUncombineDirFiles(archive.c_str(), target.c_str())) state.SkipWithError("unpack failed");
  }
  CountFiles(state);
}
BENCHMARK(BM_CombinedFileUnpack)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// One file read, then each file made and written from its part of it.
void BM_UnpackReference(benchmark::State& state) {
  std::string source = SaveDir(static_cast<int>(state.range(0)));
  std::vector<SaveFile> files = ListSaveFiles(source);
  std::string archive = Scratch("unpack.ref");
  std::string target = Scratch("unpacked-ref");
  std::vector<char> bytes, part;
  long total = 0;
  {
    FILE* out = fopen(archive.c_str(), "wb");
    for (const SaveFile& file : files)
      if (out && ReadWhole(source + "/" + file.name, &part, file.size)) {
        fwrite(part.data(), 1, part.size(), out);
        total += file.size;
      }
    if (out) fclose(out);
  }
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    mkdir(target.c_str(), 0755);
    state.ResumeTiming();
    if (!ReadWhole(archive, &bytes, total)) {
      state.SkipWithError("no archive");
      break;
    }
    size_t at = 0;
    for (const SaveFile& file : files) {
      WriteWhole(target + "/" + file.name, bytes.data() + at, static_cast<size_t>(file.size));
      at += static_cast<size_t>(file.size);
    }
  }
  CountFiles(state);
}
BENCHMARK(BM_UnpackReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_NamedSaveDirectoryCopy(benchmark::State& state) {
  std::string source = SaveDir(static_cast<int>(state.range(0)));
  std::string target = Scratch("copied");
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    state.ResumeTiming();
    ACopyDir(source.c_str(), target.c_str());
  }
  CountFiles(state);
}
BENCHMARK(BM_NamedSaveDirectoryCopy)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// The directory listed, and each file read and written under the same name
// in a new directory.
void BM_CopyReference(benchmark::State& state) {
  std::string source = SaveDir(static_cast<int>(state.range(0)));
  std::string target = Scratch("copied-ref");
  std::vector<char> buffer;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    state.ResumeTiming();
    std::vector<SaveFile> files = ListSaveFiles(source);
    mkdir(target.c_str(), 0755);
    for (const SaveFile& file : files)
      if (ReadWhole(source + "/" + file.name, &buffer, file.size))
        WriteWhole(target + "/" + file.name, buffer.data(), buffer.size());
  }
  CountFiles(state);
}
BENCHMARK(BM_CopyReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
