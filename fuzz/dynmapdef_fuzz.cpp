// The bytes are read from memory as dynmapdef<m>.dat. Definitions that are
// taken hold no more entries than their DEFS: slots, and every entry is
// found by its world tile.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "framework/files/data_file.h"
#include "world/zoom/dyn_map_defs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDataFile file;
  if (!file.OpenMemory(data, size)) abort();
  std::unique_ptr<CDynMapDefs> defs = LoadDynamicMapDefs(file);
  if (!defs) return 0;
  if (static_cast<int>(defs->entries.size()) > defs->slots) abort();
  for (const CDynMapEntry& entry : defs->entries) {
    const CDynMapEntry* found = FindDynMapEntry(defs.get(), entry.worldTile);
    if (!found || found->worldTile != entry.worldTile) abort();
  }
  return 0;
}
