// Entering a map from disk: LoadMap, SetCurrentMap, CreateMapState and
// InitMapGameState, in that order.
#include "world/maps/map_entry.h"

#include <memory>
#include <string>
#include <new>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/map_context.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/rules/facing.h"
#include "gamedata/saves/save_area.h"
#include "world/game/game_codes.h"
#include "world/game/script_runs.h"
#include "world/combat/hostility.h"
#include "world/creatures/creature_retreat.h"
#include "world/game/game.h"
#include "world/game/game_ui_control.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/game/view/view_map.h"
#include "world/items/item_security.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_bits.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_state.h"
#include "world/objects/map_objects.h"
#include "world/objects/object_tiles.h"
#include "world/objects/stack_order_file.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/turns/light.h"
#include "world/turns/map_triggers.h"
#include "world/turns/random_encounters.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"
#include "world/turns/wind.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/zm_group.h"
#include "world/zoom/zoom_encounter.h"

namespace {

// After a failed entry the game goes back to the map it was on, shown as it
// was; a game that had no map is left with none.
void ReturnToPreviousMap(CGame* game, std::unique_ptr<CMapBuffer> previous, uint8_t dark, uint16_t group,
                         int32_t column, int32_t row, uint8_t facing) {
  DetachMapState(game).reset();  // what the failed entry made
  game->groupBuffer = group;
  if (!previous->map) return;
  if (!AttachMapState(game, &previous)) return;
  SetPartyCell(game, column, row);
  SetPartyFacing(game, facing);
  SetViewPos(game, column, row);
  SetDark(game, dark);
}

// The saved order of the stacked cells, each new top object shown on the
// overlay of the active display.
int LoadCurrentStackOrder(CGame* game, int* damaged) {
  auto showTop = [game](int column, int row, uint16_t, uint16_t) { return RefreshCellOverlay(game, column, row); };
  return LoadQMapStackOrder(game->dataSet, game->map->id, game->objectMap, showTop, damaged);
}

}  // namespace

int LoadGameMap(CGame* game, uint16_t mapID) {
  if (!game || mapID == 0) return 0;
  if (RestoreBufferedMapByID(game, mapID)) {
    SetMapBits(game, kMapBitRestored);
    return 1;
  }
  DebugMsg("Loading map %d", mapID);
  CGMap* loaded = nullptr;
  if (!LoadMap(&loaded, game->dataSet, mapID)) return 0;
  // Until the new map is whole the old one is kept aside, to go back to.
  const int32_t column = game->partyColumn, row = game->partyRow;
  const uint8_t facing = game->partyFacing, dark = game->dark;
  const uint16_t group = game->groupBuffer;
  std::unique_ptr<CMapBuffer> previous = DetachMapState(game);
  if (!SetCurrentMap(game, loaded)) {
    delete loaded;
    ReturnToPreviousMap(game, std::move(previous), dark, group, column, row, facing);
    return 0;
  }
  const int created = CreateMapState(game);
  if (!created) {
    ReturnToPreviousMap(game, std::move(previous), dark, group, column, row, facing);
    return 0;
  }
  if (created == kMapEntryMovedOn) return created;
  ClearMapBits(game, kMapBitRestored);
  return 1;
}

int SetCurrentMap(CGame* game, CGMap* map) {
  if (!game || !map || !map->GetArray()) return 0;
  if (!SetDisplayType(game, map->displayType == kDisplayFirstPerson ? kDisplayFirstPerson : kDisplayOverhead)) return 0;
  if (map->startX < 0) map->startX = 0;
  if (map->startY < 0) map->startY = 0;
  if (!SetDisplayMap(game, map)) return 0;
  ReplaceCurrentMap(game, map);
  PutPartyAtMapStart(game);
  return 1;
}

void PutPartyAtMapStart(CGame* game) {
  if (!game || !game->map) return;
  const CGMap* map = game->map;
  SetPartyCell(game, map->startX < 0 ? 0 : map->startX, map->startY < 0 ? 0 : map->startY);
  if (map->startFacing != kFacingNone) SetPartyFacing(game, map->startFacing);
  else if (game->displayType != kDisplayFirstPerson) SetPartyFacing(game, kFacingNorth);
}

