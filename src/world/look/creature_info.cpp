// The full record of one creature, as the cheat tools show it.
#include "framework/text/text_console.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/resistance_groups.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/look/look.h"

namespace {

// A missing power or a power without a name becomes an empty string, so the %s in the callers is
// never handed a null pointer.
const char* PowerName(const CGCreaturePower* power) { return power && power->name ? power->name : ""; }

}  // namespace

int ShowCreatureInfo(const CGame* game, const CGCreature* creature) {
  // No creature, or one without a definition, prints nothing and still counts as done.
  if (!creature || !creature->def) return 1;
  const CGCreatureDef* def = creature->def;
  const char* defName = def->head.name ? def->head.name : "";
  // An NPC's own name comes first with the definition's name in brackets; without one the
  // definition's name stands alone.
  if (creature->npc && creature->npc->head.name)
    TDPrintLine("NAME: %s (%s)", creature->npc->head.name, defName);
  else
    TDPrintLine("NAME: %s", defName);
  TDPrint("Condition:");
  PrintCondition(creature, nullptr);
  if (creature->delay) TDPrintLine("Delay: %d", creature->delay);
  TDPrintLine("HP: %d/%d", creature->hp, def->hpMax);
  TDPrintLine("AC: %d  Attack: %d (%dd%d+%d)", def->ac, def->attackBonus, def->damageCount, def->damageSides,
              def->damageBonus);
  if (def->range || def->attackDelay) TDPrintLine("Range: %d  Delay: %d", def->range, def->attackDelay);
  TDPrintLine("Saves: %d %d %d", def->saves[0], def->saves[1], def->saves[2]);
  if (def->resistanceGroup) {
    TDPrintLine("Resistance: %d", def->resistanceGroup);
    // The group number is printed before the table is consulted, so it shows even when there is no
    // game to take the table from.
    PrintResistanceGroup(game ? game->resistances : nullptr, def->resistanceGroup);
  }
  if (def->attackEffect) TDPrintLine("Attack result power: %s", PowerName(GetEffectPower(game, def->attackEffect)));
  if (def->power) TDPrintLine("Special power: %s", PowerName(def->power));
  // This shares its label with the line above: a definition with both a direct power and an
  // effect's power prints two such lines.
  if (def->effectPower) TDPrintLine("Special power: %s", PowerName(GetEffectPower(game, def->effectPower)));
  TDNewLine();
  return 1;
}
