// Packing and unpacking a save directory as a combined file, and a named save
// as a directory copy, for a directory of 100 files and one of 2,000 (the
// argument). Beside each, the floor the engine is measured against: the same
// file work done with the system's own calls (a listing that gives each
// entry's kind, openat, read and write through a 256 KiB buffer), and the
// same floor writing as the engine must: each file under a temporary name
// renamed into place, and the result put on the disk (a file and its
// directory synced for the archive, the file system once for a tree, as the
// engine's batch does). bench/run.sh
// makes the directories and names them in BENCH_SAVE_DIR_100 and
// BENCH_SAVE_DIR_2000. Every run checks what it made; a run that made the
// wrong thing, or a directory that is not there, is an error.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/files/combined_file.h"
#include "framework/files/files.h"
#include "platform/files.h"

namespace {

constexpr size_t kBufferSize = 256 << 10;

std::string SaveDir(int files) {
  const char* dir = getenv(("BENCH_SAVE_DIR_" + std::to_string(files)).c_str());
  return dir ? dir : "bench-save-" + std::to_string(files);
}

std::string Scratch(const std::string& name) {
  const char* dir = getenv("BENCH_SCRATCH_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

// The regular files' names of a directory, from the listing alone; -1 when
// it cannot be opened.
long ListRegular(int dirDescriptor, std::vector<std::string>* names) {
  names->clear();
  int copy = dup(dirDescriptor);
  DIR* handle = copy < 0 ? nullptr : fdopendir(copy);
  if (!handle) {
    if (copy >= 0) close(copy);
    return -1;
  }
  while (dirent* entry = readdir(handle)) {
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {  // only file systems that do not say look
      struct stat info;
      if (fstatat(dirDescriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
        type = DT_REG;
    }
    if (type == DT_REG) names->push_back(entry->d_name);
  }
  closedir(handle);
  return static_cast<long>(names->size());
}

int WriteAll(int descriptor, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t put = write(descriptor, bytes, size);
    if (put <= 0) return 0;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return 1;
}

// Copies the file's bytes from in to out through buffer; the bytes copied, or -1.
long long CopyBytes(int in, int out, std::vector<char>* buffer) {
  long long total = 0;
  for (;;) {
    ssize_t got = read(in, buffer->data(), buffer->size());
    if (got < 0) return -1;
    if (got == 0) return total;
    if (!WriteAll(out, buffer->data(), static_cast<size_t>(got))) return -1;
    total += got;
  }
}

// How a floor writes: as it comes, or each file under a temporary name
// renamed into place and the result synced.
enum class Writing { kPlain, kSafe };

const char* kTemporarySuffix = ".tmp";

// Opens name in dir for writing, new: under its temporary name when safe.
int CreateIn(int dir, const std::string& name, Writing writing) {
  const std::string made = writing == Writing::kSafe ? name + kTemporarySuffix : name;
  return openat(dir, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

// Puts a safely written file in place; nothing to do for a plain one.
int PlaceIn(int dir, const std::string& name, Writing writing) {
  if (writing == Writing::kPlain) return 1;
  return renameat(dir, (name + kTemporarySuffix).c_str(), dir, name.c_str()) == 0;
}

// What a directory holds: its regular files and their bytes.
struct Contents {
  long files = -1;
  long long bytes = 0;
};

Contents Measure(const std::string& dir) {
  Contents contents;
  int descriptor = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return contents;
  std::vector<std::string> names;
  contents.files = ListRegular(descriptor, &names);
  for (const std::string& name : names) {
    struct stat info;
    if (fstatat(descriptor, name.c_str(), &info, 0) == 0) contents.bytes += info.st_size;
  }
  close(descriptor);
  return contents;
}

long long FileBytes(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// The save directory of the argument's size, checked; 0 after an error.
int Source(benchmark::State& state, std::string* dir, Contents* contents) {
  *dir = SaveDir(static_cast<int>(state.range(0)));
  *contents = Measure(*dir);
  if (contents->files != state.range(0)) {
    state.SkipWithError(("save directory " + *dir + " does not hold " + std::to_string(state.range(0)) +
                         " files").c_str());
    return 0;
  }
  state.counters["files"] = static_cast<double>(contents->files);
  return 1;
}

// A directory made holds the source's files and bytes; otherwise an error.
int CheckCopy(benchmark::State& state, const std::string& made, const Contents& source) {
  Contents got = Measure(made);
  if (got.files == source.files && got.bytes == source.bytes) return 1;
  state.SkipWithError(("wrong result in " + made).c_str());
  return 0;
}

// An archive holds at least every byte of the files.
int CheckArchive(benchmark::State& state, const std::string& archive, const Contents& source) {
  if (FileBytes(archive) >= source.bytes) return 1;
  state.SkipWithError(("archive " + archive + " is short").c_str());
  return 0;
}

void RemoveTree(const std::string& dir) { ADeleteDir(dir.c_str()); }

// The listed files, read one after another into one file; written safely,
// the file and its directory are synced, as one replaced file is.
int PackFloor(const std::string& source, const std::string& archive, std::vector<char>* buffer,
              Writing writing = Writing::kPlain) {
  int dir = open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  const size_t slash = archive.rfind('/');
  const std::string place = slash == std::string::npos ? "." : archive.substr(0, slash);
  const std::string name = slash == std::string::npos ? archive : archive.substr(slash + 1);
  int at = open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int out = at < 0                        ? -1
            : writing == Writing::kSafe ? CreateIn(at, name, writing)
                                        : openat(at, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<std::string> names;
  int ok = out >= 0 && ListRegular(dir, &names) >= 0;
  for (const std::string& entry : names) {
    int in = ok ? openat(dir, entry.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (in < 0 || CopyBytes(in, out, buffer) < 0) ok = 0;
    if (in >= 0) close(in);
  }
  if (ok && writing == Writing::kSafe && fsync(out) != 0) ok = 0;
  if (out >= 0 && close(out) != 0) ok = 0;
  if (ok && !PlaceIn(at, name, writing)) ok = 0;
  if (ok && writing == Writing::kSafe && fsync(at) != 0) ok = 0;
  if (at >= 0) close(at);
  close(dir);
  return ok;
}

// The listed files, each read and written under its name in a new
// directory; written safely, the file system is synced at the end.
int CopyFloor(const std::string& source, const std::string& target, std::vector<char>* buffer,
              Writing writing = Writing::kPlain) {
  if (mkdir(target.c_str(), 0755) != 0) return 0;
  int from = open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int to = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::vector<std::string> names;
  int ok = from >= 0 && to >= 0 && ListRegular(from, &names) >= 0;
  for (const std::string& name : names) {
    if (!ok) break;
    int in = openat(from, name.c_str(), O_RDONLY | O_CLOEXEC);
    int out = CreateIn(to, name, writing);
    if (in < 0 || out < 0 || CopyBytes(in, out, buffer) < 0) ok = 0;
    if (in >= 0) close(in);
    if (out >= 0 && close(out) != 0) ok = 0;
    if (ok && !PlaceIn(to, name, writing)) ok = 0;
  }
  if (ok && writing == Writing::kSafe && syncfs(to) != 0) ok = 0;
  if (from >= 0) close(from);
  if (to >= 0) close(to);
  return ok;
}

// The archive PackFloor made read through the buffer, each file made and
// written from its part of it; written safely, the file system is synced at
// the end.
int UnpackFloor(const std::string& archive, const std::string& target, const std::vector<std::string>& names,
                const std::vector<long long>& sizes, std::vector<char>* buffer, Writing writing) {
  int in = open(archive.c_str(), O_RDONLY | O_CLOEXEC);
  int to = mkdir(target.c_str(), 0755) == 0 ? open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  int ok = in >= 0 && to >= 0;
  size_t have = 0, at = 0;  // bytes in the buffer, and where the next file's begin
  for (size_t i = 0; ok && i < names.size(); ++i) {
    int out = CreateIn(to, names[i], writing);
    if (out < 0) ok = 0;
    for (long long left = sizes[i]; ok && left > 0;) {
      if (at == have) {
        ssize_t got = read(in, buffer->data(), buffer->size());
        if (got <= 0) ok = 0;
        have = got > 0 ? static_cast<size_t>(got) : 0;
        at = 0;
        continue;
      }
      size_t take = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(have - at)));
      if (!WriteAll(out, buffer->data() + at, take)) ok = 0;
      at += take;
      left -= static_cast<long long>(take);
    }
    if (out >= 0 && close(out) != 0) ok = 0;
    if (ok && !PlaceIn(to, names[i], writing)) ok = 0;
  }
  if (ok && writing == Writing::kSafe && syncfs(to) != 0) ok = 0;
  if (in >= 0) close(in);
  if (to >= 0) close(to);
  return ok;
}

void BM_CombinedFilePack(benchmark::State& state) {
  std::string source;
  Contents contents;
  if (!Source(state, &source, &contents)) return;
  std::string archive = Scratch("pack.cf");
  for (auto _ : state) {
    if (!CFCombineDirFiles(source.c_str(), archive.c_str())) {
      state.SkipWithError("pack failed");
      break;
    }
  }
  if (!state.error_occurred()) CheckArchive(state, archive, contents);
}
BENCHMARK(BM_CombinedFilePack)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void PackReference(benchmark::State& state, Writing writing) {
  std::string source;
  Contents contents;
  if (!Source(state, &source, &contents)) return;
  std::string archive = Scratch(writing == Writing::kSafe ? "pack.safe" : "pack.ref");
  std::vector<char> buffer(kBufferSize);
  for (auto _ : state) {
    if (!PackFloor(source, archive, &buffer, writing)) {
      state.SkipWithError("pack failed");
      break;
    }
  }
  if (!state.error_occurred()) CheckArchive(state, archive, contents);
}
void BM_PackReference(benchmark::State& state) { PackReference(state, Writing::kPlain); }
BENCHMARK(BM_PackReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
void BM_PackSafeReference(benchmark::State& state) { PackReference(state, Writing::kSafe); }
BENCHMARK(BM_PackSafeReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CombinedFileUnpack(benchmark::State& state) {
  std::string source;
  Contents contents;
  if (!Source(state, &source, &contents)) return;
  std::string archive = Scratch("unpack.cf");
  std::string target = Scratch("unpacked");
  if (!CFCombineDirFiles(source.c_str(), archive.c_str())) {
    state.SkipWithError("pack failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    plat::MakeDir(target.c_str());
    state.ResumeTiming();
    if (!CFUncombineDirFiles(archive.c_str(), target.c_str())) {
      state.SkipWithError("unpack failed");
      break;
    }
  }
  if (!state.error_occurred()) CheckCopy(state, target, contents);
}
BENCHMARK(BM_CombinedFileUnpack)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void UnpackReference(benchmark::State& state, Writing writing) {
  std::string source;
  Contents contents;
  if (!Source(state, &source, &contents)) return;
  std::string archive = Scratch("unpack.ref");
  std::string target = Scratch(writing == Writing::kSafe ? "unpacked-safe" : "unpacked-ref");
  std::vector<char> buffer(kBufferSize);
  std::vector<std::string> names;
  std::vector<long long> sizes;
  int ok = PackFloor(source, archive, &buffer);
  {
    int dir = open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ListRegular(dir, &names) >= 0;  // the order PackFloor wrote them in
    for (const std::string& name : names) sizes.push_back(FileBytes(source + "/" + name));
    if (dir >= 0) close(dir);
  }
  if (!ok) {
    state.SkipWithError("no archive");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    state.ResumeTiming();
    if (!UnpackFloor(archive, target, names, sizes, &buffer, writing)) {
      state.SkipWithError("unpack failed");
      break;
    }
  }
  if (!state.error_occurred()) CheckCopy(state, target, contents);
}
void BM_UnpackReference(benchmark::State& state) { UnpackReference(state, Writing::kPlain); }
BENCHMARK(BM_UnpackReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
void BM_UnpackSafeReference(benchmark::State& state) { UnpackReference(state, Writing::kSafe); }
BENCHMARK(BM_UnpackSafeReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_NamedSaveDirectoryCopy(benchmark::State& state) {
  std::string source;
  Contents contents;
  if (!Source(state, &source, &contents)) return;
  std::string target = Scratch("copied");
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    state.ResumeTiming();
    if (!ACopyDir(source.c_str(), target.c_str())) {
      state.SkipWithError("copy failed");
      break;
    }
  }
  if (!state.error_occurred()) CheckCopy(state, target, contents);
}
BENCHMARK(BM_NamedSaveDirectoryCopy)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void CopyReference(benchmark::State& state, Writing writing) {
  std::string source;
  Contents contents;
  if (!Source(state, &source, &contents)) return;
  std::string target = Scratch(writing == Writing::kSafe ? "copied-safe" : "copied-ref");
  std::vector<char> buffer(kBufferSize);
  for (auto _ : state) {
    state.PauseTiming();
    RemoveTree(target);
    state.ResumeTiming();
    if (!CopyFloor(source, target, &buffer, writing)) {
      state.SkipWithError("copy failed");
      break;
    }
  }
  if (!state.error_occurred()) CheckCopy(state, target, contents);
}
void BM_CopyReference(benchmark::State& state) { CopyReference(state, Writing::kPlain); }
BENCHMARK(BM_CopyReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
void BM_CopySafeReference(benchmark::State& state) { CopyReference(state, Writing::kSafe); }
BENCHMARK(BM_CopySafeReference)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
