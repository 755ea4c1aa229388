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

// Strike results: kStrikeNone when the creature did not strike (it may
// approach instead; *approach set when it was out of reach of its weapon),
// else a DoCreatureAction result.
inline constexpr int kStrikeNone = -1;

// The power, when the creature has one that may act now. kStrikeNone or 1 / 2.
int UseCreaturePower(CGame* game, CGCreature* attacker, const CStrikeTarget& aim);
// The ranged or melee attack when the target is in reach.
int StrikeWithWeapon(CGame* game, CGCreature* attacker, const CStrikeTarget& aim);
// Whether the creature shoots on this map (RANGE above 1 and ranged attacks
// allowed: RANGEDATTACK: on the map, or ZOOMRANGED in zoom-attack mode).
bool IsRangedAttacker(const CGame* game, const CGCreature* attacker);
// On a map with AIATTACKMAPVEHICLE:, a creature held back by terrain one
// step toward the party strikes the party's vehicle from where it stands. 1.
int RamPartyVehicle(CGame* game, CGCreature* creature, int stepX, int stepY);
