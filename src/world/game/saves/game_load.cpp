// Loading a game: the current save, a named save, the load prompt and the
// restart, and the reset of everything a running game leaves behind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory_order.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/saves/save_conversion.h"
#include "platform/files.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/saves/game_load.h"
#include "world/game/game_sound.h"
#include "world/game/game_ui_control.h"
#include "world/game/view/map_view.h"
#include "world/game/saves/save_dat.h"
#include "world/game/scenario/scenario_config.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_entry.h"
#include "world/objects/stack_order_file.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_files.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/pc_loading.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/light.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/wind.h"
#include "world/zoom/egsave_file.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zoom_encounter.h"
#include "world/turns/turn_timers.h"
#include "world/zoom/battle_state.h"

namespace {


// What the running game holds that the save it is replaced by must not
// inherit. save.dat leaves out every value that is 0, so those go back to 0
// here as well, or a restart would keep the turns, light and timers of the
// game that ran before it.
void ResetRunState(CGame* game) {
  game->moveSound = game->displayType == kDisplayFirstPerson ? 0 : 2;
  for (CExitPoint& exit : game->exitPoints) exit = CExitPoint();
  ResetTurnTimers(game);
  ResetLight(game);
  game->won = 0;
  game->partyDrawnAtCell = 0;

  delete game->invOrder;
  game->invOrder = nullptr;
  game->saveBits &= static_cast<uint8_t>(~kSaveBitInvOrder);  // narrow: a mask of the record's own bits
  FreeMapBufferList(game->mapBuffers);
  if (game->bufferDirMade) DeleteBufferDir(game->groupBuffer);
  game->bufferDirMade = 0;
  // The next map makes its group's buffer directory anew.
  game->groupBuffer = 0;
  delete TakeParkedVehicle(game);
  ClearBattleMap(game);  // the loaded game's map is no battle map
  // A skirmish running when the game was replaced ends with it: its kill
  // counts (the provoked count among them) and its group would start a
  // battle at the first step.
  ResetBattleState(game);

  if (game->party) {
    FreeParty(game->party);
    game->party = nullptr;
  } else {
    delete game->activeChar;
  }
  SetActiveCharacter(game, nullptr);
  game->splitSlot = 0;
  game->partyOptionBits &= static_cast<uint8_t>(~kPartyOptionSaveFiles);  // narrow: a mask of the record's own bits
}

// The number of a save file named <prefix><number><suffix> as the game
// writes it (no leading zero, at most 16 bits), else 0.
uint16_t SavedFileNumber(const std::string& name, const std::string& prefix, const std::string& suffix) {
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int number = std::stoi(digits);
  if (number < 1 || number > UINT16_MAX || std::to_string(number) != digits) return 0;
  return FitCode<uint16_t>(number);
}

// Where an object of a saved list stands, and whether it is held off the map.
struct SavedPlace {
  int x, y, off;
};
SavedPlace PlaceOf(const void* object, char kind) {
  if (kind == 'I') {
    const CGItem* item = static_cast<const CGItem*>(object);
    return {item->x, item->y, item->state == kObjectOffMap};
  }
  const CGObject& head =
      kind == 'C' ? static_cast<const CGCreature*>(object)->head : static_cast<const CGVehicle*>(object)->head;
  return {head.x, head.y, head.state == kObjectOffMap};
}

// The saved lists of a map file, each read as the map's entry reads it, and
// every object on the map standing on one of its cells: the entry would
// drop one off it, and the player's boat or gold with it.
int CheckSavedObjectLists(uint16_t dataSet, uint16_t mapID) {
  static const struct {
    char kind;
    const char* noun;
    void (*free)(CVPList*);
  } kKinds[] = {{'C', "creature", FreeCreatureList}, {'V', "vehicle", FreeVehicleList}, {'I', "item", FreeItemList}};
  int width = -1, height = -1;  // read with the first list that holds an object
  for (const auto& kind : kKinds) {
    CVPList* list = nullptr;
    const SavedListLoad loaded = LoadObjectListSaveMap(&list, kind.kind, dataSet, mapID);
    const std::unique_ptr<CVPList, void (*)(CVPList*)> held(list, kind.free);
    if (loaded == SavedListLoad::kFailed) return 0;  // named by the reader
    for (int position = 1; list && position <= list->GetSize(); ++position) {
      const void* object = list->Get(position);
      if (!object) continue;
      const SavedPlace place = PlaceOf(object, kind.kind);
      if (place.off) continue;
      if (width < 0) {
        CGMap* map = nullptr;
        if (!LoadMap(&map, dataSet, mapID)) return 1;  // no map to stand on: its entry says so
        const std::unique_ptr<CGMap> own(map);
        width = own->GetWidth();
        height = own->GetHeight();
      }
      if (place.x < 0 || place.y < 0 || place.x >= width || place.y >= height)
        return ReportBadSaveFile(FormatSaveMapPath(dataSet, mapID).c_str(),
                                 (std::string(kind.noun) + " " + std::to_string(position) + " stands at " +
                                  std::to_string(place.x) + " " + std::to_string(place.y) + ", outside its map (" +
                                  std::to_string(width) + " x " + std::to_string(height) + ")")
                                     .c_str());
    }
  }
  return 1;
}

// Every file of a map the party is not on, read by its own reader when the
// save is loaded: a damaged one is refused now, naming it, and not when
// the party walks onto the map and can never leave. The current map's are
// read by its entry. Each file is read once and dropped.
int CheckOtherMapsSaved(const CGame* game, uint16_t currentMap) {
  const uint16_t dataSet = game->dataSet;
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(plat::ToNative(FormatDefaultSaveDir(dataSet).c_str()), &entries)) return 1;  // no save yet
  for (const plat::DirEntry& entry : entries) {
    const std::string& name = entry.name;
    if (const uint16_t list = SavedFileNumber(name, "trigsave", ".dat")) {
      if (!CheckSavedTriggerList(dataSet, list)) return 0;
      continue;
    }
    uint16_t mapID = 0;
    if ((mapID = SavedFileNumber(name, "map", ".dat")) != 0) {
      std::string damage;
      if (mapID != currentMap && !LoadMapGameDatSaveMap(dataSet, mapID, &damage) &&
          !IsSaveFileAbsent(FormatSaveMapPath(dataSet, mapID).c_str()))
        return ReportBadSaveFile(FormatSaveMapPath(dataSet, mapID).c_str(), damage.empty() ? nullptr : damage.c_str());
      // The current map's lists too: its entry drops what stands off it.
      if (!CheckSavedObjectLists(dataSet, mapID)) return 0;
    } else if ((mapID = SavedFileNumber(name, "", ".map")) != 0 && mapID != currentMap) {
      // Read as the map's entry reads them, against the map's own size;
      // cells of a map the data set does not set out are read alone.
      CGMap* map = nullptr;
      int refused = 0;
      if (LoadCreateMapMS(&map, dataSet, mapID, &refused)) {
        delete map;
        continue;
      }
      if (refused) return 0;
      CBArray cells;
      if (LoadSavedMapCells(&cells, dataSet, mapID) == SavedCells::kRefused) return 0;
    } else if ((mapID = SavedFileNumber(name, "qmstack", ".dat")) != 0 && mapID != currentMap) {
      if (!CheckQMapStackOrder(dataSet, mapID)) return 0;
    } else if ((mapID = SavedFileNumber(name, "egsave", ".dat")) != 0 && mapID != currentMap) {
      CVPILinkedList* survivors = nullptr;
      const int read = LoadSavedZMEncList(dataSet, mapID, &survivors);
      FreeZMEncList(survivors);
      if (!read) return 0;
    }
  }
  return 1;
}

