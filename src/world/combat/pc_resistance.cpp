#include "world/combat/pc_resistance.h"

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/items/item_charges.h"
#include "world/party/party_list.h"

namespace {

// What an item entry costs: the held stack's charge (or unit). 0 when the
// item is not held or has nothing left to give; the units it used up.
int PayWithItem(CGame* game, CGPC* pc, const CGResEntry& entry, const CGItem** item, int* usedUnits) {
  CGItem* held = pc->inventory ? pc->inventory->GetChecked(entry.itemID, 1) : nullptr;
  if (!held || held->quantity <= 0) return 0;
  *item = held;
  if (entry.points == 0) return 1;
  const int before = held->quantity;
  if (!UseItemCharges(game, held, 1)) return 0;
  *usedUnits = before - held->quantity;
  return 1;
}

// What a points entry costs: one of its own points, or its points per use
// from its pool. Too few left: they are cleared and the entry does not resist.
int PayWithPoints(CGResEntry* entry) {
  int16_t* points = entry->pool ? &entry->pool->points : &entry->points;
  const int cost = entry->pool ? entry->points : 1;
  if (*points < cost) {
    *points = 0;
    return 0;
  }
  *points = static_cast<int16_t>(*points - cost);
  return 1;
}

}  // namespace

int CheckPCResistance(CGame* game, uint16_t resistanceID, const char* effectText, CGPC* pc) {
  if (!game) return 0;
  if (!pc) pc = game->activeChar;
  if (!pc || !pc->resistances) return 0;
  CGPCResList* list = pc->resistances;
  CGResEntry* entry = list->Find(resistanceID);
  if (!entry || (entry->kind != kResItem && entry->kind != kResPointDef)) return 0;

  // Using up an item's last unit removes its entries, so the entry's values
  // are taken before it is paid.
  const uint8_t kind = entry->kind;
  const uint8_t chance = entry->chance;
  const uint16_t replacement = entry->trid;
  const CGItem* item = nullptr;
  int usedUnits = 0;
  int paid = kind == kResItem ? PayWithItem(game, pc, *entry, &item, &usedUnits) : PayWithPoints(entry);

  int resisted = 0;
  if (paid) {
    resisted = 1;
    if (chance < 100) {
      const int roll = RandomInt(1, 100);
      if (game->verbosity >= 3) TDPrintLine("Resist roll (%%): %d", roll);
      resisted = roll <= chance;
    }
  }
  if (resisted && effectText) {
    const char* by = kind == kResItem && item && item->def && item->def->head.name ? item->def->head.name
                                                                                   : "charge-based resistance";
    TDPrint("%s resisted by %s", effectText, by);
    if (game->party) TDPrintLine(" (%s)", MemberName(pc));
    else TDNewLine();
  }

  if (kind == kResPointDef) {
    CGResEntry* pool = entry->pool;
    if (pool) RemovePPoolIfEmpty(list, pool);
    else if (entry->points <= 0) list->Remove(entry);
  } else if (usedUnits > 0 && replacement != 0) {
    CreateGroundItemAtParty(game, replacement, usedUnits);
  }
  return resisted;
}
