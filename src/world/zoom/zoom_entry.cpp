// Entering a battle map: the static map chosen from zoommapdef, or the
// dynamic one built around the battle position. Everything that can fail
// before the overland map is left is done first; what fails after it brings
// the overland map back as it was, so play never goes on without a map.
#include <memory>
#include <utility>

#include "display/maps/map.h"
#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/map_context.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "world/game/game.h"
#include "world/game/own_map_work.h"
#include "world/game/saves/game_save.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/game/script_runs.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_bits.h"
#include "world/maps/map_entry.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/maps/revert_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/party/stats/status_panel.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/party_turns.h"
#include "world/turns/passability.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/dyn_map_builder.h"
#include "world/zoom/dyn_map_defs.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zm_group.h"
#include "world/zoom/zoom_encounter.h"
#include "world/zoom/zoom_map_defs.h"

namespace {

// The party's overland place, to go back to.
struct COverlandPlace {
  uint16_t map = 0;
  int32_t column = 0, row = 0;
  uint8_t facing = kFacingNorth;
};

COverlandPlace OverlandPlace(const CGame* game) {
  return {game->map ? game->map->id : uint16_t{0}, game->partyColumn, game->partyRow, game->partyFacing};
}

// The overland map stays whole in memory for the battle's length, also when
// its game data asks for no memory buffering: only so does the party find
// it exactly as it was, whatever the map's saving and buffering say.
int KeepOverlandWhole(CGame* game, uint16_t mapID) {
  if (!game->map) return 1;  // LeaveMap has buffered it
  if (!game->mapBuffers && !CreateMapBufferList(game)) return 0;
  if (game->mapGameData) game->mapGameData->crTurn = game->creatureTurnIndex;
  TakeMapBuffer(game->mapBuffers, mapID).reset();
  std::unique_ptr<CMapBuffer> record = DetachMapState(game);
  if (PutMapBuffer(game->mapBuffers, mapID, &record)) return 1;
  AttachMapState(game, &record);
  return 0;
}

// The battle map (or what was made of it) dropped and the overland map
// back, with the party on its cell; survivors taken for the battle go back
// to their creature. left: the overland map had gone to the buffers.
void ReturnToOverland(CGame* game, const COverlandPlace& place, std::unique_ptr<CZMEncInfo> stored, bool left) {
  SetLeaveMapBufferOnly(game, 0);
  if (left) {
    if (game->map) DetachMapState(game).reset();
    // The overland map was never really left: its tile changes stand.
    SetMapBits(game, kTCRevHold);
    if (!LoadGameMap(game, place.map)) TDPrintLine("ERROR: Could not return to map %d", place.map);
  }
  uint16_t top = 0;
  if (GetReturnPosition(game, &top, nullptr, nullptr) && top == place.map) PopReturnPosition(game);
  SetPartyCell(game, place.column, place.row);
  SetPartyFacing(game, place.facing);
  PlaceActiveBody(game);
  SetViewPos(game, place.column, place.row);
  SetKillTarget(game, 0);
  StoreZMEncInfo(game, std::move(stored));
  ForgetBattleCreature(game);
  RequestRedraw(game);
}

// The save that leaving the overland map for a battle makes (a map that
// saves and keeps no buffers of its own), made while the overland game is
// still whole: before the group's survivors are taken for the battle and
// its return point is pushed, so a restart never finds half a battle.
void SaveBeforeBattle(CGame* game) {
  FinishOwnMapWork(game);
  const CGMapGameData* data = game->mapGameData;
  if (data && data->save && data->useCBuffering == 0 && CanSaveCurrentMap(game) && !SaveGame(game))
    TDPrintLine("ERROR: Failed to save game");
}

// The overland map left for the battle map, made current with its state
// and, with ZMSCREENLOCK, a locked view; the overland was saved before
// (SaveBeforeBattle) and is only buffered here. 1 / 0 (the caller goes
// back; *left tells whether the overland map had been left).
int EnterBattleMap(CGame* game, const COverlandPlace& place, std::unique_ptr<CGMap> battle, bool* left) {
  *left = false;
  if (!PushReturnPosition(game, place.map, FitCode<int16_t>(place.column), FitCode<int16_t>(place.row)))
    return 0;
  NoteBattleReturn(place.map, FitCode<int16_t>(place.column), FitCode<int16_t>(place.row));
  SetLeaveMapBufferOnly(game, 1);
  FileBufferMap(game);
  MemoryBufferMap(game);
  if (!KeepOverlandWhole(game, place.map)) return 0;
  *left = true;
  if (!SetCurrentMap(game, battle.get())) return 0;
  battle.release();
  // The body goes with the party onto the field, mounted or on foot,
  // before the group is placed or anything runs there.
  PlaceActiveBody(game);
  game->itemSecurity = 0;
  SetMapBits(game, kTCRevHold);
  if (!CreateMapState(game)) return 0;
  // The battle is on while the party stays on this map.
  MarkBattleMap(game);
  ClearMapBits(game, kMapBitRestored);
  if ((game->optionBits & kOptionZMScreenLock) && !SetScreenLockingByMap(game)) return 0;
  return 1;
}

// What runs once the group stands: the party off its vehicle, split, the
// entry scripts and the picture. 1, 0 when the vehicle could not be left.
int FinishEntry(CGame* game, int splitDirection, uint16_t zmStartScript, CZMEntryInfo* entry,
                const CZMStartParams* params) {
  CGPC* pc = game->activeChar;
  if (pc && pc->vehicle) {
    CGVehicle* vehicle = pc->vehicle;
    ParkVehicle(game, vehicle);
    if (!LeaveVehicle(game)) return 0;
    if (vehicle->hp > 0 && pc->body) UpdateStatusValue(game, kStatusHP, pc->body->hp);
  }
  const bool redraw = !(params && (params->flags & kStartNoRedraw));
  const bool split = SplitParty(game, splitDirection) == kSplitDone && redraw;
  if (game->mapGameData) game->mapGameData->partySplit = kSplitAlways;
  game->scriptObject.Set(entry);
  // The battle's own start script and the split's flash belong to the
  // battle map: a start script of that map that moved the party on ends
  // the battle's start there.
  const CMapContext battle;
  if (game->mapGameData && game->mapGameData->startScript)
    RunScriptByID(game, game->mapGameData->startScript, kScriptTypeStart);
  if (zmStartScript && battle.Holds()) RunScriptByID(game, zmStartScript, kScriptTypeStart);
  game->scriptObject.Clear();
  if (redraw) {
    if (!game->RedrawAll()) TDPrintLine("ERROR: Could not redraw");
    if (split && battle.Holds()) FlashActiveChar(game);
  }
  return 1;
}

// The tile and terrain of a cell (or beyond the edge, as its border shows).
void TileAt(const CGame* game, int x, int y, uint16_t* tile, uint16_t* terrain) {
  *tile = GetTerrainIDAt(game, x, y);
  *terrain = *tile ? GetTileTerrain(game, *tile) : 0;
}

// The target tile of a static map, and what the match sees of the party's
// side when the party's own cell blocks it.
void ChooseTargetTile(const CGame* game, CZoomMatch* match, int mode, bool enemyKnown) {
  const uint16_t moveClass = ActiveMoveClass(game);
  const bool partyBlocks = IsTerrainBlocked(game, match->partyTerrain, moveClass);
  const bool enemyBlocks = enemyKnown && IsTerrainBlocked(game, match->enemyTerrain, moveClass);
  auto takeNeighbour = [&]() {
    uint16_t tile = 0, terrain = 0;
    if (!FindPassableNeighbour(game, game->partyColumn, game->partyRow, moveClass, &tile, &terrain)) return;
    match->targetTile = match->partyTile = tile;
    match->partyTerrain = terrain;
  };
  if (mode == kZMPartyAttacked) {
    if (!enemyBlocks) {
      match->targetTile = match->enemyTile;
      if (partyBlocks) {
        match->partyTile = match->enemyTile;
        match->partyTerrain = match->enemyTerrain;
      }
    } else {
      match->targetTile = match->partyTile;
      if (partyBlocks) takeNeighbour();
    }
    return;
  }
  match->targetTile = match->partyTile;
  if (!enemyKnown || !partyBlocks) return;
  if (!enemyBlocks) {
    match->targetTile = match->partyTile = match->enemyTile;
    match->partyTerrain = match->enemyTerrain;
  } else {
    takeNeighbour();
  }
}

// What the overland map's game data gives a battle, read before anything
// runs: the encounter-group table and the battle map's start script.
struct CBattleSettings {
  uint8_t egTable = 0;
  uint16_t zmStartScript = 0;
};

CBattleSettings BattleSettings(const CGame* game) {
  CBattleSettings settings;
  if (game->mapGameData) {
    settings.egTable = game->mapGameData->egTable;
    settings.zmStartScript = game->mapGameData->zmStartScript;
  }
  return settings;
}

// Leaves the overland map for the battle map and, for a battle with an
// enemy (groupDef not 0), places its group on the side given. On failure the
// overland map is back as it was. 1 / 0.
int EnterBattleWithGroup(CGame* game, std::unique_ptr<CGMap> battle, uint16_t groupDef, uint8_t egTable,
                         int enemySide) {
  const COverlandPlace place = OverlandPlace(game);
  SaveBeforeBattle(game);
  int storedSum = 0;
  std::unique_ptr<CZMEncInfo> stored = GetGroupEncInfo(game, &storedSum);
  bool left = false;
  if (!EnterBattleMap(game, place, std::move(battle), &left) ||
      (groupDef && !PlaceZoomMapGroup(game, groupDef, egTable, enemySide, stored.get(), nullptr))) {
    ReturnToOverland(game, place, std::move(stored), left);
    return 0;
  }
  return 1;
}

}  // namespace

