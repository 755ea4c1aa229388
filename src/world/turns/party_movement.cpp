#include "world/turns/party_movement.h"

#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/terrain_groups.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/maps/map_positions.h"
#include "world/objects/location_list.h"
#include "world/objects/object_tiles.h"
#include "world/party/party_active.h"
#include "world/party/party_place.h"
#include "world/turns/border_move.h"
#include "world/turns/passability.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"
#include "world/turns/wind.h"

namespace {

// The object on top reported no terrain of its own (an empty cell, or an
// object without a tile).
constexpr uint32_t kNoObjectTerrain = 0x10000;

struct CStepTarget {
  int column = 0;
  int row = 0;
  uint8_t direction = kNoDirection;
};

// The side whose border a position off the map crosses: west or east by
// the column first, then north or south.
int SideOfPosition(const CGame* game, int column, int row) {
  if (column < 0) return 3;
  if (column >= game->mapWidth) return 1;
  if (row < 0) return 0;
  return 2;
}

// A position off the map goes over the border of its side. BorderCrossing::kGoOn
// with the position the step goes on to, else the border's result.
BorderCrossing CrossEdgeIfNeeded(CGame* game, CStepTarget* target, int isParty) {
  if (OnMap(game, target->column, target->row)) return BorderCrossing::kGoOn;
  const int side = SideOfPosition(game, target->column, target->row);
  return BorderMove(game, &target->column, &target->row, GetBorderBySide(game, side), side, isParty);
}

// What a step onto the cell meets: a blocking top object, a blocking
// terrain under no object, or a living split-party member.
struct CCellCheck {
  int blocked = 0;
  int empty = 0;
  uint32_t objectTerrain = kNoObjectTerrain;
  uint16_t cellTerrain = 0;
};

CCellCheck CheckTargetCell(const CGame* game, int column, int row, uint16_t moveClass) {
  CCellCheck check;
  uint16_t objectTerrain = 0;
  const CGQMapEntry* top = GetQMapObject(game, column, row, 0, 0);
  uint16_t tile = 0;
  if (top) GetObjectTile(game, &tile, top->kind, top->index);
  check.blocked = IsCellObjectBlocked(game, &check.empty, column, row, moveClass, 0, &objectTerrain);
  if (top && tile != 0 && moveClass != kTerrainEmpty) check.objectTerrain = objectTerrain;
  if (check.empty) check.blocked = IsCellTerrainBlocked(game, column, row, moveClass, &check.cellTerrain);
  if (!check.blocked && game->splitSlot != 0 && IsPartyMemberAt(game, column, row)) check.blocked = 1;
  return check;
}

// The extra turns the terrain group of the mover's class charges for the
// cell: the map tile's terrain, or the top object's own when that costs at
// least as much, or when a location with no base tile stands there.
int TerrainDelay(const CGame* game, int column, int row, uint16_t moveClass, const CCellCheck& check) {
  if (!game->terrainGroups) return 0;
  const uint16_t baseTerrain =
      check.empty ? check.cellTerrain : GetTileTerrain(game, GetMapTile(game, column, row));
  int delay = GetTerrainGroupValue(game->terrainGroups, moveClass, baseTerrain);
  if (check.objectTerrain != kNoObjectTerrain) {
    const int objectDelay =
        GetTerrainGroupValue(game->terrainGroups, moveClass, FitCode<uint16_t>(check.objectTerrain));
    if (objectDelay >= delay || IsGroundCoveredAt(game, column, row)) delay = objectDelay;
  }
  return delay;
}

// The locked view's answer to a step past its edge: the view moves along
// the axis the step left it by, and the party stays. kHandled / kFailed.
PartyMove ShiftLockedView(CGame* game, int dx, int dy, int column, int row, int leftByColumn) {
  int viewColumn = 0, viewRow = 0, centreColumn = 0, centreRow = 0;
  game->overhead->GetPos(&viewColumn, &viewRow);
  game->overhead->GetCentre(&centreColumn, &centreRow);
  if (leftByColumn) {
    viewColumn = column;
    game->partyScreenColumn = FitCode<int16_t>(centreColumn - dx);
  } else {
    viewRow = row;
    game->partyScreenRow = FitCode<int16_t>(centreRow - dy);
  }
  if (!SetViewPos(game, viewColumn, viewRow)) {
    TDPrintLine("ERROR: Display move failed");
    return PartyMove::kFailed;
  }
  TDPrintLine(" VIEW SHIFT");
  if (!game->RedrawAll()) return PartyMove::kFailed;
  PromptCommand(game);
  return PartyMove::kHandled;
}

}  // namespace

