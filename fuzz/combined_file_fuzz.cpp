// The bytes become a combined file unpacked by CFUncombineDirFiles into a
// fresh directory: nothing may appear beside the target, and the directory
// is removed after each run.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/combined_file.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char pattern[] = "/tmp/combined_file_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) abort();
  fs::path root = pattern;
  fs::path archive = root / "in.cf";
  FILE* file = fopen(archive.c_str(), "wb");
  if (!file) abort();
  fwrite(data, 1, size, file);
  fclose(file);

  CFUncombineDirFiles(archive.c_str(), (root / "out").c_str());

  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    std::string name = entry.path().filename().string();
    if (name != "in.cf" && name != "out") abort();  // written outside the target
  }
  fs::remove_all(root);
  return 0;
}
