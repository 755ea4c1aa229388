/*
 * Takes a creature one step: NPCMove tests the wind, brings a target beyond the edge back onto the
 * map through CrossEdge, asks whether the cell is open, then moves the creature and adds its
 * delay. Those tests run before MoveOnMaps, so a step they refuse leaves position and delay as
 * they were. The definition's kCreatureMoveEffect flag decides which blocking tests apply and
 * whether the party's cell can be entered at all.
 */
#include "world/creatures/npc_move.h"

#include <algorithm>
#include <cstdint>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/terrain_groups.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/maps/map_positions.h"
#include "world/party/party_active.h"
#include "world/objects/object_tiles.h"
#include "world/turns/party_movement.h"
#include "world/turns/passability.h"
#include "world/turns/vehicle_collision.h"
#include "world/turns/wind.h"

namespace {


int Sign(int value) { return (value > 0) - (value < 0); }

// The edge a target beyond the map crosses (x before y), and the target
// brought across it when its border wraps: on the map (directly or
// wrapped), no way over, or an edge without a wrap.
enum class [[nodiscard]] EdgeCrossing { kNoWay, kOnMap, kNoWrap };
EdgeCrossing CrossEdge(const CGame* game, int* x, int* y) {
  int side = -1;
  if (*x < 0) side = 3;
  else if (*x >= game->mapWidth) side = 1;
  else if (*y < 0) side = 0;
  else if (*y >= game->mapHeight) side = 2;
  if (side < 0) return EdgeCrossing::kOnMap;
  if (!GetBorderBySide(game, side)) return EdgeCrossing::kNoWay;
  if (!BorderCrossingWraps(game, side)) return EdgeCrossing::kNoWrap;
  // On a 20 by 10 map, a step to (-1, 10) first becomes (19, 10) here; the row is then still
  // outside, so the check below wraps it too, giving (19, 0).
  if (side == 1 || side == 3) *x = *x < 0 ? game->mapWidth - 1 : 0;
  else *y = *y < 0 ? game->mapHeight - 1 : 0;
  // A corner step may leave over both edges: the second one wraps alike or stops it.
  if (*y < 0 || *y >= game->mapHeight) {
    if (!BorderCrossingWraps(game, *y < 0 ? 0 : 2)) return EdgeCrossing::kNoWay;
    *y = *y < 0 ? game->mapHeight - 1 : 0;
  }
  return EdgeCrossing::kOnMap;
}

int IsPartyCell(const CGame* game, int x, int y) { return x == game->partyColumn && y == game->partyRow; }

// Whether a creature without MOVEEFFECT is kept off the cell; the terrain of
// the object on top, when it gave one, to *objectTerrain.
int IsBlockedForCreature(const CGame* game, int x, int y, uint16_t moveClass, uint16_t* objectTerrain) {
  int empty = 0;
  if (IsCellObjectBlocked(game, &empty, x, y, moveClass, 1, objectTerrain)) return 1;
  if (IsTriggerTerrainBlocked(game, x, y, moveClass)) return 1;
  // The cell's own terrain counts only when the object check reported the cell as empty.
  if (empty && IsCellTerrainBlocked(game, x, y, moveClass, nullptr)) return 1;
  if (IsPartyCell(game, x, y)) return 1;
  return game->splitSlot != 0 && IsPartyMemberAt(game, x, y);
}

// The creature's entry goes over to the target cell, wherever it lay in its
// old cell's stack; the overlay of both cells follows.
int MoveOnMaps(CGame* game, CGCreature* creature, int x, int y) {
  const int oldX = creature->head.x, oldY = creature->head.y;
  // Read before the move, because afterwards the old cell's stack no longer holds this creature.
  const CGQMapEntry* top = game->objectMap ? game->objectMap->GetTop(oldX, oldY, kQMapCreature) : nullptr;
  const bool wasTop = top && top->index == creature->head.id;
  if (!game->objectMap || !game->objectMap->MoveObject(oldX, oldY, x, y, kQMapCreature, creature->head.id)) return 0;
  if (!(creature->flags2 & kCreatureNoOverlayTile)) {
    // A creature that was on top takes its overlay tile along; one lying under others showed none
    // to carry, so the target cell's overlay is worked out afresh.
    if (wasTop) MoveOverlayTile(game, oldX, oldY, x, y);
    else RefreshCellOverlay(game, x, y);
  }
  RefreshCellOverlay(game, oldX, oldY);
  // Written only once the object map has accepted the move, so the creature and its map entry name
  // the same cell.
  creature->head.x = FitCode<int16_t>(x);
  creature->head.y = FitCode<int16_t>(y);
  RequestRedraw(game);
  return 1;
}

int TerrainDelay(const CGame* game, uint16_t moveClass, int x, int y, uint16_t objectTerrain) {
  if (!game->terrainGroups) return 0;
  const uint16_t terrain = GetTileTerrain(game, GetMapTile(game, x, y));
  int delay = GetTerrainGroupValue(game->terrainGroups, moveClass, terrain);
  // The slower of the two terrains counts, not their sum: tile 2 and object 5 give 5.
  if (objectTerrain != 0)
    delay = std::max(delay, GetTerrainGroupValue(game->terrainGroups, moveClass, objectTerrain));
  return delay;
}

void RunMoveEffectScript(CGame* game, uint16_t script) {
  game->RedrawAll();
  if (script == 0) {
    TDPrintLine("ERROR (NPCMove): Move effect undefined script");
    return;
  }
  if (!RunScriptByID(game, script, kScriptTypeNone))
    TDPrintLine("ERROR (NPCMove): Failed to run move effect script %d", script);
}

}  // namespace

