// The bytes become a combined file unpacked by CFUncombineDirFiles into a
// directory of its own: nothing may appear beside the target, and the
// directory is emptied after each run.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

#include "framework/files/combined_file.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = FuzzTempDir("combined_file_fuzz");
  fs::path archive = root / "in.cf";
  FuzzWriteFile(archive.string(), data, size);

  CFUncombineDirFiles(archive.c_str(), (root / "out").c_str());

  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    std::string name = entry.path().filename().string();
    if (name != "in.cf" && name != "out") abort();  // written outside the target
  }
  fs::remove(archive);
  fs::remove_all(root / "out");
  return 0;
}
