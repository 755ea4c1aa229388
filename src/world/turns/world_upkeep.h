// What every world turn burns and counts down: food, the wind, and a
// creature's poison, sleep and paralysis (the light source burns in
// light.h). The intervals in effect come from the map and the boarded
// vehicle (turn_timers.h).
#pragma once

class CGame;
struct CGCreature;
struct CGPC;

// The meal counter; a meal when it reaches the food period in effect (the
// party's with a party list). 1.
int UpdateFood(CGame* game);
// Every party member with hit points eats, each as the active character for
// the moment. 1.
int FeedParty(CGame* game);
// One unit of the character's food; without food, starvation damage (a
// percentage of the body's maximum, at least 1) or, when the scenario sets
// none, death. 1, 0 without a character.
int EatFood(CGame* game, CGPC* character);
// The wind may change every second turn: calm by the scenario's calm
// percentage, else a random direction. 1.
int UpdateWind(CGame* game);
// The creature's paralysis counters, poison damage and sleep (a saving
// throw to wake). The creature stays where it is; it may be left with no
// hit points for the caller's death check. 1, 0 without a creature.
int UpdatePoisonSleep(CGame* game, CGCreature* creature);
// UpdatePoisonSleep for the active character's body. 1.
int DoPCConditionTurn(CGame* game);
