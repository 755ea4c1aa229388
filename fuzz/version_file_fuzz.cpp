// The bytes are read from memory as a version.dat (of a save directory or of
// the data set). A version that is read must be one word: no blank or line
// end in it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"

#include "framework/files/data_file.h"
#include "gamedata/saves/save_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDataFile file;
  if (!file.OpenMemory(data, size)) abort();
  char* version = nullptr;
  if (!LoadVersionFile(file, &version)) abort();  // the reader always gives 1
  if (version && strpbrk(version, " \n")) abort();
  free(version);
  return 0;
}