// Each return place save.dat gave (EXITMAP:, EXITMAP2:, EXITMAP3:) is a
// cell of a map there is: one that is none would keep the party on the map
// it stands on when it leaves. The first is the map's own when its game data
// give one; that one is the data set's, not the save's.
int CheckSavedExitPoints(CGame* game) {
  static const char* const kKeywords[] = {"EXITMAP:", "EXITMAP2:", "EXITMAP3:"};
  const std::string saveDat = SaveDatPath(game);
  for (int level = 0; level < 3; ++level) {
    const CExitPoint& exit = game->exitPoints[level];
    if (exit.map == 0 || (level == 0 && game->mapGameData && game->mapGameData->exitMap != 0)) continue;
    const std::string line = std::string(kKeywords[level]) + " map " + std::to_string(exit.map);
    int width = game->mapWidth, height = game->mapHeight;
    if (!game->map || exit.map != game->map->id) {
      CGMap* loaded = nullptr;
      int cellsRefused = 0;  // the map's saved cells, refused by their own name
      if (!LoadCreateMapMS(&loaded, game->dataSet, exit.map, &cellsRefused)) {
        if (cellsRefused) return 0;
        if (!LoadCreateMapPlain(&loaded, game->dataSet, exit.map))
          return ReportBadSaveFile(saveDat.c_str(), (line + " is no map of the data set").c_str());
      }
      const std::unique_ptr<CGMap> held(loaded);
      width = held->GetWidth();
      height = held->GetHeight();
    }
    if (exit.column < 0 || exit.row < 0 || exit.column >= width || exit.row >= height)
      return ReportBadSaveFile(saveDat.c_str(), (line + ": the cell " + std::to_string(exit.column) + " " +
                                                 std::to_string(exit.row) + " lies outside it (" + std::to_string(width) +
                                                 " x " + std::to_string(height) + ")")
                                                    .c_str());
  }
  return 1;
}

// Play cannot go on in a game whose load failed half-way: the end menu
// offers the load, the restart and the way out.
void EndFailedLoad(CGame* game) {
  game->playing = 0;
  if (!game->ui) return;
  game->ui->saveOffered = 0;
  game->ui->gameEnded = 1;
  game->ui->requestPending = 1;
}

}  // namespace