int StartZoomMapEncounter(CGame* game, int column, int row, CGCreature* creature, int mode) {
  if (!game || !creature) return 0;
  SetBattleCreature(game, FitCode<int16_t>(creature->head.id));
  if (game->displayType == kDisplayFirstPerson) return StartDynamicZoomMap(game, column, row, creature->defID, mode);
  const uint8_t type = creature->def ? creature->def->typeValues[0] : 0;
  return DoStaticZoomMap(game, column, row, creature->defID, type, mode, 0, nullptr);
}

int StartDynamicZoomMap(CGame* game, int x, int y, uint16_t defID, int mode) {
  if (!game) return 0;
  int side = 0;
  if (y < game->partyRow) side = 0;
  else if (y > game->partyRow) side = 2;
  else if (x < game->partyColumn) side = 3;
  else if (x > game->partyColumn) side = 1;
  const int enemySide = TurnedFacing(side, -game->partyFacing);
  const int partySide = enemySide == 2 ? 0 : 2;
  const int bx = mode == kZMPartyAttacked ? x : game->partyColumn;
  const int by = mode == kZMPartyAttacked ? y : game->partyRow;
  return DoDynamicZoomMap(game, bx, by, defID, partySide, enemySide, nullptr);
}

int DoStaticZoomMap(CGame* game, int x, int y, uint16_t defID, uint8_t enemyType, int mode, int defFile,
                    const CZMStartParams* params) {
  if (!game || !game->map) return 0;
  // A static map that cannot be made gives 1, as a battle that did not
  // happen: the caller goes on with the party where it was. (The dynamic
  // map's failure below gives 0.)
  auto fail = []() {
    TDPrintLine("ERROR (DoStaticZoomMap): Failed to create map");
    return 1;
  };
  const CBattleSettings settings = BattleSettings(game);
  const CMapContext context;
  RunMapExitScript(game);
  // An exit script that moved the party on leaves no battle to start here.
  if (context.IsLeft()) return 1;
  if (ForceBoard(game) == ForceBoardResult::kFailed) return fail();

  CZoomMatch match;
  TileAt(game, game->partyColumn, game->partyRow, &match.partyTile, &match.partyTerrain);
  const CGPC* pc = game->activeChar;
  match.vehicleType = pc && pc->vehicle && pc->vehicle->def ? pc->vehicle->def->typeValue : 0;
  match.enemyDef = defID;
  match.enemyType = enemyType;
  if (defID) {
    const CGCreatureDef* def = DefinitionByID<CGCreatureDef>(game->creatureDefs, defID);
    if (!def) return fail();
    TileAt(game, x, y, &match.enemyTile, &match.enemyTerrain);
    match.enemyBlocked = IsTerrainBlocked(game, match.enemyTerrain, def->moveClass) ? 1 : 0;
  }
  if (params && params->id) match.enemyTerrain = params->id;
  std::unique_ptr<CZoomMapDefTable> table = LoadZoomMapDefs(game->dataSet, defFile);
  if (!table) return fail();
  ChooseTargetTile(game, &match, mode, defID != 0);
  const CZoomMapDef* chosen = FindZoomMapDef(table.get(), match);
  if (!chosen || chosen->map == 0) return fail();
  CGMap* loaded = nullptr;
  if (!LoadMap(&loaded, game->dataSet, chosen->map)) return fail();
  std::unique_ptr<CGMap> battle(loaded);
  if (!PrepareStaticZoomMap(battle.get(), 2)) return fail();
  if (battle->startFacing == kFacingNone) battle->startFacing = kFacingNorth;

  const uint16_t groupDef = defID ? (chosen->groupDef ? chosen->groupDef : defID) : 0;
  if (!EnterBattleWithGroup(game, std::move(battle), groupDef, settings.egTable, 0)) return fail();
  CZMEntryInfo entry;
  entry.partyTerrain = match.partyTerrain;
  entry.enemyTerrain = match.enemyTerrain;
  entry.targetTile = match.targetTile;
  return FinishEntry(game, kSplitNorth, settings.zmStartScript, &entry, params);
}

