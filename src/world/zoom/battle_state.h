// The battle state: what the game keeps while a battle map is on and what
// it carries back to the overland map. CGame's kill target
// (encounterKillsToWin) and kill count (hostileKills), the flee threshold
// (hostileKillsToFlee), the group's kinds and initial total, the overland
// creature's index (zmCreatureIndex), the facing kept from the overland map
// (zmSavedFacing), the parked vehicle and the battle bit of mapBits
// (kMapBitBattle) are written here. The list of stored groups
// (zmEncounters) is the encounter list's (zm_group.h).
#pragma once

#include <cstdint>

class CGame;
struct CGVehicle;

// A map set up anew: no kills counted and no flee threshold.
void ResetBattleCounts(CGame* game);
// A game about to be loaded or started: no kill target, counts, creature or
// group (the parked vehicle is freed with TakeParkedVehicle).
void ResetBattleState(CGame* game);

// The battle map is on (until the party leaves it).
void MarkBattleMap(CGame* game);
void ClearBattleMap(CGame* game);

// The kill target: the kills that win the battle (0 none).
void SetKillTarget(CGame* game, int16_t kills);
// A script's ZOOMENEMIES+: more to kill, held to the field; only while a
// target is set.
void AddToKillTarget(CGame* game, int kills);
// A hostile creature killed: the count held at its field's top.
void CountHostileKill(CGame* game);
// The cheat's win: the count made the target.
void CountKillTargetReached(CGame* game);
void SetFleeThreshold(CGame* game, int16_t kills);
// The group the battle began with: how many kinds and how many creatures.
void SetBattleGroup(CGame* game, int16_t kinds, int16_t initialTotal);
// A script's ZOOMENEMIES -KINDS.
void SetBattleGroupKinds(CGame* game, int16_t kinds);

// The overland creature whose group fights (its index in the overland
// map's creature list, 0 none).
void SetBattleCreature(CGame* game, int16_t index);
void ForgetBattleCreature(CGame* game);

// The facing the party had on a first-person overland map, kept for the
// way back; forgotten, it is 255.
void KeepBattleFacing(CGame* game, uint8_t facing);
void ForgetBattleFacing(CGame* game);

// The vehicle the party left on entering the battle, boarded again on the
// way back. TakeParkedVehicle gives it up (none when none is parked).
void ParkVehicle(CGame* game, CGVehicle* vehicle);
CGVehicle* TakeParkedVehicle(CGame* game);
