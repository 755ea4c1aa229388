// Map switching: ChangeMapPos and LeaveMap.
#include "world/maps/map_switch.h"

#include <memory>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/game/active_body.h"
#include "world/game/game.h"
#include "world/game/game_save.h"
#include "world/game/map_view.h"
#include "world/game/screen_lock.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_memory.h"
#include "world/turns/turn_timers.h"

namespace {


// Where the party stood, to go back to when the next map cannot be entered.
struct CPartyPlace {
  uint16_t map = 0;
  int32_t column = 0;
  int32_t row = 0;
  uint8_t facing = 0;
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
  game->partyColumn = place.column;
  game->partyRow = place.row;
  game->partyFacing = place.facing;
  SetViewPos(game, place.column, place.row);
}

// Items may be taken on the next map unless the map left says NOEXITMAPISC.
uint8_t ItemSecurityFromMap(const CGame* game) {
  return game->mapGameData && (game->mapGameData->flags & kMapFlagNoExitMapISC) ? 0 : 1;
}

}  // namespace

int LeaveMap(CGame* game, int forceSave) {
  if (!game || !game->mapGameData) return 1;
  const CGMapGameData* data = game->mapGameData;
  int save = 1, buffer = 1;
  if (data->useCBuffering != 0) {
    if (game->leaveMapBufferOnly) save = 0;
    else buffer = data->useCBuffering == 2;
  }
  // A map whose save or file buffer failed is not left: the running save
  // (or the buffer) still holds the map as it was before the party's last
  // steps there, while the party may carry what it took from it, so a later
  // save would pair the two and hold an item twice.
  if ((save || forceSave) && data->save && !SaveGame(game)) {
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
  // A map that could not be saved or kept is still in play, untouched.
  if (!LeaveMap(game, forceSave)) return kSwitchStayed;
  CExitPoint exitPoints[3];
  for (int i = 0; i < 3; ++i) exitPoints[i] = game->exitPoints[i];
  if (betweenMaps) betweenMaps(game, context);
  game->itemSecurity = itemSecurity;
  // The record memory buffering made is held aside until the next map
  // stands, so that a failed entry can go back to it; it joins the list
  // then unless the group it belongs to was left.
  std::unique_ptr<CMapBuffer> left;
  if (place.map) left = TakeMapBuffer(game->mapBuffers, place.map);
  const uint16_t leftGroup = left && left->gameData ? left->gameData->group : 0;
  if (!LoadGameMap(game, mapID)) {
    for (int i = 0; i < 3; ++i) game->exitPoints[i] = exitPoints[i];
    ReturnToMap(game, place, &left);
    return kSwitchFailed;
  }
  if (left && leftGroup == game->groupBuffer && !PutMapBuffer(game->mapBuffers, place.map, &left))
    TDPrintLine("ERROR: Failed to buffer map");
  game->mapEntryReason = kEntryMapChanged;
  return kSwitchDone;
}

int ChangeMapPos(CGame* game, uint16_t mapID, int column, int row, int takeFacing) {
  if (!game) return 0;
  const uint8_t facing = game->partyFacing;
  const int changing = mapID != 0 && (!game->map || game->map->id != mapID);
  if (changing) {
    if (game->mapGameData && game->mapGameData->exitScript)
      RunScriptByID(game, game->mapGameData->exitScript, kScriptTypeExit);
    if (SwitchToMap(game, mapID) != kSwitchDone) return 0;
  }
  // A negative coordinate keeps the party's (the new map's start) alone.
  if (column >= 0) game->partyColumn = column;
  if (row >= 0) game->partyRow = row;
  if (!takeFacing) game->partyFacing = facing;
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