int DoDynamicZoomMap(CGame* game, int x, int y, uint16_t defID, int partySide, int enemySide,
                     const CZMStartParams* params) {
  if (!game || !game->map) return 0;
  // A dynamic map that cannot be made gives 0, a failure of the caller's
  // step, unlike the static map's 1 above; the party is where it was.
  auto fail = []() {
    TDPrintLine("ERROR (DoDynamicZoomMap): Failed to create map");
    return 0;
  };
  const CBattleSettings settings = BattleSettings(game);
  std::unique_ptr<CDynMapDefs> defs = LoadDynamicMapDefs(game->dataSet, 0);
  if (!defs) return fail();
  if (game->mapGameData && game->mapGameData->zmFloor) defs->floor = game->mapGameData->zmFloor;
  if (game->mapGameData && game->mapGameData->zmWall) defs->wall = game->mapGameData->zmWall;
  CDynMapBuilder builder;
  if (!builder.Init(defs.get(), game->dataSet, game->map) || !builder.Build(x, y, game->partyFacing)) return fail();
  DynamicZMAdjustPos(&builder, &partySide, enemySide, defID != 0);
  if (defID) DynamicZMAdjustPos(&builder, &enemySide, partySide, 1);
  if (!builder.FinishMap(partySide)) return fail();
  CZMEntryInfo entry;
  entry.targetTile = builder.GetWorldTile(x, y);
  std::unique_ptr<CGMap> battle = builder.TakeMap();
  // The party faces the middle of the battle map from its side.
  battle->startFacing = TurnedFacing(partySide, 2);
  if (game->displayType == kDisplayFirstPerson) KeepBattleFacing(game, game->partyFacing);

  if (!EnterBattleWithGroup(game, std::move(battle), defID, settings.egTable, enemySide)) {
    ForgetBattleFacing(game);
    return fail();
  }
  if (!FinishEntry(game, (partySide + 2) % 4, settings.zmStartScript, &entry, params)) return 0;
  return 1;
}
