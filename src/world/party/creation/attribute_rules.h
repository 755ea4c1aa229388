// The active character's attribute rules: the bonus a roll gets from morale
// and point-counter modifiers, the change of one attribute with everything
// derived from it, and the full recalculation of the derived values.
//
// A character's combat values stand twice: its base values in the CGPC and
// the values in effect in its body's definition, which combat reads. Both
// move together here; saves live only in the body's definition.
#pragma once

#include <cstdint>

class CGame;
struct CGClassDef;
struct CGCreatureDef;
struct CGPC;

// Skill kinds (the point-counter modifier targets): 1 ALL, 2 AC, 3 AB,
// 4 FORT, 5 REF, 6 WILL; 0 for a roll of no kind.
// The bonus of one roll: the morale spent on it (none for AC) plus the
// modifiers' points for the kind. Both are used up by the call. pc null:
// the active character; no character at all: 0.
int GetSkillBonus(CGame* game, uint8_t skillKind, CGPC* pc = nullptr);

// Attribute 0 STR, 1 DEX, 2 CON, 3 INT, 4 WIS, 5 CHA changed by change, to
// no less than 1 (and no more than 32767), with the derived values following.
// 0 when a derived value would move against the request (it is then left
// alone, the attribute stays changed) or for another attribute number.
int AdjustAttrib(CGame* game, int attribute, int16_t change);

// Recomputes AC, AB and DDB from the attributes, race, class and level, the
// body's three saves, the carrying capacity and the vehicle armour class of
// the active character. Hit points, dice and gender bonuses stay. 1 / 0.
int ResetAttribVals(CGame* game);

// value plus gain for every step levels reached (every level for step 0);
// value unchanged for a level below 1.
int AddLevelGain(int value, int level, int step, int gain);
// The body's three saves: the class's base plus CCSAVEMOD plus DEX, CON and
// WIS, each with its level gains up to the level (none below level 1).
void SetBodySaves(const CGame* game, const CGPC* pc, const CGClassDef* cls, CGCreatureDef* def, int level);

// trunc(value x factor), kept inside int; a factor that is no number gives 0.
int TruncProduct(int value, float factor);
// (STR + CON) x CCWEIGHTMULT x 1000 thousandths, kept inside 32 bits.
void RecalcCarryingCapacity(const CGame* game, CGPC* pc);
