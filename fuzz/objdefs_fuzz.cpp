// The bytes become DATA1\objdefs.dat in a directory of its own; each of the
// five sections is loaded from it and freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/objdefs_file.h"

namespace {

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
  FuzzEnterDataSet("objdefs_fuzz");
  FuzzWriteFile("DATA1/objdefs.dat", data, size);

  for (const Kind& kind : kKinds) {
    CVPList* list = nullptr;
    if (LoadCreateDefs(&list, kind.letter, 1)) kind.free(list);
    else if (list) abort();  // a failed load hands out nothing
  }
  return 0;
}
