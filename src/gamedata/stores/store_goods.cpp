// The stores' goods checked against the scenario's definitions.
#include <cstdint>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpt_list.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/stores/stores.h"

namespace {

// The definition list holds each record at the slot of its ID.
bool Defines(const CVPList* defs, uint16_t id) {
  return defs && id >= 1 && id <= defs->GetSize() && defs->GetAt(id - 1) != nullptr;
}

// What a good gives that the scenario does not define; null when it does.
const char* UndefinedGood(const CGStoreEntry& entry, const CVPList* itemDefs, const CVPList* vehicleDefs) {
  if (entry.kind == ParseOfferType("ITEM") && !Defines(itemDefs, entry.id)) return "ITEM";
  if (entry.kind == ParseOfferType("VEHICLE") && !Defines(vehicleDefs, entry.id)) return "VEHICLE";
  return nullptr;
}

}  // namespace

void RefuseUndefinedGoods(CVPTList* stores, const CVPList* itemDefs, const CVPList* vehicleDefs) {
  for (int id = 1; stores && id <= stores->GetSize(); ++id) {
    if (stores->GetTypeAt(id) != kStoreOrdinary) continue;
    auto* store = static_cast<CGStore*>(stores->GetAt(id));
    for (int slot = 1; store && slot <= store->count;) {
      const CGStoreEntry* entry = store->GetEntry(slot);
      const char* kind = entry ? UndefinedGood(*entry, itemDefs, vehicleDefs) : nullptr;
      if (!kind) {
        ++slot;
        continue;
      }
      const std::string text =
          "E: " + std::string(kind) + " " + std::to_string(entry->id) + " names no definition of the scenario, refused";
      TDPrintLine("ERROR (LoadStoreDefsFile): %s", text.c_str());
      if (!entry->where.empty()) NoteUnreadLine(entry->where, text);
      store->RemoveEntry(slot);
    }
  }
}
