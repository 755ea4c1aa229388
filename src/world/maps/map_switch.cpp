// Map switching: ChangeMapPos and LeaveMap.
#include "world/maps/map_switch.h"

#include <algorithm>
#include <memory>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/own_map_work.h"
#include "world/game/saves/game_save.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_memory.h"
#include "world/objects/definition_binding.h"
#include "world/party/party_place.h"
#include "world/turns/turn_timers.h"
#include "world/zoom/zoom_encounter.h"
#include "framework/utilities/checked_numbers.h"

namespace {


// Where the party stood, to go back to when the next map cannot be entered.
struct CPartyPlace {
  uint16_t map = 0;
  int32_t column = 0;
  int32_t row = 0;
  uint8_t facing = kFacingNorth;
};

CPartyPlace PartyPlace(const CGame* game) {
  CPartyPlace place;
  place.map = game->map ? game->map->id : 0;
  place.column = game->partyColumn;
  place.row = game->partyRow;
  place.facing = game->partyFacing;
  return place;
}

// The map just left goes back into play after a failed entry: from the
// record its memory buffering made, which the failed load never reached.
void ReturnToMap(CGame* game, const CPartyPlace& place, std::unique_ptr<CMapBuffer>* left) {
  if (!game->map && *left) {
    AttachMapState(game, left);
    if (game->mapGameData) game->groupBuffer = game->mapGameData->group;
  }
  if (!game->map || game->map->id != place.map) return;
  SetPartyCell(game, place.column, place.row);
  SetPartyFacing(game, place.facing);
  SetViewPos(game, place.column, place.row);
}

// The map data whose exit script runs now: a move the script makes leaves
// without running it again.
const CGMapGameData* exitScriptRunning = nullptr;

// Items may be taken on the next map unless the map left says NOEXITMAPISC.
uint8_t ItemSecurityFromMap(const CGame* game) {
  return game->mapGameData && (game->mapGameData->flags & kMapFlagNoExitMapISC) ? 0 : 1;
}

// The map of the ID as an arrival would find it: the current one, the one
// its memory buffer holds, or the data set's (kept in *loaded).
const CGMap* ArrivalMap(const CGame* game, uint16_t mapID, std::unique_ptr<CGMap>* loaded) {
  if (game->map && game->map->id == mapID) return game->map;
  int slot = 0;
  if (game->mapBuffers && game->mapBuffers->FindPos(FitCode<int16_t>(mapID), &slot)) {
    const auto* kept = static_cast<const CMapBuffer*>(game->mapBuffers->GetAt(slot));
    if (kept && kept->map) return kept->map.get();
  }
  CGMap* map = nullptr;
  if (!LoadMap(&map, game->dataSet, mapID)) return nullptr;
  loaded->reset(map);
  return map;
}

// The leaving under way saves the map whatever its buffering rules say (a
// location's autosave): its own-map work asks where the map is kept.
int leavingForcesSave = 0;

// Whether the leaving buffers the map: one with a USECBUFFERING other than
// 0 or 2 is only saved, unless a battle leaves it (then only buffered).
int LeavingBuffers(const CGame* game) {
  const CGMapGameData* data = game->mapGameData;
  return data->useCBuffering == 0 || game->leaveMapBufferOnly || data->useCBuffering == 2;
}

}  // namespace

int CheckMapArrival(CGame* game, uint16_t mapID, int column, int row) {
  if (!game || mapID == 0) return 0;
  std::unique_ptr<CGMap> loaded;
  const CGMap* map = ArrivalMap(game, mapID, &loaded);
  if (!map) {
    TDPrintLine("ERROR: Map %d cannot be entered", mapID);
    return 0;
  }
  // A start below 0 is the map's first cell.
  const int x = column >= 0 ? column : std::max<int>(map->startX, 0);
  const int y = row >= 0 ? row : std::max<int>(map->startY, 0);
  const int width = map->GetWidth(), height = map->GetHeight();
  if (x >= width || y >= height) {
    TDPrintLine("ERROR: Position %d %d lies outside map %d (%d x %d)", x, y, mapID, width, height);
    return 0;
  }
  return 1;
}

int LeavingKeepsMapInMemory(const CGame* game) {
  if (!game || !game->map || !game->mapBuffers || game->groupBuffer == 0) return 0;
  return game->mapGameData && game->mapGameData->mBuffer && LeavingBuffers(game);
}

CMapKeptOnDisk MapKeptOnDiskAtLeaving(const CGame* game) {
  CMapKeptOnDisk kept;
  if (!game || !game->map || !game->mapGameData || LeavingKeepsMapInMemory(game)) return kept;
  const CGMapGameData* data = game->mapGameData;
  kept.mapID = game->map->id;
  kept.group = game->groupBuffer;
  const int save = data->useCBuffering == 0 || !game->leaveMapBufferOnly || leavingForcesSave;
  kept.inSave = data->save && save && CanSaveCurrentMap(game);
  kept.inGroupBuffer = LeavingBuffers(game) && data->fBuffer && game->groupBuffer != 0;
  return kept;
}

