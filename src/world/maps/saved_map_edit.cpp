#include "world/maps/saved_map_edit.h"

#include <memory>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_state_save.h"
#include "world/objects/object_list_support.h"

namespace {

// The three lists of one copy, owned while it is changed.
struct CReadLists {
  OwnedList<FreeCreatureList> creatures;
  OwnedList<FreeVehicleList> vehicles;
  OwnedList<FreeItemList> items;
};

// A list of the copy; an absent list stands empty only where the copy has
// no such section (the reader's kAbsent), never for a damaged one. The list
// is taken from where the reader left it: a call's arguments have no order,
// so the reader's result and what it read are not both passed by value.
template <void (*Free)(CVPList*)>
int ReadList(OwnedList<Free>* list, SavedListLoad loaded, CVPList* const* read) {
  if (loaded == SavedListLoad::kFailed) return 0;
  list->reset(*read);
  return 1;
}

// Each object bound to its definition, as the map's entry binds it, so that
// what the change asks of a definition (charges, a defender) is there. One
// whose definition is not there (a party member's own, a temporary one) is
// left as it was read: the entry reports it, not this change. A TEMPDEF
// creature is bound only by the script that defines its definition, as at
// the entry, and stays as it was read too.
bool HeldFromBinding(const CGCreature* creature) { return (creature->flags2 & kCreatureTempDef) != 0; }
bool HeldFromBinding(const CGItem*) { return false; }

template <class Object, class Def>
void BindList(CVPList* list, const CVPList* definitions) {
  for (int position = 1; list && position <= list->GetSize(); ++position) {
    Object* object = ObjectAt<Object>(list, position);
    if (object && HeldFromBinding(object)) continue;
    Def* def = object ? DefinitionByID<Def>(definitions, object->defID) : nullptr;
    if (def) object->SetDef(FitCode<uint16_t>(position), def);
  }
}

void BindLists(const CGame* game, const CReadLists& lists) {
  BindList<CGCreature, CGCreatureDef>(lists.creatures.get(), game->creatureDefs);
  BindList<CGItem, CGItemDef>(lists.items.get(), game->itemDefs);
}

int ChangeSavedCopy(CGame* game, uint16_t mapID, const char* command,
                    const std::function<int(const CKeptMapLists&)>& change) {
  if (IsSaveFileAbsent(FormatSaveMapPath(game->dataSet, mapID).c_str())) return 1;
  // What the change writes of the save (the map file, its stack order) goes
  // in together or not at all.
  CSaveStage stage;
  if (!stage.Begin(game->dataSet)) return 0;
  const std::string path = FormatSaveMapPath(game->dataSet, mapID);
  if (IsSaveFileAbsent(path.c_str())) return 1;  // the leaving wrote nothing: the map is not kept there
  std::string damage;
  std::unique_ptr<CGMapGameData> data = LoadMapGameDatSaveMap(game->dataSet, mapID, &damage);
  if (!data) return ReportBadSaveFile(path.c_str(), damage.empty() ? nullptr : damage.c_str());
  CReadLists lists;
  CVPList* read[3] = {};
  if (!ReadList(&lists.creatures, LoadObjectListSaveMap(&read[0], 'C', game->dataSet, mapID), &read[0]) ||
      !ReadList(&lists.vehicles, LoadObjectListSaveMap(&read[1], 'V', game->dataSet, mapID), &read[1]) ||
      !ReadList(&lists.items, LoadObjectListSaveMap(&read[2], 'I', game->dataSet, mapID), &read[2]))
    return 0;
  BindLists(game, lists);
  CKeptMapLists copy{data.get(), lists.creatures.get(), lists.vehicles.get(), lists.items.get(), 1};
  if (!change(copy)) return 1;
  return WriteSavedMapFile(game->dataSet, mapID, data.get(), copy.creatures, copy.vehicles, copy.items) &&
         stage.Commit(command);
}

int ChangeBufferedCopy(CGame* game, const CMapKeptOnDisk& kept,
                       const std::function<int(const CKeptMapLists&)>& change) {
  CReadLists lists;
  CVPList* read[3] = {};
  const SavedListLoad creatures = LoadObjectListBufferMap(&read[0], 'C', kept.group, kept.mapID);
  if (creatures == SavedListLoad::kAbsent) return 1;  // not buffered: its save holds it
  if (!ReadList(&lists.creatures, creatures, &read[0]) ||
      !ReadList(&lists.vehicles, LoadObjectListBufferMap(&read[1], 'V', kept.group, kept.mapID), &read[1]) ||
      !ReadList(&lists.items, LoadObjectListBufferMap(&read[2], 'I', kept.group, kept.mapID), &read[2]))
    return 0;
  BindLists(game, lists);
  CKeptMapLists copy{nullptr, lists.creatures.get(), lists.vehicles.get(), lists.items.get(), 0};
  if (!change(copy)) return 1;
  return SaveObjectListsBufferMap(kept.group, kept.mapID, copy.creatures, copy.vehicles, copy.items);
}

}  // namespace

int ChangeMapKeptOnDisk(CGame* game, const CMapKeptOnDisk& kept, const char* command,
                        const std::function<int(const CKeptMapLists&)>& change) {
  if (!game || kept.mapID == 0) return 1;
  int ok = 1;
  // The buffer is there only while the party stays in the map's group.
  if (kept.inGroupBuffer && kept.group != 0 && game->groupBuffer == kept.group &&
      !ChangeBufferedCopy(game, kept, change)) {
    TDPrintLine("ERROR (%s): Could not buffer map %d", command, kept.mapID);
    ok = 0;
  }
  if (kept.inSave && !ChangeSavedCopy(game, kept.mapID, command, change)) {
    TDPrintLine("ERROR (%s): Could not save map %d", command, kept.mapID);
    ok = 0;
  }
  return ok;
}
