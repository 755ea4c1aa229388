// The active character's inventory: stacks fetched by definition, units
// added under the stack maximum and the carrying capacity, units taken out
// with the carried weight kept while encumbrance is on.
#include <cstdint>
#include <limits>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/ground_items.h"
#include "world/items/item_amounts.h"
#include "world/objects/vehicle_list.h"

namespace {

// The carried weight moved by delta thousandths; a result below 0 is left
// for VerifyWeight to repair, one past the 32-bit range is held at its edge.
void AdjustCarriedWeight(CGPC* pc, int64_t delta) {
  const int64_t weight = ClampToInt32(int64_t{static_cast<int32_t>(pc->carriedWeight)} + delta);
  pc->carriedWeight = static_cast<uint32_t>(static_cast<int32_t>(weight));
}

// A stack's own maximum, or with none the most its 32-bit count holds: units
// past it are refused (or put on the ground) rather than lost to the clamp.
int64_t StackLimit(const CGItemDef* def) {
  return def->max != 0 && def->max < uint32_t{INT32_MAX} ? int64_t{def->max} : int64_t{INT32_MAX};
}

}  // namespace

CGItem* CGame::GetInvItemObj(uint16_t defID) {
  CGItem* item = activeChar && activeChar->inventory ? activeChar->inventory->GetOrCreate(defID, defID) : nullptr;
  if (!item) TDPrintLine("ERROR (GetInvItemObj): Could not get item: %d", defID);
  return item;
}

int CGame::OverMaxInvItem(CGItem* item, int quantity) {
  if (!item || !item->def) {
    TDPrintLine("ERROR (OverMaxInvItem): Missing item object parameter");
    return 0;
  }
  if (quantity < 1) {
    TDPrintLine("ERROR (OverMaxInvItem): Quantity parameter out of range (%d)", quantity);
    return 0;
  }
  const char* name = ItemName(item);
  int64_t excess = 0;
  const int64_t limit = StackLimit(item->def);
  const int64_t beyond = int64_t{item->quantity} + quantity - limit;
  if (beyond > 0) {
    excess = beyond;
    TDPrintLine("Could not get %d %s (already have %d of %d)", ClampToInt32(beyond), name, item->quantity,
                ClampToInt32(limit));
  }
  if (encumbrance && activeChar && item->def->weight != 0) {
    // Over capacity already (a weight set by a script or a file), nothing fits.
    int64_t fitting = (int64_t{activeChar->weightCapacity} - static_cast<int32_t>(activeChar->carriedWeight)) /
                      item->def->weight;
    if (fitting < 0) fitting = 0;
    if (fitting < quantity) {
      TDPrintLine("Could not get %d %s (too heavy)", static_cast<int>(quantity - fitting), name);
      if (quantity - fitting > excess) excess = quantity - fitting;
    }
  }
  return static_cast<int>(excess > quantity ? quantity : excess);
}

CGItem* CGame::ApplyIncInvItem(CGItem* item, int quantity, int16_t charges, CGVehicle* vehicle) {
  if (!item || !item->def) {
    TDPrintLine("ERROR (ApplyIncInvItem): Item object param may not be empty");
    return nullptr;
  }
  const CGItemDef* def = item->def;
  const int64_t total = int64_t{item->quantity} + quantity;
  const int64_t limit = StackLimit(def);
  if (total > limit) {
    TDPrintLine("Could not get %d %s (already have %d of %d)", ClampToInt32(total - limit), ItemName(item),
                item->quantity, ClampToInt32(limit));
    return nullptr;
  }
  if (encumbrance && activeChar &&
      MultiplyAmount(def->weight, quantity) + static_cast<int32_t>(activeChar->carriedWeight) >
          int64_t{activeChar->weightCapacity}) {
    TDPrintLine("Too heavy!");
    return nullptr;
  }
  // A stack holds one vehicle: a second one would be lost with its cargo, so
  // the pick-up is refused and the vehicle stays where it is.
  CGVehicle* made = nullptr;
  if (def->head.type == kItemTypeVehicle) {
    if (vehicle && item->GetVehicle() && item->GetVehicle() != vehicle) {
      TDPrintLine("Could not get %s (already have one)", ItemName(item));
      return nullptr;
    }
    if (!vehicle && !item->GetVehicle()) {
      made = CreateVehicle(this, def->refID);
      if (!made) {
        TDPrintLine("ERROR (Inventory): Could not create vehicle: %d", def->refID);
        return nullptr;
      }
    }
  }
  int added = quantity;
  if (!CombineItemCharges(&added, item, charges)) {
    delete made;
    return nullptr;
  }
  if (made) item->Attach(made);
  else if (vehicle && def->head.type == kItemTypeVehicle && item->GetVehicle() != vehicle) item->Attach(vehicle);
  if (item->quantity < 1 && activeChar) CheckAddItemPCRes(&activeChar->resistances, item, resistances);
  item->quantity = static_cast<int32_t>(ClampToInt32(int64_t{item->quantity} + added));
  if (encumbrance && activeChar) AdjustCarriedWeight(activeChar, MultiplyAmount(def->weight, added));
  return item;
}

