// The attacking part of a creature's turn: its power, a ranged or melee
// strike (or a tactical encounter on a zoom-attack map), and ramming the
// party's vehicle from a cell the creature cannot enter.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;

// What a creature's turn knows of its target when it may strike.
struct CStrikeTarget {
  CGCreature* target = nullptr;
  uint8_t isParty = 0;
  int goalX = 0, goalY = 0;  // the target's cell
  int distX = 0, distY = 0;  // from the attacker, the shorter way across wrapping edges
};

// What a creature's strike came to: none (it did not strike, and may
// approach instead); failed; play stopped or a tactical encounter began; or
// the next creature's turn goes on. The creature's turn passes the last
// three on as its own.
enum class [[nodiscard]] StrikeResult { kNone, kFailed, kStop, kNext };

// The power, when the creature has one that may act now.
[[nodiscard]] StrikeResult UseCreaturePower(CGame* game, CGCreature* attacker, const CStrikeTarget& aim);
// The ranged or melee attack when the target is in reach.
[[nodiscard]] StrikeResult StrikeWithWeapon(CGame* game, CGCreature* attacker, const CStrikeTarget& aim);
// Whether the creature shoots on this map (RANGE above 1 and ranged attacks
// allowed: RANGEDATTACK: on the map, or ZOOMRANGED in zoom-attack mode).
bool IsRangedAttacker(const CGame* game, const CGCreature* attacker);
// On a map with AIATTACKMAPVEHICLE:, a creature held back by terrain one
// step toward the party strikes the party's vehicle from where it stands. 1.
int RamPartyVehicle(CGame* game, CGCreature* creature, int stepX, int stepY);