int BorderCrossingWraps(const CGame* game, int side) {
  // A side without a border counts as not wrapping; CrossEdge tests for that case first, to tell
  // it from a border that merely does not wrap.
  const CGBorder* border = GetBorderBySide(game, side);
  return border && border->action == kCrossWrap ? 1 : 0;
}


int NPCMove(CGame* game, CGCreature* creature, int targetColumn, int targetRow) {
  if (!game || !creature || !creature->def || !game->map) return 0;
  CGCreatureDef* def = creature->def;
  int x = targetColumn, y = targetRow;
  if (x == creature->head.x && y == creature->head.y) return 0;
  int windDelay = 0;
  if (game->currentWind != kWindNone && def->wind != 0) {
    // The direction must come from the target as given, before CrossEdge changes it: from column 0
    // to -1 is a step of -1, but once wrapped on a map 20 wide it would read as +19.
    const uint8_t direction = GetMoveDir(x - creature->head.x, y - creature->head.y);
    if (IsWindBlocked(game, def->wind, direction)) return 0;
    windDelay = GetWindDelay(game, def->wind, direction);
  }
  switch (CrossEdge(game, &x, &y)) {
    case EdgeCrossing::kNoWay:
      return 0;
    case EdgeCrossing::kNoWrap:
      if (creature->aiMode != ai_mode::kRetreat) return 0;
      // The creature keeps its cell and map entry here; at most its mode changes.
      if (game->retreatType == 1) creature->aiMode = ai_mode::kFled;
      return 1;
    case EdgeCrossing::kOnMap:
      break;
  }
  uint16_t objectTerrain = 0;
  const bool moveEffect = def->creatureFlags & kCreatureMoveEffect;
  if (moveEffect) {
    // This branch leaves out the party test, which is how such a creature gets onto the party's
    // cell. It also leaves objectTerrain at 0, so only the tile's terrain delays it.
    if (IsCellTerrainBlocked(game, x, y, def->moveClass, nullptr)) return 0;
    if (QMapCollisionMoveEffect(game, x, y)) return 0;
  } else if (IsBlockedForCreature(game, x, y, def->moveClass, &objectTerrain)) {
    return 0;
  }
  if (!MoveOnMaps(game, creature, x, y)) return 0;
  const int delay = TerrainDelay(game, def->moveClass, x, y, objectTerrain) + windDelay;
  // Added to whatever delay is still pending and held within a byte: 250 plus 10 stays at 255.
  if (delay != 0) creature->delay = AddClamped<uint8_t>(creature->delay, delay);
  // Comes last because the script may remove the creature; nothing after it touches the creature
  // or its definition.
  if (IsPartyCell(game, x, y)) RunMoveEffectScript(game, def->refID);
  return 1;
}

int IsCounterDiagonal(const CGame* game, int targetX, int targetY, int creatureX, int creatureY) {
  if (!game) return 0;
  // One cell toward the target on each axis: from (5, 5) to (7, 4) it is (6, 4). On a shared row
  // or column that axis adds 0, so the straight neighbour is tested. A cell off the map is not
  // wrapped and gives 0.
  const int x = creatureX + Sign(targetX - creatureX), y = creatureY + Sign(targetY - creatureY);
  if (x < 0 || y < 0 || x >= game->mapWidth || y >= game->mapHeight) return 0;
  const CGEffect* effect = GetEffect(game, GetTerrainEffectIDAt(game, x, y));
  return effect && effect->type == kEffectCounter ? 1 : 0;
}
