/*
 * Turns the direction a creature wants to go into at most one move per call, by offering
 * neighbouring cells to NPCMove until one is accepted. PlanCreatureStep picks the planner from the
 * map's move type, while CreatureWander needs no goal and starts from a random direction. What a
 * planner remembers between turns is kept in the creature's aiDir, which NPCMoveAI4 reads as a
 * compass direction and PlanAxisMemory as the axis to try first. An accepted move may remove the
 * creature, so the planners check that it still lives before writing to it afterwards.
 */
#include "world/creatures/creature_planners.h"

#include <cstdlib>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "world/creatures/npc_move.h"
#include "world/game/game.h"
#include "world/turns/passability.h"

namespace {

// The cell one step in a direction kAIDirNorth to kAIDirWest (1-4).
struct CCell {
  // Not wrapped or clipped: a step west from x 0 gives -1, which is handed to NPCMove as it is.
  int x, y;
};
// The direction indexes the table as direction - 1, so kAIDirNone must be ruled out by the caller.
CCell StepInDirection(const CGCreature* c, int direction) {
  static constexpr int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  return {c->head.x + kSteps[direction - 1][0], c->head.y + kSteps[direction - 1][1]};
}

// A planner's tries on one creature; the creature may be gone after a try
// that succeeded (its move-effect script), so a success is the last thing
// done with it unless it is fetched again.
struct CPlanner {
  CGame* game;
  CGCreature* creature;
  CLiveRef<CGCreature> held;
  // sx and sy are the step on each axis (-1, 0 or 1); dx and dy are the distances left, without
  // sign, and serve only to tell which axis is longer.
  int sx, sy, dx, dy;

