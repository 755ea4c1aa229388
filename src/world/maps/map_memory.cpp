// Map memory: the memory-buffer list, the group buffer directory and moving
// a map's whole state between the game and a CMapBuffer.
#include "world/maps/map_memory.h"

#include <new>
#include <string>
#include <utility>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "world/game/game.h"
#include "world/game/saves/game_save.h"
#include "world/game/view/map_view.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_bits.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_state.h"
#include "world/maps/map_state_save.h"
#include "world/objects/definition_binding.h"

namespace {

// The active display gives up its overlay map (its owner from here).
CBArray* TakeDisplayOverlay(CGame* game) {
  CBArray* overlay = nullptr;
  if (game->displayType == kDisplayFirstPerson) {
    if (!game->firstPerson) return nullptr;
    overlay = game->firstPerson->GetOverlayMap();
    game->firstPerson->DropOverlayMap();
  } else {
    if (!game->overhead) return nullptr;
    overlay = game->overhead->GetOverlayMap();
    game->overhead->DropOverlayMap();
  }
  return overlay;
}

void GiveDisplayOverlay(CGame* game, CBArray* overlay) {
  if (!overlay) return;
  if (game->displayType == kDisplayFirstPerson && game->firstPerson) game->firstPerson->SetOverlayMap(overlay);
  else if (game->displayType != kDisplayFirstPerson && game->overhead) game->overhead->SetOverlayMap(overlay);
  else delete overlay;
}

int HasEmptySlot(const CVPIList* list) {
  for (int slot = 0; slot < list->GetSize(); ++slot)
    if (!list->GetAt(slot) && list->GetIDAt(slot) == 0) return 1;
  return 0;
}

// The full list gives up the map a wrapping add would overwrite: it goes to
// the save directory first and is freed only once it is written there.
int FlushMapBufferSlot(CGame* game) {
  CVPIList* list = game->mapBuffers;
  const int slot = list->GetNextPos();
  const int16_t id = list->GetIDAt(slot);
  auto* held = static_cast<CMapBuffer*>(list->GetAt(slot));
  if (!held) return 0;
  DebugMsg("Flushing memory buffer map %d", id);
  StartSaveReport();
  if (!SaveBufferedMapState(game->dataSet, held)) return ReportGameNotSaved();
  list->RemoveAt(slot);
  delete held;
  return 1;
}

}  // namespace

CMapBuffer* HeldMapBuffer(const CGame* game, uint16_t mapID) {
  int slot = 0;
  if (!game || !game->mapBuffers || !game->mapBuffers->FindPos(FitCode<int16_t>(mapID), &slot)) return nullptr;
  return static_cast<CMapBuffer*>(game->mapBuffers->GetAt(slot));
}

void RewriteHeldMap(CGame* game, CMapBuffer* held, uint16_t mapID, const char* command) {
  if (!game || !held || !held->gameData) return;
  if (held->gameData->fBuffer && game->groupBuffer != 0 &&
      !SaveObjectListsBufferMap(game->groupBuffer, mapID, held->creatures.get(), held->vehicles.get(),
                                held->items.get()))
    TDPrintLine("ERROR (%s): Could not buffer map %d", command, mapID);
  if (held->gameData->save && !SaveBufferedMapState(game->dataSet, held))
    TDPrintLine("ERROR (%s): Could not save map %d", command, mapID);
}

int CreateMapBufferList(CGame* game) {
  if (!game) return 0;
  if (game->mapBuffers) return 1;
  auto* list = new (std::nothrow) CVPIList();
  if (!list || !list->Init(kMapBufferSlots, 0)) {
    delete list;
    return 0;
  }
  game->mapBuffers = list;
  return 1;
}

void DeleteMapBufferList(CGame* game) {
  if (!game || !game->mapBuffers) return;
  FreeMapBufferList(game->mapBuffers);
  delete game->mapBuffers;
  game->mapBuffers = nullptr;
}

std::unique_ptr<CMapBuffer> DetachMapState(CGame* game) {
  auto record = std::make_unique<CMapBuffer>();
  if (!game) return record;
  if (game->map) record->overlay.reset(TakeDisplayOverlay(game));
  ExchangeMapState(game, record.get());
  return record;
}

