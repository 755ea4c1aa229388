// The bytes become DATA1\input.dat in a directory of its own, loaded as a
// script file and freed. An INCLUDE: of input.dat reads the same bytes once
// more as the included file, so the include paths are fuzzed as well.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vpi_list.h"
#include "gamedata/scripts/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterDataSet("script_file_fuzz");
  FuzzWriteFile("DATA1/input.dat", data, size);

  CVPIList* script = LoadScriptFile("DATA1\\input.dat", 1);
  FreeScript(script);
  return 0;
}
