// The bytes are read from memory as egsave<m>.dat. A list that is taken must
// survive the writer: saved, read back and saved again, the two files are
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/linked_lists.h"
#include "framework/files/data_file.h"
#include "world/zoom/egsave_file.h"
#include "world/zoom/zm_enc_info.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEnterDataSet("egsave_fuzz");
  std::filesystem::create_directories("save/Default1");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDataFile file;
  if (!file.OpenMemory(data, size)) abort();
  CVPILinkedList* list = LoadZMEncList(file);
  if (!list) return 0;
  if (!SaveZMEncList(1, 1, list)) abort();
  const std::string first = FuzzReadFile("save/Default1/egsave1.dat");
  CVPILinkedList* again = LoadZMEncList(1, 1);
  if (!again || !SaveZMEncList(1, 1, again)) abort();
  if (FuzzReadFile("save/Default1/egsave1.dat") != first) abort();
  FreeZMEncList(again);
  FreeZMEncList(list);
  return 0;
}