int AttachMapState(CGame* game, std::unique_ptr<CMapBuffer>* record) {
  if (!game || game->map || !record || !*record) return 0;
  CMapBuffer* held = record->get();
  if (held->map) {
    if (!SetDisplayType(game, held->map->displayType == kDisplayFirstPerson ? kDisplayFirstPerson : kDisplayOverhead)) return 0;
    if (!SetDisplayMap(game, held->map.get())) return 0;
    GiveDisplayOverlay(game, held->overlay.release());
  }
  ExchangeMapState(game, held);
  record->reset();
  return 1;
}

int RestoreBufferedMapByID(CGame* game, uint16_t mapID) {
  if (!game || !game->mapBuffers || mapID == 0) return 0;
  auto* held = static_cast<CMapBuffer*>(game->mapBuffers->GetByID(FitCode<int16_t>(mapID)));
  if (!held || !held->map) return 0;
  DebugMsg("Loading from memory buffer map %d", mapID);
  std::unique_ptr<CMapBuffer> record = TakeMapBuffer(game->mapBuffers, mapID);
  // The game's map state is replaced by the record's; what it held goes.
  std::unique_ptr<CMapBuffer> replaced = DetachMapState(game);
  if (!AttachMapState(game, &record)) {
    // No display for the record's view: both go back where they were.
    AttachMapState(game, &replaced);
    PutMapBuffer(game->mapBuffers, mapID, &record);
    return 0;
  }
  replaced.reset();
  game->groupBuffer = game->mapGameData ? game->mapGameData->group : 0;
  // The buffer-only request served the map just left. A load from disk ends
  // it in the group switch; a map back from memory must end it too, or the
  // next map left would be kept in the buffers only, unsaved.
  SetLeaveMapBufferOnly(game, 0);
  PutPartyAtMapStart(game);
  RevertTileChangesUnlessHeld(game);
  // Its creatures are bound by ID to what the lists hold now; those whose
  // definition went while the map was held leave it.
  RebindCurrentCreatures(game);
  return InitMapGameState(game);
}

int MemoryBufferMap(CGame* game) {
  if (!game || !game->map || !game->mapBuffers) return 1;
  CGMapGameData* data = game->mapGameData;
  if (!data || !data->mBuffer || game->groupBuffer == 0) return 1;
  const uint16_t mapID = game->map->id;
  DebugMsg("Memory buffering map %d", mapID);
  data->crTurn = game->creatureTurnIndex;
  // An older record of the same map is superseded by this one.
  TakeMapBuffer(game->mapBuffers, mapID).reset();
  if (!HasEmptySlot(game->mapBuffers) && !FlushMapBufferSlot(game)) {
    TDPrintLine("ERROR: Failed to buffer map");
    return 0;
  }
  std::unique_ptr<CMapBuffer> record = DetachMapState(game);
  if (!PutMapBuffer(game->mapBuffers, mapID, &record)) {
    AttachMapState(game, &record);
    TDPrintLine("ERROR: Failed to buffer map");
    return 0;
  }
  return 1;
}

int FileBufferMap(CGame* game) {
  if (!game || !game->map) return 1;
  const CGMapGameData* data = game->mapGameData;
  if (!data || !data->fBuffer || game->groupBuffer == 0) return 1;
  if (!SaveMapListsToBuffer(game, game->groupBuffer)) {
    TDPrintLine("ERROR: Failed to buffer map");
    return 0;
  }
  return 1;
}

int SaveMapListsToBuffer(CGame* game, uint16_t group) {
  if (!game || !game->map || group == 0) return 0;
  // A group entered by a map without FBUFFER has no directory yet.
  if (!plat::IsDirectory(FormatBufferDir(group).c_str())) {
    if (!VerifyCreateBaseDirs() || !CreateBufferDir(group)) return 0;
    if (group == game->groupBuffer) game->bufferDirMade = 1;
  }
  const uint16_t mapID = game->map->id;
  return SaveObjectListsBufferMap(group, mapID, game->creatures, game->vehicles, game->items);
}

CMapBuffer* GetReturnMapBuffer(const CGame* game) {
  uint16_t map = 0;
  if (!game || !game->mapBuffers || !GetReturnPosition(game, &map, nullptr, nullptr) || map == 0) return nullptr;
  auto* record = static_cast<CMapBuffer*>(game->mapBuffers->GetByID(FitCode<int16_t>(map)));
  return record && record->gameData ? record : nullptr;
}

void SetLeaveMapBufferOnly(CGame* game, uint8_t bufferOnly) {
  if (game) game->leaveMapBufferOnly = bufferOnly;
}
