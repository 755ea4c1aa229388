// The object-state view: creatures on the overhead view coloured by what the
// chosen filter asks of them (not met, not attacking, wounded, disabled,
// delayed, allies, or all), until a key is pressed.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;

// Object-state filters (CGame::objectStateFilter).
inline constexpr uint8_t kStateCreatures = 1;
inline constexpr uint8_t kStateNotMet = 2;
inline constexpr uint8_t kStateNotAttacking = 3;
inline constexpr uint8_t kStateHP = 4;
inline constexpr uint8_t kStateDisabled = 5;
inline constexpr uint8_t kStateDelayed = 6;
inline constexpr uint8_t kStateAllies = 7;

// The colour code of a creature under the filter: 0 none; 1 and 2 white,
// 3 black, 4 red, 5 green, 6 blue, 7 yellow, 8 grey. A filter outside 2-7
// marks every creature (1).
uint8_t ObjectStateCode(const CGame* game, const CGCreature* creature, uint8_t filter);
// The creatures of the overhead view coloured by the filter, then a key, then
// the map redrawn. 1 ("IT IS TOO DARK!" on a dark map, nothing while the
// display is not active); 0 with the failing step's message.
int ShowGObjectState(CGame* game, uint8_t filter);
