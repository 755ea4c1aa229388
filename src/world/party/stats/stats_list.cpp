// The console lists of the active character: the detailed stats list
// (Ctrl+Z) and the inventory (Ctrl+I).
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/effects.h"
#include "world/game/game.h"
#include "world/items/equipment_names.h"
#include "world/party/stats/stats_pages.h"
#include "world/turns/turn_cycle.h"

namespace {

// The name of the power the body's attack effect applies; null without one.
const char* AttackEffectName(const CGame* game, const CGCreatureDef* def) {
  // An attack effect of 0 means none, and a number above the table's size is treated the same way.
  if (!def->attackEffect || !game->effects || def->attackEffect > game->effects->GetSize()) return nullptr;
  auto* effect = static_cast<CGEffect*>(game->effects->Get(def->attackEffect));
  CGEffect* powerEffect = nullptr;
  // The attack effect may only lead to the power, so the power effect is looked up starting from
  // it. A missing effect, power or name gives null, and the caller then prints no line.
  if (!effect || !GetEffectByGID(&powerEffect, effect, kEffectPower, game->effects) || !powerEffect) return nullptr;
  const CGCreaturePower* power = powerEffect->GetPower();
  return power && power->name ? power->name : nullptr;
}

int Quantity(const CGPC* pc, uint16_t defID) { return GetInventoryQuantity(pc->inventory, defID); }

// Range and delay get a line only when they differ from a plain attack: range 1 with delay 0
// prints nothing, range 1 with delay 2 does.
void PrintCombatLines(const CGame* game, const CGCreatureDef* def) {
  TDPrintLine("AC: %d  Attack: %d (%dd%d+%d)", def->ac, def->attackBonus, def->damageCount, def->damageSides,
              def->damageBonus);
  if (def->range > 1 || def->attackDelay != 0) TDPrintLine("Range: %d  Delay: %d", def->range, def->attackDelay);
  if (const char* effect = AttackEffectName(game, def)) TDPrintLine("Attack effect: %s", effect);
  TDPrintLine("Saves: %d %d %d", def->saves[0], def->saves[1], def->saves[2]);
}

// Each slot holds an item definition ID, and 0 means the slot is empty and gets no line. The
// equipment does not hold an ammo count, so the number in brackets is what the inventory has of
// that definition.
void PrintEquipmentLines(const CGame* game, const CGPC* pc) {
  const CGEquipment& e = pc->equipment;
  if (e.weapon)
    TDPrintLine("Weapon: %s%s", GetReadiedItemName(game, kSlotWeapon, pc),
                IsTwoHanded(game->itemDefs, e.weapon) ? " (2H)" : "");
  if (e.ammo) TDPrintLine("Ammo: %s (%d)", GetItemDefName(game, e.ammo), Quantity(pc, e.ammo));
  if (e.armour) TDPrintLine("Armor: %s", GetReadiedItemName(game, kSlotArmour, pc));
  if (e.shield) TDPrintLine("Shield: %s", GetReadiedItemName(game, kSlotShield, pc));
  if (e.spell) TDPrintLine("Spell: %s", GetReadiedItemName(game, kSlotSpell, pc));
}

void PrintVehicleLines(const CGame* game, const CGPC* pc) {
  const CGVehicle* vehicle = pc->vehicle;
  if (!vehicle) return;
  TDPrintLine("Vehicle: %s", vehicle->GetName() ? vehicle->GetName() : "");
  // A vehicle without a definition, or whose maximum is 0, shows no hit points.
  const int showHP = vehicle->def && vehicle->def->hpMax > 0;
  if (showHP) TDPrint("VHP: %d/%d  ", vehicle->hp, vehicle->def->hpMax);
  if (pc->vehicleAC >= 0) TDPrint("VAC: %d", pc->vehicleAC);
  // Both values share one line, such as "VHP: 20/30  VAC: 4", so the line is ended once, and only
  // if at least one was printed. A negative vehicleAC means there is none to show.
  if (showHP || pc->vehicleAC >= 0) TDNewLine();
  // Vehicle ammo is counted in the character's own inventory, not in the vehicle's cargo.
  if (vehicle->ammo) TDPrintLine("VAMMO: %s (%d)", GetItemDefName(game, vehicle->ammo), Quantity(pc, vehicle->ammo));
}

}  // namespace

// Both ways out call PromptCommand, so the command prompt returns after an error too. The check at
// the top covers the body and its definition, which the lines below and PrintCombatLines use
// without testing again.
int CGame::DisplayStatsList() {
  CGPC* pc = activeChar;
  if (!pc || !pc->body || !pc->body->def) {
    TDPrintLine("ERROR (DisplayStatsList): Could not get PC object");
    PromptCommand(this);
    return 0;
  }
  const CGCreatureDef* def = pc->body->def;
  TDPrintLine("Stats:");
  TDNewLine();
  TDPrintLine("Name: %s", GetPCName(pc));
  // The bound class comes first, which gives "None" for class ID 0; the table is asked by ID only
  // when no named class is bound.
  TDPrintLine("Class: %s", pc->classDef && pc->classDef->name ? pc->classDef->name : GetClassDefName(classes, pc->classID));
  TDPrintLine("Race: %s", GetClassDefName(races, pc->raceID));
  TDPrintLine("Gender: %s", GetClassDefName(genders, pc->genderID));
  TDPrint("Condition:");
  PrintCondition(pc->body, pc);
  TDPrintLine("HP: %d/%d", pc->body->hp, def->hpMax);
  TDPrintLine("LVL and XP: %d %d", pc->level, pc->experience);
  TDPrintLine("Attributes: %d %d %d %d %d %d", pc->attributes[kAttrStrength], pc->attributes[kAttrAgility],
              pc->attributes[kAttrStamina], pc->attributes[kAttrIntelligence], pc->attributes[kAttrWisdom],
              pc->attributes[kAttrCharisma]);
  PrintCombatLines(this, def);
  if (pc->maxSpellPoints > 0) TDPrintLine("SP: %d/%d", pc->spellPoints, pc->maxSpellPoints);
  morale.Display(pc);
  // Weights are stored in thousandths of the unit shown: 12500 prints as 12.5 and 250 as 0.25. The
  // line appears only while the game uses encumbrance.
  if (encumbrance) TDPrintLine("Weight: %g/%g", pc->carriedWeight * 0.001, pc->weightCapacity * 0.001);
  PrintEquipmentLines(this, pc);
  PrintVehicleLines(this, pc);
  // Point modifiers and resistances are optional lists, null for a character without them.
  if (pc->pointMods) pc->pointMods->Display();
  if (pc->resistances) pc->resistances->Display();
  if (lightPoints != 0) TDPrintLine("Light: %d", lightPoints);
  TDNewLine();
  PromptCommand(this);
  return 1;
}

// Unlike the stats list, it fails without a message when there is no active character, but still
// brings the prompt back. The body is not needed here.
int CGame::InventoryList() {
  if (!activeChar) {
    PromptCommand(this);
    return 0;
  }
  // The encumbrance setting goes to the listing as well and also decides whether the total weight
  // follows it, in the same thousandths as in the stats list.
  DisplayInventory(activeChar->inventory, encumbrance, invOrder);
  if (encumbrance) {
    TDPrintLine("Weight: %g/%g", activeChar->carriedWeight * 0.001, activeChar->weightCapacity * 0.001);
    TDNewLine();
  }
  PromptCommand(this);
  return 1;
}
