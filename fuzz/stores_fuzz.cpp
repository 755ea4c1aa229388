// The bytes are read as stores.dat. Every list that loads must survive its
// own form: written, read back and written again, the two texts are the same.
#include <cstdint>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vpt_list.h"
#include "gamedata/stores/stores.h"

namespace {

// Made once per run and removed at its end.
const std::string kInputPath = FuzzTempFile("stores_fuzz");
const std::string kFirstPath = FuzzTempFile("stores_fuzz_first");
const std::string kSecondPath = FuzzTempFile("stores_fuzz_second");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);
  CVPTList* stores = nullptr;
  if (!LoadStoreDefsFile(&stores, kInputPath.c_str())) return 0;
  // A list whose texts no line can hold is refused by the writer, not cut.
  if (SaveStoreDefsFile(stores, kFirstPath.c_str())) {
    CVPTList* again = nullptr;
    if (!LoadStoreDefsFile(&again, kFirstPath.c_str())) abort();
    if (!SaveStoreDefsFile(again, kSecondPath.c_str())) abort();
    if (FuzzReadFile(kFirstPath) != FuzzReadFile(kSecondPath)) abort();
    FreeStoreDefs(again);
  }
  FreeStoreDefs(stores);
  return 0;
}
