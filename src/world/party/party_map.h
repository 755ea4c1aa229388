// The party among the creatures on the map: danger close by, flanking
// partners in an attack, and the members' icons while the party is split.
#pragma once

class CGame;
struct CGCreature;

// 1 when a creature of the current map that is not peaceful stands closer
// than the radius (0 or less: 11) to the party and can see it.
int IsDangerNearby(CGame* game, int radius);
// The partner who flanks a defender standing right beside the attacker in
// its row or column: whoever stands on the far side of the defender and
// would attack it too (a creature whose own target is the defender's cell,
// or a party member facing an enemy creature there). None otherwise.
CGCreature* CheckFlanking(CGame* game, int attackerX, int attackerY, int defenderX, int defenderY);
// While the party is split: every member on the map other than the active
// one (the party icon shows that one) is drawn with its body's tile on its
// cell, from the last slot to the first, so slot 1 shows on a shared cell. 1.
int DrawPartyIcons(CGame* game);
