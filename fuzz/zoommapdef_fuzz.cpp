// The bytes are read from memory as zoommapdef<m>.dat. A table that is
// taken holds no more entries than its DEFS: slots, and the choice of an
// entry over it finds one of its own entries or none.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "framework/files/data_file.h"
#include "world/zoom/zoom_map_defs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDataFile file;
  if (!file.OpenMemory(data, size)) abort();
  std::unique_ptr<CZoomMapDefTable> table = LoadZoomMapDefs(file);
  if (!table) return 0;
  if (static_cast<int>(table->entries.size()) > table->slots) abort();
  CZoomMatch match;
  const CZoomMapDef* found = FindZoomMapDef(table.get(), match);
  if (found && (found < table->entries.data() || found >= table->entries.data() + table->entries.size())) abort();
  return 0;
}
