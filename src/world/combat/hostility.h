// Who is at war with whom on the current map.
#pragma once

struct CGCreature;

// 1 unless the creature's AI mode is HOSTILE, RETREAT, ENRAGED, ATTACK,
// fled (10) or CORNERED; 1 for no creature.
int IsCreaturePeaceful(const CGCreature* creature);
