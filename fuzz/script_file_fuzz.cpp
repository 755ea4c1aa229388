// The bytes become DATA1\input.dat in a directory of its own, loaded as a
// script file and freed. An INCLUDE: of input.dat reads the same bytes once
// more as the included file, so the include paths are fuzzed as well.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/vpi_list.h"
#include "gamedata/script_file.h"

namespace {

// Line counts with more digits would only measure the allocator.
constexpr size_t kMaxDigitRun = 5;

const char* InputPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/script_file_fuzz_XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    if (mkdir("DATA1", 0755) != 0) abort();
    return std::string("DATA1/input.dat");
  }();
  return path.c_str();
}

int HasLongNumber(const uint8_t* data, size_t size) {
  size_t run = 0;
  for (size_t i = 0; i < size; ++i) {
    run = data[i] >= '0' && data[i] <= '9' ? run + 1 : 0;
    if (run > kMaxDigitRun) return 1;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = InputPath();
  if (HasLongNumber(data, size)) return 0;
  FILE* out = fopen(path, "wb");
  if (!out) return 0;
  fwrite(data, 1, size, out);
  fclose(out);

  CVPIList* script = LoadScriptFile("DATA1\\input.dat", 1);
  FreeScript(script);
  return 0;
}
