/*
 * Moves an arrival to a neighbouring cell that the active body's class may enter. A border's shift
 * is first turned by the side crossed, then CollisionShift tries the eight cells around the
 * position in a fixed order. The starting cell itself is not tested, so a caller that wants to
 * keep a free arrival must check that first.
 */
#include "world/turns/collision_shift.h"

#include "framework/text/text_console.h"
#include "world/game/game.h"
#include "world/turns/passability.h"

namespace {

struct ShiftVectors {
  int backX, backY, sideX, sideY;
};

// Patterns 1 to 8: the back vector B and side vector S.
constexpr ShiftVectors kPatterns[8] = {
    {0, -1, 1, 0}, {1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1},
    {0, -1, -1, 0}, {1, 0, 0, -1}, {0, 1, 1, 0}, {-1, 0, 0, 1},
};

// The candidates as multiples of (B, S), in the order they are tried.
constexpr int kCandidates[8][2] = {
    {-1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1},
};

constexpr int kMaxShift = 8;
constexpr int kMaxSide = 5;

}  // namespace

int CollisionShift(const CGame* game, int* column, int* row, int pattern) {
  if (!column || !row) {
    TDPrintLine("ERROR (CollisionShift): Position parameters are required");
    return 0;
  }
  if (pattern == 0) return 1;
  if (pattern < 0 || pattern > kMaxShift) {
    TDPrintLine("ERROR (CollisionShift): Invalid type %d", pattern);
    return 0;
  }
  if (!game) return 1;
  const ShiftVectors& v = kPatterns[pattern - 1];
  const uint16_t moveClass = ActiveMoveClass(game);
  for (const auto& c : kCandidates) {
    // Each candidate is measured from the unchanged start, as nothing is written until one fits.
    // Pattern 1 at (5, 5) tries (5, 6) first, then (4, 5).
    const int x = *column + c[0] * v.backX + c[1] * v.sideX;
    const int y = *row + c[0] * v.backY + c[1] * v.sideY;
    if (x < 0 || y < 0 || x >= game->mapWidth || y >= game->mapHeight) continue;
    if (IsPositionBlocked(game, moveClass, x, y)) continue;
    *column = x;
    *row = y;
    return 1;
  }
  return 1;
}

int BorderCollisionShift(const CGame* game, int* column, int* row, int shift, int side) {
  if (side > kMaxSide) {
    TDPrintLine("ERROR (BorderCollisionShift): Invalid border %d", side);
    return 0;
  }
  if (shift > kMaxShift) {
    TDPrintLine("ERROR (BorderCollisionShift): Invalid type %d", shift);
    return 0;
  }
  if (side >= 4 || side < 0 || shift <= 0) return 1;
  // The turn stays within its group of four, 1 to 4 or 5 to 8: shift 3 over side 2 gives 1, shift
  // 7 over side 3 gives 6.
  const int turned = shift <= 4 ? (shift + side - 1) % 4 + 1 : (shift + side - 5) % 4 + 5;
  return CollisionShift(game, column, row, turned);
}
