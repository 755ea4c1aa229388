// The bytes are egroup1.dat of the data set; group 1 is read from it (its
// FILEIDREF: lines may send the reader back to the same file) and, when it
// is taken, made into a spec list of the group's slots, every count at
// least 1.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz_support.h"

#include "framework/utilities/utilities.h"
#include "world/zoom/egroup_file.h"
#include "world/zoom/zm_enc_info.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEnterDataSet("egroup_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile("DATA1/egroup1.dat", data, size);
  SeedRandomWith(1);
  std::unique_ptr<CEGroup> group = LoadEGroup(1, 1, 1, 0);
  if (!group) return 0;
  if (static_cast<int>(group->entries.size()) > group->slots) abort();
  std::unique_ptr<CZMEncSpecList> specs;
  int total = 0;
  if (!ProcessEGroup(&specs, &total, group.get(), 7)) return 0;
  if (!specs || total < 1 || specs->GetSize() != group->slots) abort();
  for (int position = 1; position <= specs->GetSize(); ++position) {
    const CZMEncSpec* spec = specs->GetAt(position);
    if (spec && spec->count < 1) abort();
  }
  return 0;
}
