// Writing a map's state into the running game's save directory.
#include "world/maps/map_state_save.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "display/maps/map.h"
#include "framework/files/atomic_file.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/tables/encounter_table.h"
#include "platform/files.h"
#include "platform/system_errors.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/maps/buffered_map.h"
#include "world/party/party_files.h"

// The sections go out in a fixed order, the lists tagged 'C', 'V' and 'I'. The && chain stops at
// the first section that fails and hands that result to Finish, so 1 comes back only when all four
// parts and the commit succeeded.
int WriteSavedMapFile(uint16_t dataSet, uint16_t mapID, const CGMapGameData* data, const CVPList* creatures,
                 const CVPList* vehicles, const CVPList* items) {
  const std::string path = FormatSaveMapPath(dataSet, mapID);
  CAtomicFile output;
  // Missing data is caught before Open, so no output is opened for it. Both cases share one
  // message, and the system's reason is added only when Open itself failed.
  if (!data || !output.Open(path.c_str())) {
    TDPrintLine("ERROR (SaveMapGameDat): Could not open file: %s%s", ShownSavePath(path).c_str(),
                data ? (": " + plat::ErrorText(plat::LastError())).c_str() : "");
    return 0;
  }
  FILE* file = output.Get();
  // Successful library calls leave errno as it was, so an older error could otherwise pass for the
  // reason this write failed.
  errno = 0;
  // A write past the stream's buffer fails here, with its reason (a full
  // disk, the file-size limit); one within it fails at the commit.
  if (output.Finish(WriteMapGameDat(file, data) && WriteObjectListSection(file, creatures, 'C') &&
                    WriteObjectListSection(file, vehicles, 'V') && WriteObjectListSection(file, items, 'I')))
    return 1;
  TDPrintLine("ERROR (SaveMapGameDat): Could not write file: %s: %s", ShownSavePath(path).c_str(),
              plat::ErrorText(plat::LastError()).c_str());
  return 0;
}

int VerifyDefaultSaveDir(uint16_t dataSet) {
  const std::string directory = FormatDefaultSaveDir(dataSet);
  if (plat::IsDirectory(directory.c_str())) return 1;
  // The base directories come first: if they cannot be made, MakeDir is not tried.
  return VerifyCreateBaseDirs() && MakeDir(directory.c_str());
}

// WriteSavedMapFile takes the game-data lines from the data alone, so the live values must be
// copied into it before the call. A failure in SaveCreaturePCData still gives 0, though the map
// file has been written by then.
int SaveMapState(CGame* game) {
  if (!game || !game->map || !game->mapGameData) return 0;
  CGMapGameData* data = game->mapGameData;
  if (game->encounters) data->encCount = game->encounters->GetEncCount();
  data->crTurn = game->creatureTurnIndex;
  // With kWindNone the wind already in the game data stays, and that value is written.
  if (game->currentWind != kWindNone) data->wind = game->currentWind;
  return WriteSavedMapFile(game->dataSet, game->map->id, data, game->creatures, game->vehicles, game->items) &&
         SaveCreaturePCData(game);
}

int SaveBufferedMapState(uint16_t dataSet, CMapBuffer* record) {
  if (!record || !record->map || !record->gameData) return 0;
  // Written whole, as a save is: the map's files go in together or not at all.
  CSaveStage stage;
  // The stage must be begun before the first write. Each failure below returns before Commit,
  // which is reached only once every write has succeeded.
  if (!stage.Begin(dataSet) || !VerifyDefaultSaveDir(dataSet)) return 0;
  const uint16_t mapID = record->map->id;
  CGMapGameData* data = record->gameData.get();
  if (record->encounters) data->encCount = record->encounters->GetEncCount();
  // CRTURN was stored when the map was buffered.
  if (record->state && !SaveMap(record->map.get(), dataSet)) return 0;
  if (!WriteSavedMapFile(dataSet, mapID, data, record->creatures.get(), record->vehicles.get(), record->items.get()))
    return 0;
  // These pointers are borrowed: the record goes on owning its lists and must outlive this call.
  CStackOrderLists lists;
  lists.creatures = record->creatures.get();
  lists.vehicles = record->vehicles.get();
  lists.locations = record->locations.get();
  lists.items = record->items.get();
  return SaveMapTriggersAndStackOrder(dataSet, mapID, data->triggerList, record->triggers.get(),
                                      record->objectMap.get(), lists) &&
         stage.Commit("SaveBufferedMapState");
}

// Trigger states are saved only when both the triggers and the object map are there, and a failure
// skips the stack order. With no object map nothing is written and the result is 1, even if
// triggers were passed.
int SaveMapTriggersAndStackOrder(uint16_t dataSet, uint16_t mapID, uint16_t triggerList, const CVPIList* triggers,
                                 const CGQMap* qmap, const CStackOrderLists& lists) {
  if (triggers && qmap && !SaveTriggerList(dataSet, triggerList, triggers, qmap)) return 0;
  return !qmap || SaveQMapStackOrder(dataSet, mapID, qmap, lists);
}
