// Experience: given to one character (with its level check), shared among
// the living party members on the map, and earned by a kill.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;
struct CGPC;

// XP grows by the amount (held within 32 bits), then the class's level
// check. 1, 0 for no character or a failed check.
int ApplyXP(CGame* game, CGPC* pc, int32_t amount);
// Without a party the active character's; else each living member on the
// map gets amount / count (the remainder is lost). 1, 0 when any share failed.
int ApplyPartyXP(CGame* game, int32_t amount);
// The definition's XP for the party, unless NOEVILXP and the creature was
// peaceful when provoked. 1 / 0.
int ApplyKillXP(CGame* game, const CGCreature* creature);
