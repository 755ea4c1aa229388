// The names the stats pages and the equipment commands show for what a
// character has readied, and for an item definition by its ID.
#pragma once

#include <cstdint>

class CGame;
struct CGPC;

// Equipment slots by their numbers: readied weapon, worn armour, readied
// shield, readied ammunition, readied spell item.
inline constexpr int kSlotWeapon = 6;
inline constexpr int kSlotArmour = 7;
inline constexpr int kSlotShield = 8;
inline constexpr int kSlotAmmo = 9;
inline constexpr int kSlotSpell = 10;

// The item definition ID in a slot; 0 for an empty slot, another number or
// no character.
uint16_t GetReadiedItemID(const CGPC* pc, int slot);
// The definition's name in the slot of pc (null: the active character); an
// empty slot or a missing definition gives "Hands" for the weapon, "Skin" for
// the armour and "None" for every other slot.
const char* GetReadiedItemName(const CGame* game, int slot, const CGPC* pc = nullptr);
// The definition's name; "None" for 0 or a missing definition.
const char* GetItemDefName(const CGame* game, uint16_t defID);
