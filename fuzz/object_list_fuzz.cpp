// The bytes are read as a map file, once for each kind of object list. Every
// creature, vehicle and item list that loads must survive the writer: its
// section written, read back and written again gives the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"

#include "framework/vp_list.h"
#include "gamedata/object_list_file.h"
#include "gamedata/objects.h"

namespace {

// Larger lists would only measure the allocator.
constexpr long kMaxListCount = 1 << 16;


const std::string& InputPath() {
  static const std::string path = FuzzTempFile("object_list_fuzz");
  return path;
}

const std::string& OutputPath() {
  static const std::string path = FuzzTempFile("object_list_fuzz_out");
  return path;
}

int HasLargeList(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* keyword : {"LIST:", "TRTAB:"})
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1))
      if (std::labs(strtol(text.c_str() + at + strlen(keyword), nullptr, 10)) > kMaxListCount) return 1;
  return 0;
}


void FreeList(char kind, CVPList* list) {
  if (kind == 'C') FreeCreatureList(list);
  if (kind == 'L') FreeLocationList(list);
  if (kind == 'V') FreeVehicleList(list);
  if (kind == 'I') FreeItemList(list);
}

std::string Written(char kind, const CVPList* list) {
  if (!CreateOLSaveFile(OutputPath().c_str()) || !SaveObjectList(OutputPath().c_str(), list, kind)) abort();
  return FuzzReadFile(OutputPath());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loaders report on the console, which is standard output here.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (HasLargeList(data, size)) return 0;
  FILE* input = fopen(InputPath().c_str(), "wb");
  if (!input) abort();
  fwrite(data, 1, size, input);
  fclose(input);

  for (char kind : {'C', 'L', 'V', 'I'}) {
    CVPList* list = nullptr;
    if (!LoadObjectList(&list, kind, InputPath().c_str())) continue;
    if (kind != 'L') {
      std::string first = Written(kind, list);
      CVPList* again = nullptr;
      if (!LoadObjectList(&again, kind, OutputPath().c_str())) abort();
      if (Written(kind, again) != first) abort();
      FreeList(kind, again);
    }
    FreeList(kind, list);
  }
  return 0;
}
