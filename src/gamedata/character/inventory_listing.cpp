// The printed inventory listings and the lookup by listed number, walking the
// held stacks in the player's order list when one is given.
#include <functional>
#include <string>

#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"

namespace {

// Calls visit for every held stack in order until it returns 0.
void WalkHeld(const CGInventory* inventory, const CWORDList* order, const std::function<int(const CGItem*)>& visit) {
  // Dereferences the inventory and its item list without a test, so callers must check both first,
  // as the three functions below do.
  const CVPList* items = inventory->items;
  auto visitAt = [&](int position) {
    const CGItem* item = position >= 1 ? static_cast<CGItem*>(items->GetAt(position - 1)) : nullptr;
    // A missing or empty stack counts as visited, so that the walk goes on; a false result comes
    // from visit returning 0 and ends the walk.
    return !item || item->quantity == 0 || visit(item);
  };
  // The order list replaces the walk by position instead of adding to it: a held stack whose ID is
  // not in the list is not visited. Entries of 0 are open places and are skipped.
  if (order && order->GetValues()) {
    for (int i = 0; i < order->GetCount(); ++i)
      if (order->GetValues()[i] != 0 && !visitAt(order->GetValues()[i])) return;
    return;
  }
  for (int position = 1; position <= items->GetSize(); ++position)
    if (!visitAt(position)) return;
}

int PassesFilter(const CGItem* item, uint8_t filter) {
  if (filter == 0) return 1;
  const CGItemDef* def = item->def;
  // The filters below need the definition, so an unbound stack shows up under filter 0 alone.
  if (!def) return 0;
  uint16_t type = def->head.type;
  uint8_t flags = def->itemFlags;
  switch (filter) {
    case 6: return (flags & kItemFlagWeapon) != 0;
    case 7: return (flags & kItemFlagArmor) != 0;
    case 8: return type == kItemTypeShield;
    case 18:
      // The core flag excludes an item here too, besides the weapon and armour flags.
      return !(flags & (kItemFlagCore | kItemFlagWeapon | kItemFlagArmor)) && type != kItemTypeShield &&
             type != kItemTypeSpell;
    case 19: return type == kItemTypeVehicle || type == kItemTypeScript;
    case 20: return (flags & kItemFlagWeapon) || type == kItemTypeShield || type == kItemTypeAmmo;
    default: return type == filter;
  }
}

// The own name of a VEHICLE stack's vehicle, or null.
const char* VehicleName(const CGItem* item) {
  if (!item->def || item->def->head.type != kItemTypeVehicle) return nullptr;
  const CGVehicle* vehicle = item->GetVehicle();
  return vehicle ? vehicle->name : nullptr;
}

}  // namespace

int DisplayInventory(const CGInventory* inventory, int withWeight, const CWORDList* order) {
  TDPrintLine("INVENTORY:");
  TDPrintLine("C=Charges");
  if (withWeight) TDPrintLine("W=Weight");
  if (!inventory || !inventory->items) {
    TDPrintLine("None!");
    TDNewLine();
    return 1;
  }
  WalkHeld(inventory, order, [&](const CGItem* item) {
    TDPrint("%s", ItemName(item));
    if (const char* vehicleName = VehicleName(item)) TDPrint(" (%s)", vehicleName);
    TDPrint(": %d", item->quantity);
    // The weight is stored in thousandths: 3 units of 2500 print as 7.5. Multiplying as double
    // also avoids integer overflow.
    if (withWeight && item->def) TDPrint(" (W:%g)", item->def->weight * static_cast<double>(item->quantity) * 0.001);
    if (item->charges != 0) TDPrint(" (C:%d/%d)", item->charges, item->def ? item->def->charges : 0);
    TDNewLine();
    return 1;
  });
  TDNewLine();
  return 1;
}

int ListInventory(const CGInventory* inventory, int format, uint8_t filter, const CWORDList* order) {
  if (!inventory || !inventory->items) return 0;
  int count = 0;
  WalkHeld(inventory, order, [&](const CGItem* item) {
    if (!PassesFilter(item, filter)) return 1;
    // Numbers are given out after the filter, so they run without gaps. GetNthInventoryItem counts
    // the same way, and a printed number leads back to its stack as long as filter, order and held
    // stacks are unchanged.
    int n = ++count;
    std::string name = ItemName(item);
    if (const char* vehicleName = VehicleName(item); vehicleName && format != 2) name = name + " (" + vehicleName + ")";
    switch (format) {
      case 1: TDPrintLine("%d: %s", n, name.c_str()); break;
      case 2: TDPrint("%s-%d ", name.c_str(), item->quantity); break;
      case 3: TDPrintLine("%d: %s (%d)", n, name.c_str(), item->quantity); break;
      case 4:
        TDPrint("%d: %s", n, name.c_str());
        if (item->quantity > 1) TDPrint(" (%d)", item->quantity);
        if (item->charges != 0) TDPrint(" (C:%d/%d)", item->charges, item->def ? item->def->charges : 0);
        TDNewLine();
        break;
      default: TDPrintLine("%d: %d %s", n, item->quantity, name.c_str()); break;
    }
    return 1;
  });
  // Format 2 puts the stacks on one line, so the line is ended here, also when nothing was listed.
  if (format == 2) TDNewLine();
  return count;
}

CGItem* GetNthInventoryItem(const CGInventory* inventory, uint8_t filter, int n, const CWORDList* order) {
  if (!inventory || !inventory->items || n <= 0) return nullptr;
  const CGItem* found = nullptr;
  WalkHeld(inventory, order, [&](const CGItem* item) {
    // n drops for stacks that pass the filter and for no others: with n = 2 the first one leaves 1
    // and the second reaches 0 and is kept. Returning 0 then stops the walk, so later stacks
    // cannot replace it.
    if (PassesFilter(item, filter) && --n == 0) found = item;
    return found ? 0 : 1;
  });
  return const_cast<CGItem*>(found);
}
