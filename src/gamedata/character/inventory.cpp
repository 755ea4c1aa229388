/*
 * Manages a character's stacks in a list indexed by 1-based position, while the list's GetAt
 * counts from 0, so the loops here read p - 1. InitList stores the definitions and gives the
 * stacks their def pointers; it has to run first, because the type searches, the weight sum and
 * GetItemKind treat a stack without one as absent, weightless or of kind 0. GetOrCreate draws on
 * the same stored definitions to fill an empty position later. The free functions at the end
 * answer questions about quantity, weight and readied items without changing the inventory, and
 * CombineItemCharges settles partly used units when stacks merge.
 */
#include "gamedata/character/inventory.h"

#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"

namespace {

// The record at a 1-based position, without the list's out-of-range message.
void* SlotAt(const CVPList* list, int position) { return list && position >= 1 ? list->GetAt(position - 1) : nullptr; }

}  // namespace

CGInventory::~CGInventory() { FreeItemList(items); }

int CGInventory::InitList(CVPList* definitions, CVPList* vehicleDefs) {
  if (!items || !definitions) return 0;
  itemDefs = definitions;
  for (int p = 1; p <= items->GetSize(); ++p) {
    CGItem* item = static_cast<CGItem*>(items->GetAt(p - 1));
    if (!item) continue;
    CGItemDef* def = static_cast<CGItemDef*>(SlotAt(definitions, item->defID));
    if (!def) {
      TDPrintLine("ERROR (CGInventory::InitList, item %d): Could not apply item - no definition for %d", p,
                  item->defID);
      continue;
    }
    if (!item->SetDef(FitCode<uint16_t>(p), def)) {
      TDPrintLine("ERROR (CGInventory::InitList, item %d): Item init failed", p);
      continue;
    }
    // A max of 0 sets no limit. The test for a positive quantity must come before the cast, since
    // -1 as uint32_t is 4294967295 and would exceed any limit. The quantity itself is not cut
    // down.
    if (def->max != 0 && item->quantity > 0 && static_cast<uint32_t>(item->quantity) > def->max)
      item->declaredPastMaximum = true;
    // A vehicle stack of quantity 0 may lack its vehicle object, so it is passed over without an
    // error.
    if (def->head.type != kItemTypeVehicle || item->quantity <= 0) continue;
    CGVehicle* vehicle = item->GetVehicle();
    if (!vehicle) {
      TDPrintLine("ERROR (CGInventory::InitList, item %d): Vehicle missing object reference", p);
    } else if (!vehicleDefs) {
      TDPrintLine("ERROR (CGInventory::InitList): Could not apply vehicle - no definitions");
    } else if (CGVehicleDef* vehicleDef = static_cast<CGVehicleDef*>(SlotAt(vehicleDefs, vehicle->defID))) {
      vehicle->SetDef(vehicle->head.id, vehicleDef);
    } else {
      TDPrintLine("ERROR (CGInventory::InitList, item %d): Could not apply vehicle item - no definition for %d", p,
                  vehicle->defID);
    }
  }
  return 1;
}

CGItem* CGInventory::Get(int position) const { return items ? static_cast<CGItem*>(items->Get(position)) : nullptr; }

CGItem* CGInventory::GetChecked(int position, int check) const {
  if (check && (position == 0 || !items || position > items->GetSize())) return nullptr;
  return Get(position);
}

CGItem* CGInventory::GetOrCreate(int position, uint16_t defID) {
  // An existing stack is returned as it is, even when its definition is not defID and even when
  // its quantity is 0.
  if (CGItem* item = Get(position)) return item;
  CGItemDef* def = static_cast<CGItemDef*>(SlotAt(itemDefs, defID));
  if (!items || !def || position < 1 || position > items->GetSize()) return nullptr;
  CGItem* item = new CGItem;
  // Binds the item before it enters the list, so no unbound item is left there on failure. Until
  // Set succeeds the item belongs to this function and must be deleted here; afterwards the list
  // owns it.
  if (!item->SetDef(FitCode<uint16_t>(position), def) || !items->Set(position, item)) {
    delete item;
    return nullptr;
  }
  return item;
}

CGItem* CGInventory::FindType(uint16_t itemType) const {
  if (!items) return nullptr;
  for (int p = 1; p <= items->GetSize(); ++p) {
    CGItem* item = static_cast<CGItem*>(items->GetAt(p - 1));
    if (item && item->def && item->def->head.type == itemType) return item;
  }
  return nullptr;
}

