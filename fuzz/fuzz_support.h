// What the fuzz targets share: a silenced console, and temporary files and
// directories to write each input into, removed when the run ends. No input
// is skipped for its numbers: the readers refuse counts beyond their limits
// themselves.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fuzz_detail {

// Removed on a normal exit only: a crash leaves them to be looked at.
class Leftovers {
 public:
  void Add(std::string path) { paths_.push_back(std::move(path)); }
  ~Leftovers() {
    for (const std::string& path : paths_) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }

 private:
  std::vector<std::string> paths_;
};

inline void RemoveAtExit(std::string path) {
  static Leftovers leftovers;
  leftovers.Add(std::move(path));
}

// Under TMPDIR when it is set, else /tmp.
inline std::string Pattern(const char* tag) {
  std::error_code ignored;
  std::filesystem::path base = std::filesystem::temp_directory_path(ignored);
  if (base.empty()) base = "/tmp";
  return (base / (std::string(tag) + "_XXXXXX")).string();
}

// The readers report every refused line on the console, which is standard
// output before any text display exists: hundreds of thousands of lines a
// minute that only slow the run. Sanitizer and libFuzzer reports go to
// standard error and stay. Done once, before the first input, in every
// target that includes this header.
[[maybe_unused]] static const bool kConsoleSilenced = [] {
  if (!freopen("/dev/null", "w", stdout)) abort();
  return true;
}();

}  // namespace fuzz_detail

// A temporary file of its own; make it once per run, not per input.
inline std::string FuzzTempFile(const char* tag) {
  std::string path = fuzz_detail::Pattern(tag);
  int fd = mkstemp(path.data());
  if (fd < 0) abort();
  close(fd);
  fuzz_detail::RemoveAtExit(path);
  return path;
}

// A temporary directory of its own; make it once per run, not per input.
inline std::string FuzzTempDir(const char* tag) {
  std::string path = fuzz_detail::Pattern(tag);
  if (!mkdtemp(path.data())) abort();
  fuzz_detail::RemoveAtExit(path);
  return path;
}

// Makes a temporary game directory holding an empty DATA1 the working
// directory, once per run (so corpus paths must be absolute). Returns 1 on
// the call that made it, for the caller to add its fixed files, else 0.
inline int FuzzEnterDataSet(const char* tag) {
  static bool entered = false;
  if (entered) return 0;
  entered = true;
  std::string root = FuzzTempDir(tag);
  if (chdir(root.c_str()) != 0 || mkdir("DATA1", 0755) != 0) abort();
  return 1;
}

inline void FuzzWriteFile(const std::string& path, const void* data, size_t size) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) abort();
  fwrite(data, 1, size, out);
  fclose(out);
}

inline void FuzzWriteFile(const std::string& path, const std::string& bytes) {
  FuzzWriteFile(path, bytes.data(), bytes.size());
}

namespace fuzz_detail {
// What is left of an open file, which is closed.
inline std::string ReadAndClose(FILE* file) {
  std::string bytes;
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  fclose(file);
  return bytes;
}
}  // namespace fuzz_detail

// A whole file's bytes; empty when it cannot be read.
inline std::string FuzzReadFileIfThere(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  return file ? fuzz_detail::ReadAndClose(file) : std::string();
}

// Only for files the target wrote: one that is missing is a fault.
inline std::string FuzzReadFile(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) abort();
  return fuzz_detail::ReadAndClose(file);
}
