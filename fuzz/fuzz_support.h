// What the fuzz targets share: temporary files and directories to write each
// input into (removed when the run ends), and the guards against inputs that
// would only measure the allocator.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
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

inline std::string Pattern(const char* tag) { return std::string("/tmp/") + tag + "_XXXXXX"; }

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

// Only for files the target wrote: one that is missing is a fault.
inline std::string FuzzReadFile(const std::string& path) {
  std::string bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) abort();
  int c;
  while ((c = getc(file)) != EOF) bytes.push_back(static_cast<char>(c));
  fclose(file);
  return bytes;
}

// Counts with more digits than this would only measure the allocator.
inline int FuzzHasLongNumber(const uint8_t* data, size_t size, size_t maxDigits = 5) {
  size_t run = 0;
  for (size_t i = 0; i < size; ++i) {
    run = data[i] >= '0' && data[i] <= '9' ? run + 1 : 0;
    if (run > maxDigits) return 1;
  }
  return 0;
}

// Whether one of the first `numbers` numbers after any of the keywords is
// beyond maxCount either way: a negative count the reader's int wraps is as
// large as a positive one.
inline int FuzzHasLargeCountAfter(const uint8_t* data, size_t size, std::initializer_list<const char*> keywords,
                                  long maxCount, int numbers = 1) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* keyword : keywords)
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
      const char* next = text.c_str() + at + strlen(keyword);
      for (int read = 0; read < numbers; ++read) {
        char* end = nullptr;
        long count = strtol(next, &end, 10);
        if (count > maxCount || count < -maxCount) return 1;
        next = end;
      }
    }
  return 0;
}
