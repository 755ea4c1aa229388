// SaveGame and what a new game's save directory needs; the save question.
#include "world/game/saves/game_save.h"

#include <string>

#include "display/maps/map.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/saves/save_conversion.h"
#include "platform/system_errors.h"
#include "world/game/game.h"
#include "world/game/saves/save_dat.h"
#include "world/maps/map_state_save.h"
#include "world/party/party_files.h"
#include "world/party/party_map.h"
#include "world/party/party_place.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/egsave_file.h"
#include "world/zoom/zoom_encounter.h"

namespace {

int WriteGameSave(CGame* game) {
  const uint16_t mapID = game->map->id;
  // A game started without its directory gets it at the first save.
  if (!VerifyDefaultSaveDir(game->dataSet)) return 0;
  if (game->saveVersion && !SaveDefaultVersionFile(game->dataSet, game->saveVersion)) return 0;
  if (CGPC* pc = game->activeChar) pc->map = mapID;
  PlaceActiveBody(game);
  if (!SaveGameDat(game)) return 0;
  if (game->party) {
    if (!SaveParty(game, game->party)) return 0;
  } else {
    if (!game->activeChar || !SavePCDefault(game->activeChar, game->dataSet)) return 0;
    if (game->partySize != 0) ClearStalePartyFiles(game);
  }
  if (game->mapChanged && !SaveMap(game->map, game->dataSet)) return 0;
  if (!SaveMapState(game)) return 0;
  CStackOrderLists lists;
  lists.creatures = game->creatures;
  lists.vehicles = game->vehicles;
  lists.locations = game->locations;
  lists.items = game->items;
  if (!SaveMapTriggersAndStackOrder(game->dataSet, mapID, game->mapGameData->triggerList, game->triggers,
                                    game->objectMap, lists))
    return 0;
  return SaveZMEncList(game->dataSet, mapID, game->zmEncounters);
}

}  // namespace

int CanSaveCurrentMap(const CGame* game) { return game && game->map && game->map->id != 0; }

int IsSaveRefusedHere(const CGame* game) {
  if (!game) return 1;
  // A save holds no battle (its kill target, group and the vehicle parked
  // for it): one made on the field would load as a plain map, the vehicle
  // lost, however the field's SAVE reads.
  if (game->mapBits & kMapBitBattle) return 1;
  return (game->mapGameData && game->mapGameData->save == 0) || (game->map && !CanSaveCurrentMap(game));
}

int SaveGame(CGame* game) {
  if (!game || !game->map || !game->mapGameData) return 0;
  if (!CanSaveCurrentMap(game)) {
    // Before the stage opens: the running save stays as it was.
    TDPrintLine("The game could not be saved: this battle field was made for the battle and cannot be kept");
    return 0;
  }
  DebugMsg("Saving map %d", game->map->id);
  // Written whole beside the running save, which it replaces in one step.
  StartSaveReport();
  {
    CSaveStage stage;
    if (stage.Begin(game->dataSet) && WriteGameSave(game) && stage.Commit("SaveGame")) return 1;
  }
  return ReportGameNotSaved();
}

void StartSaveReport() { plat::NoteLastError(0); }

int ReportGameNotSaved() {
  // What went wrong, as the player can act on it: the running save is as
  // it was before.
  const int error = plat::LastError();
  TDPrintLine("The game could not be saved: %s", error ? plat::ErrorText(error).c_str() : "the save area is not usable");
  return 0;
}

int PrepNewGame(CGame* game) {
  if (!game || !VerifyCreateBaseDirs()) return 0;
  const std::string directory = FormatDefaultSaveDir(game->dataSet);
  if (FileExists(directory.c_str()) && !ADeleteDir(directory.c_str())) {
    TDPrintLine("ERROR (PrepNewGame): Could not delete %s", ShownSavePath(directory).c_str());
    return 0;
  }
  if (!MakeDir(directory.c_str())) {
    TDPrintLine("ERROR (PrepNewGame): Could not create %s", ShownSavePath(directory).c_str());
    return 0;
  }
  if (game->saveVersion && !SaveDefaultVersionFile(game->dataSet, game->saveVersion)) return 0;
  return 1;
}

GameLoad ConvertSaveAndLoad(CGame* game, const char* path) {
  if (!game) return GameLoad::kFailed;
  const std::string running = FormatDefaultSaveDir(game->dataSet);
  switch (CheckConvertSave(path ? path : running.c_str(), game->saveVersion, game->dataSet)) {
    case SaveConversion::kConverted:
      break;
    case SaveConversion::kDeclined:
    case SaveConversion::kNotNeeded:
      return GameLoad::kDeclined;
    case SaveConversion::kFailed:
      return GameLoad::kFailed;
  }
  // The converted save takes the running save's place only once it has loaded.
  TDPrint("Do you wish to load the game? ");
  if (!AskYesNo()) {
    ClearConvertDir(game->dataSet);
    TDPrintLine("Canceled");
    return GameLoad::kDeclined;
  }
  if (game->LoadGameInPlace(FormatConvertDir(game->dataSet), "ConvertSaveAndLoad")) return GameLoad::kLoaded;
  TDPrintLine("ERROR: Failed to load saved game");
  return GameLoad::kFailed;
}

int CGame::AskSaveGame() {
  if (IsSaveRefusedHere(this)) {
    TDPrintLine(verbosity <= 1 ? "SAVE: ONLY OUTDOORS!" : "SAVE: NOT HERE!");
    return 1;
  }
  if (splitSlot != 0) {
    TDPrintLine("SAVE: NOT WHEN PARTY SPLIT!");
    return 1;
  }
  if (closestTarget && IsDangerNearby(this, 0)) {
    TDPrintLine("SAVE: NOT WHEN DANGER NEARBY!");
    return 1;
  }
  TDPrint("Do you wish to save the game? ");
  if (!AskYesNo()) return 1;
  return SaveGame(this);
}

int CGame::NextCommand() { return PromptCommand(this); }
