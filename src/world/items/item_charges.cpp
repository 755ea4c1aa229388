/*
 * Spends the charges and units of items and moves a top unit's state from one item to another. The
 * definition's charges choose the path: nonzero counts down the item's charges and drops a unit
 * when they run out, zero takes units directly. Units of carried items go through CGame, which
 * also keeps the carried weight and resistances.
 */
#include "world/items/item_charges.h"

#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"

int MoveAttachedObject(CGItem* source, CGItem* target) {
  if (!source || !target || !source->HasAttached()) return 0;
  uint16_t kind = 0;
  // The pointer comes back untyped, so the kind must pick the cast and with it the right Attach.
  void* attached = source->ReleaseAttached(&kind);
  if (kind == kItemTypeVehicle) target->Attach(static_cast<CGVehicle*>(attached));
  else if (kind == kItemTypeIContainer) target->Attach(static_cast<CIContainer*>(attached));
  else if (kind == kItemTypeContainer) target->Attach(static_cast<CGTreasureExTable*>(attached));
  return 1;
}

CGItem* TransferItemState(CGItem* source, CGItem* target) {
  if (!source || !target) return source;
  target->charges = source->charges;
  MoveAttachedObject(source, target);
  source->charges = source->def ? source->def->charges : 0;
  return source;
}

namespace {

void UseUpUnit(CGame* game, CGItem* item, int carried) {
  if (carried) game->UseUpInvItem(item);
  else if (item->quantity > 0) --item->quantity;
}

// A used-up top unit goes and the next one starts full.
void UseUpTopUnit(CGame* game, CGItem* item, int carried = 1) {
  UseUpUnit(game, item, carried);
  item->charges = item->def->charges;
}

}  // namespace

// With 5 charges in the definition and 1 left on the item, a use brings it to 0, takes one unit
// and sets the charges back to 5.
void UseItemCharge(CGame* game, CGItem* item, int carried) {
  if (!game || !item || !item->def || item->def->useCharges == 0) return;
  if (item->def->charges == 0) {
    if (item->quantity >= 1) UseUpUnit(game, item, carried);
    return;
  }
  if (item->charges > 0) --item->charges;
  if (item->charges <= 0) UseUpTopUnit(game, item, carried);
}

// A count below 0 (a negative cost from a script or a data file) uses
// nothing and is refused, so it can never add charges or units.
int UseItemCharges(CGame* game, CGItem* item, int n) {
  if (!game || !item || !item->def || item->def->useCharges == 0 || n < 0) return 0;
  if (item->def->charges != 0) {
    // A cost never runs over into the next unit: with 2 charges left a cost of 3 is refused,
    // however many full units lie below.
    if (item->charges < n) return 0;
    StoreClamped(item->charges, SubtractWide(item->charges, n));
    if (item->charges <= 0) UseUpTopUnit(game, item);
    return 1;
  }
  if (item->quantity < n) return 0;
  game->UseUpInvItemCount(item, n);
  return 1;
}

// Compares the same counts that UseItemCharges draws on, but changes nothing.
int HasItemCharges(const CGItem* item, int n) {
  if (!item || !item->def || n < 0) return 0;
  return item->def->charges != 0 ? item->charges >= n : item->quantity >= n;
}
