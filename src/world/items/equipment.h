// Readying weapons, shields and ammunition and wearing armour: the slots of
// the active character's equipment and the combat values of its body that
// follow from them. A two-handed weapon and a shield exclude each other;
// ammunition counts while its type is the one the readied weapon needs.
#pragma once

class CGame;
struct CGItemDef;

// slot kSlotWeapon, kSlotShield or kSlotAmmo (equipment_names.h); def none
// takes the slot's item off. 1 / 0.
int DoReady(CGame* game, const CGItemDef* def, int slot);
// The armour worn (none: skin). 1 / 0.
int DoWear(CGame* game, const CGItemDef* def);
