// The bytes are a file holding a container block (INV: ... END, with item
// entries, CHARGES:, V:, VNAME: and SECCHECK lines). A block that loads must
// write back to a text that reads back and writes again unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"

#include "framework/files/data_file.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/item_entries.h"

namespace {

// Made once per run and removed at its end.
const std::string kInputPath = FuzzTempFile("item_entries_fuzz");
const std::string kSavedPath = FuzzTempFile("item_entries_fuzz_saved");

// The container of the file's first INV: line, or null.
CIContainer* ReadBlock(const std::string& path) {
  CDataFile reader;
  if (!reader.Open(path.c_str())) return nullptr;
  while (const char* keyword = reader.NextKeyword()) {
    if (strcmp(keyword, "INV:") == 0) return LoadContainerEntries(&reader);
    reader.SkipLine();
  }
  return nullptr;
}

std::string Saved(const CIContainer* container) {
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  if (SaveContainerEntries(out, container) != 1) abort();
  fclose(out);
  std::string written(text, length);
  free(text);
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);
  CIContainer* container = ReadBlock(kInputPath);
  if (!container) return 0;
  std::string first = Saved(container);
  delete container;
  FuzzWriteFile(kSavedPath, first);
  CIContainer* back = ReadBlock(kSavedPath);
  if (!back || Saved(back) != first) abort();
  delete back;
  return 0;
}
