// The bytes are read from memory as a file holding an INVORDER: line (save.dat,
// DefaultsLast.dat) over a table of 11 item definitions with IDs 5, 9 and 10
// undefined. An order that loads and passes the repair holds every defined
// ID exactly once and nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "framework/files/data_file.h"
#include "gamedata/character/inventory_order.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/word_lists.h"

namespace {

constexpr int kSlots = 11;

int IsDefinedID(int id) { return id >= 1 && id <= kSlots && id != 5 && id != 9 && id != 10; }

const CVPList* ItemDefs() {
  static CVPList* defs = [] {
    auto* list = new CVPList;
    if (!list->Init(kSlots)) abort();
    for (int id = 1; id <= kSlots; ++id)
      if (IsDefinedID(id)) list->Set(id, new CGItemDef);
    return list;
  }();
  return defs;
}

void CheckRepaired(const CWORDList& order) {
  std::vector<int> seen(kSlots + 1, 0);
  for (int i = 0; i < order.GetCount(); ++i) {
    int id = order.GetValues()[i];
    if (!id) continue;
    if (!IsDefinedID(id) || seen[id]++) abort();
  }
  for (int id = 1; id <= kSlots; ++id)
    if (IsDefinedID(id) && seen[id] != 1) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDataFile file;
  if (!file.OpenMemory(data, size)) abort();
  while (const char* keyword = file.NextKeyword()) {
    if (strcmp(keyword, kInvOrderKeyword) == 0) {
      std::unique_ptr<CWORDList> order(LoadInvOrder(file.GetFile(), ItemDefs()));
      if (order && CheckInvOrderList(order.get(), ItemDefs())) CheckRepaired(*order);
    }
    file.SkipLine();
  }
  return 0;
}
