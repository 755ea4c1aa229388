// What the power files share: the character of a body, the place a power's
// effects are shown, its save and its damage roll.
#pragma once

#include <cstdint>
#include <string>

#include "world/combat/power_subject.h"

class CGame;
struct CGCreature;
struct CGCreaturePower;
struct CGPC;

namespace powers {

using CSubject = CPowerSubject;

// The character whose body the creature is (the active character's when
// it is none of the party's), or none for a creature.
CGPC* CharacterOfBody(CGame* game, const CGCreature* body);
// The party slot of a member (0 when none or not a member), and the member at a slot.
int SlotOf(const CGame* game, const CGPC* member);
CGPC* MemberAt(const CGame* game, int slot);
// 1 when the creature is a character's body.
int IsBody(CGame* game, const CGCreature* creature);
// Where the effects on a character are shown: the body's cell while the party
// is split, else the party's.
void PlaceOf(const CGame* game, const CGCreature* target, int* column, int* row);
// The power's effect (type, sound) at a cell.
int ShowPowerFX(CGame* game, const CGCreaturePower* power, int column, int row);

// A save roll of the power's (or the default) type: 1 with the total in
// *total, 0 on an error (with its line).
int RollSave(CGame* game, const CGCreaturePower* power, uint8_t defaultType, CGCreature* creature, CGPC* pc,
             int* total);
// The debug line of a roll ("<what> save=%d (%d)").
void NoteSave(const char* what, int difficulty, int total);
// The dice of the power, with a count multiplier.
int RollPowerDamage(const CGCreaturePower* power, int countFactor);
// percent of damage, truncated, at least 1.
int PartOfDamage(int damage, int percent);
// The power's message with the damage written where it holds "%d" (the first
// one; the message is text, never a format).
std::string DamageMessage(const char* message, int damage);
const char* NameOf(const CGCreaturePower* power);
const char* NameOf(const CGCreature* creature);  // CGCreature::GetName, "" for none
// Plays the sound of an evaded or resisted power.
void PlayEvadeSound(CGame* game);

}  // namespace powers