int LeaveMap(CGame* game, int forceSave) {
  if (!game) return 1;
  // What commands began on this map is done here, before its save or buffer.
  leavingForcesSave = forceSave;
  FinishOwnMapWork(game);
  leavingForcesSave = 0;
  if (!game->mapGameData) return 1;
  const CGMapGameData* data = game->mapGameData;
  const int save = data->useCBuffering == 0 || !game->leaveMapBufferOnly;
  const int buffer = LeavingBuffers(game);
  // A map whose save or file buffer failed is not left: the running save
  // (or the buffer) still holds the map as it was before the party's last
  // steps there, while the party may carry what it took from it, so a later
  // save would pair the two and hold an item twice.
  // A battle field built on the spot has nothing a save could keep.
  if ((save || forceSave) && data->save && CanSaveCurrentMap(game) && !SaveGame(game)) {
    TDPrintLine("ERROR: Failed to save game");
    TDPrintLine("The party stays here: this map could not be saved.");
    return 0;
  }
  if (buffer) {
    // The file buffer is written while the game still holds the lists that
    // the memory buffer takes.
    if (!FileBufferMap(game) || !MemoryBufferMap(game)) {
      TDPrintLine("The party stays here: this map could not be kept.");
      return 0;
    }
  }
  return 1;
}

int SwitchToMap(CGame* game, uint16_t mapID) { return SwitchToMap(game, mapID, 0, nullptr, nullptr); }

int SwitchToMap(CGame* game, uint16_t mapID, int forceSave, void (*betweenMaps)(CGame* game, void* context),
                void* context) {
  if (!game) return kSwitchFailed;
  const CPartyPlace place = PartyPlace(game);
  const uint8_t itemSecurity = ItemSecurityFromMap(game);
  CBattleLeaving battle(game);
  // A map that could not be saved or kept is still in play, untouched.
  if (!LeaveMap(game, forceSave)) return kSwitchStayed;
  CExitPoint exitPoints[3];
  for (int i = 0; i < 3; ++i) exitPoints[i] = game->exitPoints[i];
  battle.MapLeft();
  if (betweenMaps) betweenMaps(game, context);
  game->itemSecurity = itemSecurity;
  // The record memory buffering made is held aside until the next map
  // stands, so that a failed entry can go back to it; it joins the list
  // then unless the group it belongs to was left.
  std::unique_ptr<CMapBuffer> left;
  if (place.map) left = TakeMapBuffer(game->mapBuffers, place.map);
  const uint16_t leftGroup = left && left->gameData ? left->gameData->group : 0;
  const int entered = LoadGameMap(game, mapID);
  if (!entered) {
    for (int i = 0; i < 3; ++i) game->exitPoints[i] = exitPoints[i];
    ReturnToMap(game, place, &left);
    return kSwitchFailed;
  }
  // Creatures whose definition went while their map was saved away leave
  // it, as they leave a map that comes back from memory; the apply of the
  // map's list has reported each.
  RemoveUnboundCreatures(game, 0);
  if (left && leftGroup == game->groupBuffer) {
    // A set-up script that took the party back to the map left made it
    // current again from its save: the record is older than what stands.
    if (game->map && game->map->id == place.map) left.reset();
    else if (!PutMapBuffer(game->mapBuffers, place.map, &left)) TDPrintLine("ERROR: Failed to buffer map");
  }
  battle.Entered();
  if (entered == kMapEntryMovedOn) return kSwitchMovedOn;
  SetMapEntryReason(game, kEntryMapChanged);
  return kSwitchDone;
}

void RunMapExitScript(CGame* game) {
  if (!game || !game->mapGameData || !game->mapGameData->exitScript) return;
  const CGMapGameData* data = game->mapGameData;
  if (exitScriptRunning == data) return;
  const CGMapGameData* outer = exitScriptRunning;
  exitScriptRunning = data;
  RunScriptByID(game, data->exitScript, kScriptTypeExit);
  exitScriptRunning = outer;
}

int ChangeMapPos(CGame* game, uint16_t mapID, int column, int row, int takeFacing) {
  if (!game) return 0;
  const uint8_t facing = game->partyFacing;
  const int changing = mapID != 0 && (!game->map || game->map->id != mapID);
  if (changing) {
    // An exit script that moved the party on decided where it goes, and a
    // set-up script that did the same placed it on the map it entered: what
    // this change would still do belongs to another map.
    // Known whole before anything of the change is done.
    if (!CheckMapArrival(game, mapID, column, row)) return 0;
    const CMapContext context;
    RunMapExitScript(game);
    if (context.IsLeft()) return 1;
    const int switched = SwitchToMap(game, mapID);
    if (switched == kSwitchMovedOn) return 1;
    if (switched != kSwitchDone) return 0;
  }
  // A negative coordinate keeps the party's (the new map's start) alone.
  SetPartyCell(game, column >= 0 ? column : game->partyColumn, row >= 0 ? row : game->partyRow);
  if (!takeFacing) SetPartyFacing(game, facing);
  if (changing) {
    game->viewHeld = 0;  // a view a script held stays with the map it was held on
    const int shown = (game->map->flags & kMapLockView) ? SetScreenLockingByMap(game)
                                                         : SetViewPos(game, game->partyColumn, game->partyRow);
    if (!shown) return 0;
    if (game->mapGameData && game->mapGameData->startScript)
      RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
  } else if (!MoveViewLocked(game, game->partyColumn, game->partyRow)) {
    return 0;
  }
  RequestRedraw(game);
  CarryTerrainDelay(game);
  PlaceActiveBody(game);
  return 1;
}
