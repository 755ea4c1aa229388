/*
 * Turns a slot number into the ID held in a character's equipment, and an ID into the name of its
 * definition. GetReadiedItemName joins both steps and falls back on a word for the slot.
 */
#include "world/items/equipment_names.h"

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "world/game/game.h"
#include "world/objects/object_list_support.h"

namespace {

const char* EmptySlotName(int slot) {
  if (slot == kSlotWeapon) return "Hands";
  if (slot == kSlotArmour) return "Skin";
  return "None";
}

}  // namespace

uint16_t GetReadiedItemID(const CGPC* pc, int slot) {
  if (!pc) return 0;
  switch (slot) {
    case kSlotWeapon: return pc->equipment.weapon;
    case kSlotArmour: return pc->equipment.armour;
    case kSlotShield: return pc->equipment.shield;
    case kSlotAmmo: return pc->equipment.ammo;
    case kSlotSpell: return pc->equipment.spell;
    default: return 0;
  }
}

const char* GetReadiedItemName(const CGame* game, int slot, const CGPC* pc) {
  // Settled before the ID is read. With neither a character nor a game the ID is 0, and the slot's
  // empty name results.
  if (!pc && game) pc = game->activeChar;
  const CGItemDef* def = DefinitionByID<const CGItemDef>(game ? game->itemDefs : nullptr, GetReadiedItemID(pc, slot));
  // A definition without a name is shown like an empty slot.
  return def && def->head.name ? def->head.name : EmptySlotName(slot);
}

const char* GetItemDefName(const CGame* game, uint16_t defID) {
  const CGItemDef* def = DefinitionByID<const CGItemDef>(game ? game->itemDefs : nullptr, defID);
  return def && def->head.name ? def->head.name : "None";
}
