// A creature's turn: what its AI mode makes it do once per world turn, in
// the creature list's order (the turn cycle calls it).
#pragma once

class CGame;
struct CGCreature;

// DoCreatureAction results.
inline constexpr int kActionError = 0;
inline constexpr int kActionStop = 1;  // play stopped or a tactical encounter began
inline constexpr int kActionNext = 2;  // go on with the next creature

// Nothing while asleep or delayed (DELAY counts down); else by its mode:
// wander, follow the party, keep to a merchant's counter, approach, flee,
// use its power, shoot or strike. The creature may be gone afterwards (a
// script or a kill removed it); the caller fetches it again by slot.
int DoCreatureAction(CGame* game, CGCreature* creature);
