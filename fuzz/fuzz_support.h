// What the fuzz targets share: a temporary file or data set to write each
// input into (removed when the run ends), and the guard against inputs that
// would only measure the allocator.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A temporary file of its own, made once per run.
inline std::string FuzzTempFile(const char* tag) {
  char pattern[96];
  snprintf(pattern, sizeof pattern, "/tmp/%s_XXXXXX", tag);
  int fd = mkstemp(pattern);
  if (fd < 0) abort();
  close(fd);
  return pattern;
}

// A temporary game directory holding an empty DATA1, made the working
// directory once per run and removed at its end.
inline void FuzzEnterDataSet(const char* tag) {
  static std::string root;
  if (!root.empty()) return;
  char pattern[96];
  snprintf(pattern, sizeof pattern, "/tmp/%s_XXXXXX", tag);
  if (!mkdtemp(pattern) || chdir(pattern) != 0 || mkdir("DATA1", 0755) != 0) abort();
  root = pattern;
  atexit([] {
    std::string command = "rm -rf '" + root + "'";
    int ignored = system(command.c_str());
    (void)ignored;
  });
}

inline void FuzzWriteFile(const std::string& path, const void* data, size_t size) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) abort();
  fwrite(data, 1, size, out);
  fclose(out);
}

inline std::string FuzzReadFile(const std::string& path) {
  std::string bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return bytes;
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