  bool Try(int x, int y) const { return NPCMove(game, creature, x, y) == 1; }
  bool Still() const { return held.Get() != nullptr; }
  bool TryDiagonal() const { return game->diagonalOnMap && Try(creature->head.x + sx, creature->head.y + sy); }
  bool TryX() const { return Try(creature->head.x + sx, creature->head.y); }
  bool TryY() const { return Try(creature->head.x, creature->head.y + sy); }
  // Across the longer axis: a y side step when dx > dy, else an x one.
  CCell Side(int plus) const {
    // With dx = 5 and dy = 2 the side step goes to y + 1 or y - 1. Equal distances count as the x
    // case.
    const int d = plus ? 1 : -1;
    return dx > dy ? CCell{creature->head.x, creature->head.y + d} : CCell{creature->head.x + d, creature->head.y};
  }
  bool TrySide(int plus) const {
    const CCell cell = Side(plus);
    return Try(cell.x, cell.y);
  }
  // Whether the cell's terrain keeps the creature off it (cells on the map only).
  bool TerrainBlocks(int x, int y) const {
    // The terrain test below reads creature->def, which the public planners check before they
    // build a CPlanner.
    if (x < 0 || y < 0 || x >= game->mapWidth || y >= game->mapHeight) return false;
    return IsCellTerrainBlocked(game, x, y, creature->def->moveClass, nullptr);
  }
};

// The creature is given twice: once as the plain pointer, once to start the live reference.
CPlanner MakePlanner(CGame* game, CGCreature* creature, int sx, int sy, int dx, int dy) {
  return {game, creature, creature, sx, sy, dx, dy};
}

// Types kAIMoveXFirst, kAIMoveEitherAxis and kAIMoveSideSteps: the diagonal,
// then the axes (x first, else by a coin toss), then for the side steps type
// the two side steps.
PlannedStep PlanSimple(const CPlanner& p, int type) {
  if (p.TryDiagonal()) return PlannedStep::kStepped;
  if (type == kAIMoveEitherAxis || type == kAIMoveSideSteps) {
    const int yFirst = RandomInt(0, 1);
    if (yFirst ? p.TryY() : p.TryX()) return PlannedStep::kStepped;
    if (yFirst ? p.TryX() : p.TryY()) return PlannedStep::kStepped;
    if (type == kAIMoveSideSteps) {
      const int plus = RandomInt(0, 1);
      // The second side is tried only when the first was refused, so at most one step is made.
      if (p.TrySide(plus) || p.TrySide(!plus)) return PlannedStep::kStepped;
    }
    return PlannedStep::kNoStep;
  }
  // Also reached by any move type that PlanCreatureStep does not list.
  if (p.TryX() || p.TryY()) return PlannedStep::kStepped;
  return PlannedStep::kNoStep;
}

// Types kAIMoveRememberAxisTerrain (stopAtTerrain) and kAIMoveRememberAxis.
PlannedStep PlanAxisMemory(const CPlanner& p, bool stopAtTerrain) {
  CGCreature* c = p.creature;
  bool terrainMet = false;
  // Notes whether terrain caused a refusal, which later rules out the side steps. The party's
  // allies are exempt, so they may still step around it.
  auto attempt = [&](int x, int y) {
    if (p.Try(x, y)) return true;
    if (stopAtTerrain && !IsPartyAlly(c) && p.TerrainBlocks(x, y)) terrainMet = true;
    return false;
  };
  if (p.game->diagonalOnMap && attempt(c->head.x + p.sx, c->head.y + p.sy)) return PlannedStep::kStepped;
  int yFirst = 0;
  // The remembered axis is used once and cleared. A diagonal step above returns before this and
  // leaves the memory for a later turn.
  if (c->aiDir != kAIDirNone) {
    yFirst = c->aiDir == kAIDirYFirst;
    c->aiDir = kAIDirNone;
  } else {
    yFirst = RandomInt(0, 1);
  }
  const CCell xStep{c->head.x + p.sx, c->head.y}, yStep{c->head.x, c->head.y + p.sy};
  const CCell first = yFirst ? yStep : xStep, second = yFirst ? xStep : yStep;
  if (attempt(first.x, first.y) || attempt(second.x, second.y)) return PlannedStep::kStepped;
  // Stopped by terrain, the creature waits there instead of sliding along it.
  if (terrainMet) return PlannedStep::kNoStep;
  const int plus = RandomInt(0, 1);
  if (p.TrySide(plus) || p.TrySide(!plus)) {
    // After stepping aside, the longer axis goes first next turn. With dx = 6 and dy = 2 the side
    // step was in y, so the next turn tries x and may pass the obstacle instead of stepping back.
    if (p.Still()) c->aiDir = p.dx > p.dy ? kAIDirXFirst : kAIDirYFirst;
    return PlannedStep::kStepped;
  }
  return PlannedStep::kNoStep;
}

}  // namespace

// Reports kStepped on every path, even when the creature stays put, so a wandering creature's turn
// never counts as failed.
PlannedStep CreatureWander(CGame* game, CGCreature* creature) {
  if (!game || !creature) return PlannedStep::kStepped;
  int radius = creature->aiDist;
  if (radius == 0 && creature->npc) radius = creature->npc->anchor;
  // Rolls 1 to 4 are a starting direction and higher ones mean no move. A noWanderFreq of 0 tries
  // to move every time, 4 about half the time.
  const int r = RandomInt(1, game->noWanderFreq + 4);
  if (r > 4) return PlannedStep::kStepped;
  for (int i = 0; i < 4; ++i) {
    // Goes round clockwise from the rolled direction: r = 3 tries south, west, north, east.
    const CCell cell = StepInDirection(creature, (r - 1 + i) % 4 + 1);
    // The limit is a square around the anchor, not a circle: radius 2 around x 10 allows x 8 to
    // 12. Radius 0 means no limit.
    if (radius != 0 && (std::abs(cell.x - creature->anchorX) > radius || std::abs(cell.y - creature->anchorY) > radius))
      continue;
    if (NPCMove(game, creature, cell.x, cell.y)) break;
  }
  return PlannedStep::kStepped;
}

