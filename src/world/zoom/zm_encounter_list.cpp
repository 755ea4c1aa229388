// The survivors of groups kept per overland creature in the game's ZM
// encounter list.
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "display/maps/map.h"
#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "world/maps/buffered_map.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/objects/object_list_support.h"
#include "world/zoom/egsave_file.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zm_group.h"

// Taking the record out hands it to the caller: a second call for the same creature finds nothing,
// and survivors that should stay on file must be stored again. Index 0 stands for no overland
// creature and gives none.
std::unique_ptr<CZMEncInfo> GetGroupEncInfo(CGame* game, int* sum) {
  if (sum) *sum = 0;
  if (!game || !game->zmEncounters || game->zmCreatureIndex == 0) return nullptr;
  std::unique_ptr<CZMEncInfo> info(static_cast<CZMEncInfo*>(game->zmEncounters->Remove(game->zmCreatureIndex)));
  if (info && info->specs && sum) *sum = info->specs->Total();
  return info;
}

std::unique_ptr<CZMEncInfo> GetZMEncInfo(CGame* game) {
  if (!game || !game->creatures) return nullptr;
  std::unique_ptr<CZMEncSpecList> specs;
  // The entry of the creature counted last, so a run of one kind skips the slot search. It stays
  // valid when the list grows, since the slots hold pointers and the entries themselves do not
  // move.
  CZMEncSpec* last = nullptr;
  for (int position = 1; position <= game->creatures->GetSize(); ++position) {
    const CGCreature* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (!creature || IsPartyAlly(creature) || IsCreaturePeaceful(creature) || (creature->flags2 & kCreaturePeaceful))
      continue;
    // Made at the first hostile creature, so a map without one returns none. At least one slot is
    // needed, because growth doubles the size and 0 doubled stays 0.
    if (!specs) specs = std::make_unique<CZMEncSpecList>(game->zmGroupKinds > 0 ? game->zmGroupKinds : 1);
    if (!last || last->defID != creature->defID) {
      last = nullptr;
      for (int slot = 1; slot <= specs->GetSize() && !last; ++slot) {
        CZMEncSpec* spec = specs->GetAt(slot);
        if (spec && spec->defID == creature->defID) last = spec;
      }
      if (!last) {
        // With 3 slots all used, a fourth kind grows the list to 6, so the Add below finds room.
        if (specs->GetUsed() >= specs->GetSize()) specs->Grow(specs->GetSize());
        // Starts at 0 because the increment after this block counts the creature for new and known
        // kinds alike.
        last = specs->Add(creature->defID, 0);
        if (!last) {
          TDPrintLine("ERROR (GetZMEncInfo): Could not add spec object to list");
          return nullptr;
        }
      }
    }
    ++last->count;
  }
  if (!specs) return nullptr;
  auto info = std::make_unique<CZMEncInfo>();
  info->specs = std::move(specs);
  // The group's first strength, not the count just taken: a group that began with 12 and has 5
  // left keeps 12 here.
  info->initialTotal = game->zmGroupInitialTotal;
  return info;
}

namespace {

// Filed in *list under the overland creature's index, the list made on first use.
int StoreInList(const CGame* game, CVPILinkedList** list, std::unique_ptr<CZMEncInfo> info) {
  // Written through the caller's pointer, so a list made here stays with its owner even if the Add
  // below fails.
  if (!*list) {
    *list = new (std::nothrow) CVPILinkedList;
    if (!*list) {
      TDPrintLine("ERROR (StoreZMEncInfo): Could not create ZMEncInfo list");
      return 0;
    }
  }
  // An older record of the same creature is superseded.
  RemoveZMEncInfo(*list, game->zmCreatureIndex);
  // The record is still owned by info here, so a failed Add deletes it; release follows only once
  // the list has it.
  if (!(*list)->Add(game->zmCreatureIndex, info.get())) {
    TDPrintLine("ERROR (StoreZMEncInfo): Could not add to ZMEncInfo list");
    return 0;
  }
  info.release();
  return 1;
}

}  // namespace

int StoreZMEncInfo(CGame* game, std::unique_ptr<CZMEncInfo> info) {
  if (!info) return 1;
  if (!game) return 0;
  return StoreInList(game, &game->zmEncounters, std::move(info));
}

int StoreZMEncInfoInBuffer(CGame* game, CMapBuffer* held, std::unique_ptr<CZMEncInfo> info) {
  if (!info) return 1;
  if (!game || !held) return 0;
  // Lent out as a bare pointer because StoreInList may have to make the list. The buffer must take
  // it back on success and failure alike, so the result is kept until after the reset.
  CVPILinkedList* list = held->zmEncounters.release();
  const int stored = StoreInList(game, &list, std::move(info));
  held->zmEncounters.reset(list);
  return stored;
}

CVPILinkedList* SwapZMEncList(CGame* game, CVPILinkedList* list) {
  // Without a game the given list goes straight back, so the caller still holds it and can free
  // it.
  if (!game) return list;
  CVPILinkedList* held = game->zmEncounters;
  game->zmEncounters = list;
  return held;
}

void ForgetStoredGroups(CGame* game) {
  if (!game) return;
  FreeZMEncList(game->zmEncounters);
  // Cleared so that the next store makes a new list instead of adding to a freed one.
  game->zmEncounters = nullptr;
}

int ReloadZMEncList(CGame* game) {
  if (!game) return 1;
  FreeZMEncList(game->zmEncounters);
  // Cleared before the map is looked at, so without a map the game is left with no list, which
  // counts as success.
  game->zmEncounters = nullptr;
  if (!game->map) return 1;
  return LoadSavedZMEncList(game->dataSet, game->map->id, &game->zmEncounters);
}
