// The bytes become DATA1\objdefs.dat in a directory of its own; each of the
// five sections is loaded from it and freed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/vp_list.h"
#include "gamedata/definitions.h"
#include "gamedata/objdefs_file.h"

namespace {

// Counts with more digits would only measure the allocator.
constexpr size_t kMaxDigitRun = 5;

const char* InputPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/objdefs_fuzz_XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    if (mkdir("DATA1", 0755) != 0) abort();
    return std::string("DATA1/objdefs.dat");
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

struct Kind {
  char letter;
  void (*free)(CVPList* list);
};

const Kind kKinds[] = {
    {'C', FreeCreatureDefList}, {'N', FreeNPCDefList}, {'L', FreeLocationDefList},
    {'V', FreeVehicleDefList},  {'I', FreeItemDefList},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = InputPath();
  if (HasLongNumber(data, size)) return 0;
  FILE* out = fopen(path, "wb");
  if (!out) return 0;
  fwrite(data, 1, size, out);
  fclose(out);

  for (const Kind& kind : kKinds) {
    CVPList* list = nullptr;
    if (LoadCreateDefs(&list, kind.letter, 1)) kind.free(list);
    else if (list) abort();  // a failed load hands out nothing
  }
  return 0;
}