int CreateMapGameData(CGame* game) {
  if (!game || !game->map) return 0;
  ReplaceMapGameData(game, nullptr);
  std::string damage;
  std::unique_ptr<CGMapGameData> data = LoadMapGameDatSaveMap(game->dataSet, game->map->id, &damage);
  // The saved map file that is there must load whole: the scenario's game
  // data stand only for one the save never held.
  const std::string saved = FormatSaveMapPath(game->dataSet, game->map->id);
  if (!data && !IsSaveFileAbsent(saved.c_str()))
    return ReportBadSaveFile(saved.c_str(), damage.empty() ? nullptr : damage.c_str());
  if (!data && game->map->gameDataName && game->map->gameDataName[0])
    data = LoadMapGameDatNamed(game->dataSet, game->map->gameDataName);
  if (!data) data = LoadMapGameDatDataMap(game->dataSet, game->map->id);
  if (!data) data.reset(new (std::nothrow) CGMapGameData());
  if (!data) return 0;
  ReplaceMapGameData(game, data.release());
  return 1;
}

int SwitchGroupBuffer(CGame* game) {
  if (!game) return 1;
  if (game->leaveMapBufferOnly) {
    SetLeaveMapBufferOnly(game, 0);
    return 1;
  }
  const CGMapGameData* data = game->mapGameData;
  const uint16_t group = data ? data->group : 0;
  DebugMsg("Group buffer: %d", group);
  if (group == game->groupBuffer) return 1;
  if (game->groupBuffer != 0) {
    DebugMsg("Deleting group buffer %d", game->groupBuffer);
    FreeMapBufferList(game->mapBuffers);
    if (game->bufferDirMade) DeleteBufferDir(game->groupBuffer);
    game->bufferDirMade = 0;
  }
  if (group != 0) {
    // What an earlier visit or game left in the new group's directory is
    // never read as this visit's.
    DebugMsg("Deleting group buffer %d", group);
    DeleteBufferDir(group);
    if (data->fBuffer) {
      DebugMsg("Creating group buffer %d", group);
      game->bufferDirMade = VerifyCreateBaseDirs() && CreateBufferDir(group) ? 1 : 0;
    }
  }
  game->groupBuffer = group;
  return 1;
}

int CreateMapState(CGame* game) {
  if (!game || !game->map) return 0;
  // A FILL script run below belongs to this map already.
  BeginNewContext();
  const CMapContext context;
  if (!CreateQMap(game)) {
    TDPrintLine("ERROR: Could not create quality map");
    return 0;
  }
  if (!CreateDisplayOverlayMap(game)) {
    TDPrintLine("ERROR: Could not create overlay map");
    return 0;
  }
  if (!CreateMapGameData(game)) {
    TDPrintLine("ERROR: Could not create map game data");
    return 0;
  }
  SwitchGroupBuffer(game);
  RevertTileChangesUnlessHeld(game);
  if (!LoadMapObjectLists(game)) return 0;
  if (!ApplyMapObjectLists(game)) return 0;
  // A saved stack order that is there but damaged fails the entry, as a
  // damaged saved list does: the data set's order would stand in for the
  // player's. Else what follows leaves the map playable when it fails.
  int stackOrderDamaged = 0;
  if (!LoadCurrentStackOrder(game, &stackOrderDamaged)) {
    if (stackOrderDamaged) return 0;
    TDPrintLine("WARNING: Could not load stack order");
  }
  if (!CreateRandomEncTable(game)) TDPrintLine("WARNING: Could not create random encounter table");
  // A FILL script that took the party on has set up the map it is on now.
  if (context.IsLeft()) return kMapEntryMovedOn;
  if (!LoadMapTriggers(game)) {
    // Triggers of the data set that came without the state the save gave
    // them would fire again: a saved list that is there must load.
    if (game->triggers) return 0;
    TDPrintLine("WARNING: Could not create trigger list");
  }
  // Items left unattended may have been taken while the party was away.
  ItemListCheckSecurity(game);
  if (!ReloadZMEncList(game)) return 0;
  game->mapChanged = 0;
  return InitMapGameState(game);
}