void CGame::VerifyWeight() {
  if (!activeChar) return;
  const int32_t weight = static_cast<int32_t>(activeChar->carriedWeight);
  if (weight >= 0) return;
  TDPrintLine("ERROR (VerifyWeight): Inventory weight has attempted to drop to %d; recalculating", weight);
  const int total = GetInventoryWeight(activeChar->inventory);
  if (total < 0 || static_cast<uint32_t>(total) > activeChar->weightCapacity) {
    TDPrintLine("ERROR (VerifyWeight): Inventory weight %d greater than maximum of %d; using 0", total,
                ClampToInt32(activeChar->weightCapacity));
    activeChar->carriedWeight = 0;
    return;
  }
  activeChar->carriedWeight = static_cast<uint32_t>(total);
}

namespace {

// The units leave the stack; with keepRes the resistance entries stay (an
// eaten unit).
void TakeUnits(CGame* game, CGItem* item, int units, int keepRes) {
  item->quantity = static_cast<int32_t>(ClampToInt32(int64_t{item->quantity} - units));
  if (game->encumbrance && game->activeChar && item->def) {
    AdjustCarriedWeight(game->activeChar, -MultiplyAmount(item->def->weight, units));
    game->VerifyWeight();
  }
  if (!keepRes && item->quantity <= 0 && game->activeChar)
    CheckRemoveItemPCRes(game->activeChar->resistances, item);
}

}  // namespace

int CGame::DecInvItem(CGItem* item, int quantity) {
  if (!item || quantity < 0 || item->quantity < quantity) return 0;
  TakeUnits(this, item, quantity, 0);
  return 1;
}

void CGame::DecInvItemNC(CGItem* item, int quantity) {
  if (item) TakeUnits(this, item, quantity, 0);
}

void CGame::UseUpInvItem(CGItem* item) {
  if (item) TakeUnits(this, item, 1, 0);
}

void CGame::UseUpInvItemCount(CGItem* item, int quantity) {
  if (item) TakeUnits(this, item, quantity, 0);
}

void CGame::UseUpFoodItem(CGItem* item) {
  if (item) TakeUnits(this, item, 1, 1);
}

int CGame::GiveInvItem(uint16_t defID, int quantity) {
  CGItem* item = GetInvItemObj(defID);
  if (!item) return 0;
  const int excess = OverMaxInvItem(item, quantity);
  if (excess > 0) {
    if (!CreateGroundItemAtParty(this, defID, excess)) {
      TDPrintLine("ERROR (GiveInvItem): Could not create ground item %s", ItemName(item));
      return 0;
    }
    quantity -= excess;
  }
  if (quantity > 0) ApplyIncInvItem(item, quantity, 0, nullptr);
  return 1;
}

int CGame::ListInvItems(int format, uint8_t filter) {
  return activeChar ? ListInventory(activeChar->inventory, format, filter, invOrder) : 0;
}

CGItem* CGame::GetListedInvItem(uint8_t filter, int n) {
  return activeChar ? GetNthInventoryItem(activeChar->inventory, filter, n, invOrder) : nullptr;
}
