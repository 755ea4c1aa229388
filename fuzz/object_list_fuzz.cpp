// The bytes are read as a map file, once for each kind of object list. Every
// creature, vehicle and item list that loads must survive the writer: its
// section written, read back and written again gives the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/objects/objects.h"

namespace {

// Made once per run and removed at its end.
const std::string kInputPath = FuzzTempFile("object_list_fuzz");
const std::string kOutputPath = FuzzTempFile("object_list_fuzz_out");

void FreeList(char kind, CVPList* list) {
  if (kind == 'C') FreeCreatureList(list);
  if (kind == 'L') FreeLocationList(list);
  if (kind == 'V') FreeVehicleList(list);
  if (kind == 'I') FreeItemList(list);
}

std::string Written(char kind, const CVPList* list) {
  if (!CreateOLSaveFile(kOutputPath.c_str()) || !SaveObjectList(kOutputPath.c_str(), list, kind)) abort();
  return FuzzReadFile(kOutputPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);

  for (char kind : {'C', 'L', 'V', 'I'}) {
    CVPList* list = nullptr;
    if (!LoadObjectList(&list, kind, kInputPath.c_str())) continue;
    if (kind != 'L') {
      std::string first = Written(kind, list);
      CVPList* again = nullptr;
      if (!LoadObjectList(&again, kind, kOutputPath.c_str())) abort();
      if (Written(kind, again) != first) abort();
      FreeList(kind, again);
    }
    FreeList(kind, list);
  }
  return 0;
}
