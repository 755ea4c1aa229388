// Who is at war with whom on the current map: turning a creature or a whole
// group hostile, the peaceful test, the party's reputation on the map and
// the two attack modes a map's AIATTACKTYPE gives. Provocation is one-way:
// nothing here makes a creature peaceful again.
#pragma once

#include <cstdint>

class CGame;
class CVPList;
struct CGCreature;
struct CGMapGameData;

// 1 unless the creature's AI mode is HOSTILE, RETREAT, ENRAGED, ATTACK,
// fled (10) or CORNERED; 1 for no creature.
int IsCreaturePeaceful(const CGCreature* creature);
// 1 when peaceful, or in closest-target mode when it attacks neither the
// party nor all; else 0 (also for no creature).
int IsCreatureNotEnemy(const CGame* game, const CGCreature* creature);
// RETREAT and ENRAGED stay, CORNERED becomes ENRAGED, any other mode ATTACK.
void SetCreatureAttacking(CGCreature* creature);
// A peaceful creature is marked PEACEFUL (and a running encounter needs one
// kill more to win); then it attacks, the party among its targets and no
// longer the party's ally. 1, 0 for no creature.
int ProvokeCreature(CGame* game, CGCreature* creature);
// Every creature of the map's list whose GROUPID is the key (0 matches
// none), and with mode 0 every DEFENDER too, is provoked, in list order. 1.
int ProvokeGroup(CGame* game, uint8_t key, int mode);
// The same on the creature list of a map the party is not on (one the
// memory buffer holds): no battle runs there, so no kill target grows. 1.
int ProvokeGroupOnList(CVPList* creatures, uint8_t key, int mode);
// PCREP of the map changes by the amount unless the group is its NOREPGROUP:.
// The sum is held within 16 bits. 1.
int AdjustMapReputation(CGame* game, uint8_t group, int amount);
// The same on the game data of any map, current or held. 1.
int AdjustReputationOf(CGMapGameData* data, uint8_t group, int amount);
// Closest-target and zoom-attack modes from the map's AIATTACKTYPE:, else
// the scenario's: CLOSEST searches for targets, ZOOM turns attacks on the
// party into tactical encounters.
void SetAttackTypeModes(CGame* game);