// Gets round obstacles by holding on to one side direction over several turns. The direction stays
// in aiDir while side steps succeed and is dropped once a step toward the goal works.
PlannedStep NPCMoveAI4(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY) {
  if (!game || !creature || !creature->def) return PlannedStep::kFailed;
  const CPlanner p = MakePlanner(game, creature, stepX, stepY, distX, distY);
  CGCreature* c = creature;
  auto succeeded = [&]() {
    if (p.Still()) c->aiDir = kAIDirNone;
    return PlannedStep::kStepped;
  };
  if (p.TryDiagonal()) return succeeded();
  // A step straight against the remembered direction would undo the last side step and leave the
  // creature swinging between two cells. Going east with the goal to the west, it skips x and
  // tries only y.
  const bool skipX = (c->aiDir == kAIDirEast && stepX < 0) || (c->aiDir == kAIDirWest && stepX > 0);
  const bool skipY = (c->aiDir == kAIDirNorth && stepY > 0) || (c->aiDir == kAIDirSouth && stepY < 0);
  const int yFirst = RandomInt(0, 1);
  for (int axis = 0; axis < 2; ++axis) {
    // With yFirst 1 the passes are y then x, with 0 they are x then y.
    const bool y = (axis == 0) == (yFirst == 1);
    if (y ? (!skipY && p.TryY()) : (!skipX && p.TryX())) return succeeded();
  }
  if (c->aiDir != kAIDirNone) {
    // Only 1 to 4 are directions here; a larger value would read past the step table.
    if (c->aiDir > kAIDirWest) {
      TDPrintLine("ERROR (NPCMoveAI4): Invalid alt dir %d", c->aiDir);
      return PlannedStep::kFailed;
    }
    const CCell cell = StepInDirection(c, c->aiDir);
    if (p.Try(cell.x, cell.y)) return PlannedStep::kStepped;
    // The held side is blocked too, so it is forgotten, and this turn has only the backward step
    // left.
    c->aiDir = kAIDirNone;
  } else {
    const int toss = RandomInt(0, 1);
    // North or south across a wider gap, else west or east; toss 0 gives
    // north or west.
    const int sides[2] = {distX > distY ? kAIDirNorth : kAIDirWest, distX > distY ? kAIDirSouth : kAIDirEast};
    for (int i = 0; i < 2; ++i) {
      // Stored before the try, because after a successful one the creature may be gone and must
      // not be written to.
      c->aiDir = FitCode<uint8_t>(sides[(toss + i) % 2]);
      const CCell cell = StepInDirection(c, c->aiDir);
      if (p.Try(cell.x, cell.y)) return PlannedStep::kStepped;
      if (i == 0) c->aiDir = kAIDirNone;
    }
  }
  // The last resort is one step away from the goal along the longer axis: with distances 5 and 2
  // and stepX 1, the cell at x - 1.
  const CCell back = distX > distY ? CCell{c->head.x - stepX, c->head.y} : CCell{c->head.x, c->head.y - stepY};
  if (p.Try(back.x, back.y)) return PlannedStep::kStepped;
  return PlannedStep::kNoStep;
}

PlannedStep NPCMoveAI5(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY) {
  if (!game || !creature || !creature->def) return PlannedStep::kFailed;
  return PlanAxisMemory(MakePlanner(game, creature, stepX, stepY, distX, distY), true);
}

PlannedStep NPCMoveAI6(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY) {
  if (!game || !creature || !creature->def) return PlannedStep::kFailed;
  return PlanAxisMemory(MakePlanner(game, creature, stepX, stepY, distX, distY), false);
}

// The move type belongs to the map, so creatures sharing a map plan alike and differ only in what
// their aiDir holds.
PlannedStep PlanCreatureStep(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY) {
  if (!game || !creature || !creature->def) return PlannedStep::kFailed;
  switch (game->moveTypeOnMap) {
    case kAIMoveRememberSide:
      return NPCMoveAI4(game, creature, stepX, stepY, distX, distY);
    case kAIMoveRememberAxisTerrain:
      return NPCMoveAI5(game, creature, stepX, stepY, distX, distY);
    case kAIMoveRememberAxis:
      return NPCMoveAI6(game, creature, stepX, stepY, distX, distY);
    default:
      return PlanSimple(MakePlanner(game, creature, stepX, stepY, distX, distY), game->moveTypeOnMap);
  }
}