int CGame::LoadCurrentGame() {
  // Only a file of the save that is absent keeps the defaults or gives way
  // to the next source; one that is there must load.
  const std::string saveDat = SaveDatPath(this);
  if (!IsSaveFileAbsent(saveDat.c_str()) && !LoadGameDat(this)) return 0;  // named by the reader
  int loaded = 0;
  if (partySize != 0) {
    if (CVPList* loadedParty = LoadParty(this)) {
      party = loadedParty;
      loaded = activeChar != nullptr;
    } else if (HasPartyFile(this)) {
      return 0;
    }
  }
  if (!loaded && !CreatePCFromSave(this)) return 0;
  itemSecurity = 0;
  if (activeChar && !CheckOtherMapsSaved(this, activeChar->map)) return 0;
  const int entered = activeChar ? LoadGameMap(this, activeChar->map) : 0;
  if (!entered) return 0;
  SetMapEntryReason(this, kEntryLoaded);
  if (!LoadGameDefaultsLastFile(this, nullptr)) TDPrintLine("ERROR (LoadCurrentGame): Failed to load game defaults");
  if (invOrder && !CheckInvOrderList(invOrder, itemDefs)) TDPrintLine("ERROR (LoadCurrentGame): CheckInvOrderList failed");
  // A set-up script that moved the party on placed it on another map than
  // the one the body's place was saved for.
  const CGCreature* body = entered == kMapEntryMovedOn ? nullptr : activeChar->body;
  if (body) {
    SetPartyCell(this, body->head.x >= 0 ? body->head.x : partyColumn, body->head.y >= 0 ? body->head.y : partyRow);
    SetPartyFacingOrKeep(this, body->head.facing);
  }
  if (partyColumn < 0 || partyColumn >= mapWidth || partyRow < 0 || partyRow >= mapHeight) {
    TDPrintLine("ERROR (LoadCurrentGame): Position %d %d lies outside map %d (%d x %d)", partyColumn, partyRow,
                map ? map->id : 0, mapWidth, mapHeight);
    return 0;
  }
  if (!CheckSavedExitPoints(this)) return 0;
  return SetViewPos(this, partyColumn, partyRow);
}

int LoadSavedGameState(CGame* game, const char* path) {
  if (!game) return 0;
  ResetRunState(game);
  if (!game->LoadGameFrom(path)) return 0;
  PlaceActiveBody(game);
  if (game->wind && game->mapGameData) SetCurrentWind(game, game->mapGameData->wind);
  return 1;
}

GameLoad CGame::LoadGame(const char* path) {
  // Nothing of the running game goes before the player accepted the save.
  const SaveVersionCheck accepted = CheckSaveVersion(path);
  if (accepted == SaveVersionCheck::kCancelled) return GameLoad::kDeclined;
  if (accepted == SaveVersionCheck::kUnreadable) {
    // Its version file is damaged, as any other file of it can be.
    TDPrintLine("ERROR: Failed to load saved game");
    EndFailedLoad(this);
    return GameLoad::kFailed;
  }
  if (!LoadSavedGameState(this, path)) {
    TDPrintLine("ERROR: Failed to load saved game");
    EndFailedLoad(this);
    return GameLoad::kFailed;
  }
  SetMapDisplayMode(this);
  partyDrawn = 1;
  playing = 1;
  cheatMode = 0;
  DrawStatusPanel(this);
  if (activeChar && activeChar->maxSpellPoints == 0) ClearStatusLine(this, kStatusSP);
  ClearPartyDisplay(this);
  UpdatePartyDisplay(this);
  return BeginPlay() ? GameLoad::kLoaded : GameLoad::kFailed;
}

int CGame::LoadGamePrompt() {
  std::string path;
  if (PromptSetupLoad(&path, &loadedSaveName, dataSet) == LoadSetup::kNone) return PromptCommand(this);
  const GameLoad loaded = LoadGame(path.c_str());
  if (loaded == GameLoad::kDeclined) return PromptCommand(this);
  if (loaded == GameLoad::kFailed) return 0;
  if (!saveName) SetSaveName(loadedSaveName);
  return 1;
}

int CGame::RestartGame() {
  switch (LoadGame(nullptr)) {
    case GameLoad::kLoaded: return 1;
    case GameLoad::kDeclined: return PromptCommand(this);
    case GameLoad::kFailed: break;
  }
  return 0;
}

SaveVersionCheck CGame::CheckSaveVersion(const char* path) {
  const std::string running = FormatDefaultSaveDir(dataSet);
  const SaveVersionCheck confirmed = ConfirmSaveVersion(path ? path : running.c_str(), saveVersion);
  if (confirmed == SaveVersionCheck::kAccepted) return confirmed;
  // A combined file unpacked for the load that was declined goes.
  if (path && FormatLoadDir(dataSet) == path) ClearLoadDir(dataSet);
  return confirmed;
}
