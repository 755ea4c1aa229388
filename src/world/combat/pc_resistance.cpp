#include "world/combat/pc_resistance.h"

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/item_charges.h"
#include "world/party/acting_member.h"
#include "world/party/party_list.h"

namespace {

// An item entry resists while the stack is held and holds the entry's
// charge cost.
CGItem* HeldProtection(const CGPC* pc, const CGResEntry& entry) {
  CGItem* held = pc->inventory ? pc->inventory->GetChecked(entry.itemID, 1) : nullptr;
  if (!held || held->quantity <= 0) return nullptr;
  if (entry.points != 0 && !HasItemCharges(held, entry.points)) return nullptr;
  return held;
}

// The charge cost taken from the item, resisted or not, and the units used
// up replaced in the character's own inventory. 0 when the charges could
// not be used.
int PayForItem(CGame* game, CGPC* pc, CGItem* held, int cost, uint16_t replacement) {
  if (cost == 0) return 1;
  const CActingMember acting(game, pc);
  const int before = held->quantity;
  if (!UseItemCharges(game, held, cost)) return 0;
  const int usedUnits = before - held->quantity;
  if (usedUnits > 0 && replacement != 0) game->GiveInvItem(replacement, usedUnits);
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
  *points = SubtractClamped<int16_t>(*points, cost);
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
  const int cost = entry->points;
  CGItem* item = kind == kResItem ? HeldProtection(pc, *entry) : nullptr;
  const int paid = kind == kResItem ? item != nullptr : PayWithPoints(entry);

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
  } else if (item && !PayForItem(game, pc, item, cost, replacement)) {
    return 0;
  }
  return resisted;
}