CGItem* CGInventory::FindTypeHeld(uint16_t itemType) const {
  if (!items) return nullptr;
  for (int p = 1; p <= items->GetSize(); ++p) {
    CGItem* item = static_cast<CGItem*>(items->GetAt(p - 1));
    if (item && item->quantity != 0 && item->def && item->def->head.type == itemType) return item;
  }
  return nullptr;
}

void CGInventory::Find(int* several, CGItem** found, uint16_t itemType) const {
  if (!several) {
    TDPrintLine("ERROR (Inventory find): Missing parameter");
    return;
  }
  *several = 0;
  if (found) *found = nullptr;
  if (!items) return;
  int count = 0;
  for (int p = 1; p <= items->GetSize(); ++p) {
    CGItem* item = static_cast<CGItem*>(items->GetAt(p - 1));
    if (!item || item->quantity == 0 || !item->def || item->def->head.type != itemType) continue;
    // The second match settles the answer, so the search ends. *found still holds the first match
    // then, which is why a caller has to look at *several before using it.
    if (++count == 2) {
      *several = 1;
      return;
    }
    if (found) *found = item;
  }
}

int GetInventoryQuantity(const CGInventory* inventory, int position) {
  // Uses SlotAt instead of Get, so that asking about a position outside the list prints no
  // message.
  const CGItem* item = inventory ? static_cast<CGItem*>(SlotAt(inventory->items, position)) : nullptr;
  return item ? item->quantity : 0;
}

int GetInventoryTypeQuantity(const CGInventory* inventory, uint16_t itemType) {
  // Reads the first stack of the type and does not add up several: stacks of 2 and 3 give 2.
  const CGItem* item = inventory ? inventory->FindType(itemType) : nullptr;
  return item ? item->quantity : 0;
}

int GetInventoryWeight(const CGInventory* inventory) {
  if (!inventory || !inventory->items) return 0;
  int64_t total = 0;
  for (int p = 1; p <= inventory->items->GetSize(); ++p) {
    const CGItem* item = static_cast<CGItem*>(inventory->items->GetAt(p - 1));
    // Widens the weight before multiplying, so that the product as well as the sum is formed in 64
    // bits.
    if (item && item->def) total += static_cast<int64_t>(item->def->weight) * item->quantity;
  }
  return static_cast<int>(total);
}

int GetItemKind(const CGItem* item) {
  if (!item || !item->def) return 0;
  if (item->def->head.type != 0) return item->def->head.type;
  // Both flags are masked together, so a definition carrying both equals neither case and yields
  // 0.
  switch (item->def->itemFlags & (kItemFlagWeapon | kItemFlagArmor)) {
    case kItemFlagWeapon: return kItemTypeWeapon;
    case kItemFlagArmor: return kItemTypeArmor;
    default: return 0;
  }
}

int IsTwoHanded(CVPList* itemDefs, uint16_t defID) {
  const CGItemDef* def = defID ? static_cast<CGItemDef*>(SlotAt(itemDefs, defID)) : nullptr;
  return def && (def->itemFlags & kItemFlag2H) ? 1 : 0;
}

int IsItemEquipped(const CGItem* item, const CGPC* pc) {
  if (!item || !pc) return 0;
  const CGEquipment& readied = pc->equipment;
  uint16_t id = item->defID;
  return id == readied.weapon || id == readied.armour || id == readied.shield || id == readied.ammo ? 1 : 0;
}

int CombineItemCharges(int* quantity, CGItem* stack, int incomingCharges) {
  if (!quantity || !stack) {
    TDPrintLine("ERROR (CombineItemCharges): Missing parameter(s)");
    return 0;
  }
  // Works with used charges instead of remaining ones. With 10 charges a unit, a stack at 4 and an
  // incoming unit at 3 have used 6 + 7 = 13: one unit is dropped and 10 - 3 = 7 remain. At 8 and 7
  // they have used 2 + 3 = 5, so no unit is dropped and the top unit shows 5.
  int full = stack->def ? stack->def->charges : 0;
  if (incomingCharges == 0 || full == 0) return 1;
  int used = stack->charges > 0 ? full - stack->charges : 0;
  if (incomingCharges > 0) used += full - incomingCharges;
  if (used >= full) {
    // With no unit left to drop the call fails here, before the quantity or the stack has been
    // changed.
    if (*quantity - 1 < 0) return 0;
    --*quantity;
    used -= full;
  }
  stack->charges = FitAmount<int16_t>(full - used);
  return 1;
}
