// Creatures that flee: one that has fled over a map edge, and the group
// retreat, in which every hostile creature flees once enough of them have
// been killed on the map.
#pragma once

#include <cstdint>

#include "world/zoom/zoom_encounter.h"

class CGame;
struct CGCreature;

// A creature that left the map fleeing (mode 10), as the turn cycle finds
// it: "%s retreated!", its XP and kill result as for a kill, off the map
// and deleted; then the encounter's result (kGoOn when no encounter was won).
[[nodiscard]] EncounterResult CreatureRetreated(CGame* game, CGCreature* creature);
// With AIDOGROUPRETREAT, once the hostile kills reach the threshold: every
// creature that is neither the party's ally nor peaceful nor FEARLESS
// turns to RETREAT. 1.
int DoGroupRetreat(CGame* game);
// The threshold for the map's hostile creatures, unless all are FEARLESS. 1.
int SetGroupRetreatThreshold(CGame* game);
// The creatures from list position 1 up to the first empty one that are
// neither the party's allies nor peaceful; *allFearless set when every one
// counted is FEARLESS (also when none is). Either out may be null.
void CountHostileCreatures(const CGame* game, int* count, int* allFearless);
// The kills that set off the group retreat among count hostile creatures at
// GROUPRETREAT percent: (100 - GROUPRETREAT) x count / 100 in whole numbers,
// rounded up from .01 on (99% of 101 is 2). 0 (none) for a percentage of 100
// or more.
int16_t HostileKillsToFlee(const CGame* game, int count);