uint8_t GetMoveDir(int dx, int dy) {
  if (dy < 0) return 0;
  if (dx > 0) return 1;
  if (dy > 0) return 2;
  if (dx < 0) return 3;
  return kNoDirection;
}

PartyMove MovePC(CGame* game, int dx, int dy) {
  if (!game || !game->map || !game->mapTiles) return PartyMove::kFailed;
  CStepTarget target{game->partyColumn + dx, game->partyRow + dy, GetMoveDir(dx, dy)};
  int slow = 0;
  const CGVehicle* vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
  if (vehicle && vehicle->def && game->currentWind != kWindNone && vehicle->def->wind != 0) {
    if (IsWindBlocked(game, vehicle->def->wind, target.direction)) return PartyMove::kBlocked;
    slow = GetWindDelay(game, vehicle->def->wind, target.direction);
  }
  if (target.direction != kNoDirection) SetBorderDirection(game, target.direction);
  const BorderCrossing crossed = CrossEdgeIfNeeded(game, &target, 1);
  if (crossed == BorderCrossing::kFailed) return PartyMove::kFailed;
  if (crossed == BorderCrossing::kHandled) return PartyMove::kHandled;
  const uint16_t moveClass = ActiveMoveClass(game);
  const CCellCheck check = CheckTargetCell(game, target.column, target.row, moveClass);

  if (LocksShownView(game)) {
    const int windowColumn = game->partyScreenColumn + dx, windowRow = game->partyScreenRow + dy;
    const int columnInside = windowColumn >= 0 && windowColumn <= game->lockWidth;
    const int rowInside = windowRow >= 0 && windowRow <= game->lockHeight;
    if (!columnInside || !rowInside) return ShiftLockedView(game, dx, dy, target.column, target.row, !columnInside);
    if (check.blocked) return PartyMove::kBlocked;
    game->partyScreenColumn = FitCode<int16_t>(windowColumn);
    game->partyScreenRow = FitCode<int16_t>(windowRow);
  } else {
    if (check.blocked) return PartyMove::kBlocked;
    if (ViewFollowsParty(game) && !SetViewPos(game, target.column, target.row)) {
      TDPrintLine("ERROR: Display move failed");
      return PartyMove::kFailed;
    }
  }

  SetPartyCell(game, target.column, target.row);
  MoveActiveBodyToPartyCell(game);
  SetMovedThisTurn(game, DirectionCode(target.direction));
  RequestRedraw(game);
  slow += TerrainDelay(game, target.column, target.row, moveClass, check);
  if (slow > 0) {
    AddSlowTurns(game, slow);
    TDPrint("--SLOW MOVEMENT!");
  }
  // The terrain effect's pending delay is moved on by the step.
  CarryTerrainDelay(game);
  return PartyMove::kMade;
}

int MovePCUnchecked(CGame* game, int dx, int dy) {
  if (!game || !game->map) return 0;
  CStepTarget target{game->partyColumn + dx, game->partyRow + dy, GetMoveDir(dx, dy)};
  const BorderCrossing crossed = CrossEdgeIfNeeded(game, &target, 0);
  if (crossed != BorderCrossing::kGoOn) return crossed == BorderCrossing::kHandled ? 1 : 0;
  if (ViewFollowsParty(game) && !MoveViewLocked(game, target.column, target.row)) {
    TDPrintLine("ERROR: Display move failed");
    return 0;
  }
  SetPartyCell(game, target.column, target.row);
  MoveActiveBodyToPartyCell(game);
  if (target.direction != kNoDirection) SetMovedThisTurn(game, DirectionCode(target.direction));
  if (!game->RedrawAll()) return 0;
  return 1;
}