int InitMapGameState(CGame* game) {
  if (!game) return 0;
  // What a command held on the map before is not this map's.
  BeginNewContext();
  CGMapGameData* data = game->mapGameData;
  if (!SetTurnScript(game, data ? data->turnScript : 0)) TDPrintLine("WARNING: Could not set turn script");
  game->scriptCreature = nullptr;
  game->scriptTargetX = game->scriptTargetY = 0;
  game->scriptNumber = game->scriptAmount = 0;
  ShowDarknessOnArrival(game);
  SetTurnRatesForMap(game);
  if (game->wind) {
    if (data && data->wind == kWindNone) SetCurrentWind(game, kWindNone);
    else if (game->currentWind == kWindNone && data) SetCurrentWind(game, data->wind);
  }
  if (data && data->exitMap != 0) {
    game->exitPoints[0].map = data->exitMap;
    game->exitPoints[0].column = FitCode<int16_t>(data->exitX);
    game->exitPoints[0].row = FitCode<int16_t>(data->exitY);
  }
  game->moveTypeOnMap = data && data->aiMoveType != kAIMoveScenarios ? data->aiMoveType : game->aiMoveType;
  SetAttackTypeModes(game);
  game->findEnemyDistOnMap = game->findEnemyDist;
  ResetBattleCounts(game);
  if (game->map && (game->map->flags & kMapGroupRetreat) && !(data && (data->flags & kMapFlagNoGroupRetreat)))
    SetGroupRetreatThreshold(game);
  ClearMapBits(game, kMapBitCreaturesAct | kMapBitPositionTriggers);
  // The triggers under the party are checked before its first prompt here.
  if (data && (data->flags & kMapFlagDoTriggers)) SetMapBits(game, kMapBitPositionTriggers);
  game->creatureTurnIndex = data ? data->crTurn : 0;
  game->lastTargetColumn = game->lastTargetRow = -1;
  SetMapEntryReason(game, kEntryOrdinary);
  SetCreaturesSkipTurn(game, 1);
  CarryTerrainDelay(game);
  ClearScreenLocking(game);
  // A new map starts with the party together: members split on the old map
  // stand on cells that mean nothing here.
  if (IsSplit(game)) {
    ReturnLivingMembers(game->party);  // those waiting off the map come along
    UnsplitParty(game);
  }
  if (data && data->partySplit == kSplitNotGiven && game->map && (game->map->flags & kMapGroupRetreat))
    data->partySplit = kSplitAlways;
  game->partyExitDirection = kExitNone;
  game->partyOptionBits &= static_cast<uint8_t>(~kPartyOptionCheckDeaths);  // narrow: a mask of the record's own bits
  // Saved with the map: on its next entry from the save directory a FILL
  // table does not fill it again.
  if (data) data->flags |= kMapFlagInitDone;
  // Set up after a battle map, this map ends the battle.
  EndLeftBattle(game);
  return 1;
}

int SetDisplayType(CGame* game, uint8_t type) {
  if (!game) return 0;
  if (type != kDisplayOverhead && type != kDisplayFirstPerson) type = kDisplayOverhead;
  if (type == game->displayType) return 1;
  if (type == kDisplayFirstPerson && !game->firstPerson) {
    TDPrintLine("ERROR: FP map display undefined");
    return 0;
  }
  if (type == kDisplayOverhead && !game->overhead) {
    TDPrintLine("ERROR: OH map display undefined");
    return 0;
  }
  if (game->displayType != kDisplayNone) game->ClearDisplay();
  game->partyDisplayOn = 0;
  game->displayType = type;
  SetMapDisplayMode(game);
  if (game->ui) {
    game->ui->requestPending = 1;
    game->ui->displayChanged = 1;
  }
  const int onFoot = !game->activeChar || !game->activeChar->vehicle;
  if (type == 2) {
    game->diagonalOnMap = 0;
    if (onFoot) game->moveSound = 0;
  } else {
    game->diagonalOnMap = game->aiDiagonal;
    if (onFoot) game->moveSound = 2;
  }
  SetViewMapForDisplayType(game);  // a failure is reported; the type stands
  return 1;
}

void SetMapEntryReason(CGame* game, uint8_t reason) {
  if (game) game->mapEntryReason = reason;
}
