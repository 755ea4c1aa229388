// A creature's turn: what its AI mode makes it do once per world turn, in
// the creature list's order (the turn cycle calls it).
#pragma once

class CGame;
struct CGCreature;

// What a creature's turn came to: failed; play stopped or a tactical
// encounter began; or the next creature's turn goes on.
enum class [[nodiscard]] CreatureAction { kFailed, kStop, kNext };

// Nothing while asleep or delayed (DELAY counts down); else by its mode:
// wander, follow the party, keep to a merchant's counter, approach, flee,
// use its power, shoot or strike. The creature may be gone afterwards (a
// script or a kill removed it); the caller fetches it again by slot.
[[nodiscard]] CreatureAction DoCreatureAction(CGame* game, CGCreature* creature);
