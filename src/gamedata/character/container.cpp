/*
 * Keeps a container's item stacks in a linked list along with a recorded weight. Init must make
 * the list before Add can take items. Removals change the list or a quantity first and the weight
 * after, so a recount can replace a weight that went wrong. Positions count from 0 over the whole
 * list; GetNth and FindID find the ones that Remove and DecDelItemNC take. InitLLInv ties items to
 * their definitions, on which weights, types and names depend.
 */
#include "gamedata/character/container.h"

#include <cstdint>

#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/objects.h"

namespace {

int64_t UnitWeight(const CGItem* item) { return item && item->def ? item->def->weight : 0; }

int64_t StackWeight(const CGItem* item) { return MultiplyWide(UnitWeight(item), item ? item->quantity : 0); }

// Lowers the recorded weight; a total that would drop below 0 was wrong, so
// it is reported and counted anew.
void DropWeight(CIContainer* container, int64_t amount, const char* message) {
  // Call it after the list or quantity has changed, since the recount reads the list as it stands.
  // With 10 recorded and 15 to take off, -5 is printed and the weight is summed anew.
  int64_t weight = SubtractWide(container->weight, amount);
  if (weight < 0) {
    TDPrintLine(message, ClampToInt32(weight));
    container->RecalcWeight();
    return;
  }
  container->weight = static_cast<int32_t>(weight);
}

// Type 0 matches any item, even one without a definition.
int IsOfType(const CGItem* item, uint16_t itemType) {
  return itemType == 0 || (item->def && item->def->head.type == itemType);
}

// The definition at the position without the list's own out-of-range message.
void* DefinitionAt(CVPList* list, int id) { return id >= 1 ? list->GetAt(id - 1) : nullptr; }

}  // namespace

CIContainer::~CIContainer() {
  if (!items) return;
  // The nodes outlive their items here, so node->next stays readable after the delete.
  for (CVPNode* node = items->GetHead(); node; node = node->next) delete static_cast<CGItem*>(node->item);
  delete items;
  items = nullptr;
}

int CIContainer::Init() {
  if (items) return 1;
  items = new CVPLinkedList;
  return 1;
}

// Capacity 0 means no limit, and the recorded weight then stays as it was. With weight 80, a stack
// of 3 at 10 each makes 110: refused at capacity 100, taken at 110. On 0 the item stays with the
// caller.
int CIContainer::Add(CGItem* item, int capacity) {
  if (!items || !item) return 0;
  int64_t newWeight = weight;
  if (capacity != 0) {
    newWeight += StackWeight(item);
    if (capacity < newWeight) return 0;
  }
  // Adding at the head moves positions found earlier up by one.
  if (!items->AddHead(item)) return 0;
  if (capacity != 0) weight = static_cast<int32_t>(newWeight);
  return 1;
}

int CIContainer::CalcOverflow(const CGItemDef* def, int quantity, int capacity) const {
  if (!def || capacity == 0 || def->weight == 0) return 0;
  // Capacity 100 with 70 used and a unit weight of 8 has room for 3, so a quantity of 5 overflows
  // by 2.
  int64_t room = (static_cast<int64_t>(capacity) - weight) / def->weight;
  return room < quantity ? static_cast<int>(quantity - room) : 0;
}

// Unlinks the whole stack and hands it to the caller undeleted; null when nothing stands at the
// position.
CGItem* CIContainer::Remove(int position, int adjustWeight) {
  if (!items || position < 0 || !items->GetAt(position)) return nullptr;
  CGItem* item = static_cast<CGItem*>(items->RemoveAt(position));
  if (item && adjustWeight)
    DropWeight(this, StackWeight(item),
               "ERROR (CIContainer::Remove): Container weight has attempted to drop to %d; recalculating");
  return item;
}

// A stack brought down to 0 stays in the list.
int CIContainer::DecItem(CGItem* item, int n, int adjustWeight) {
  if (!item || item->quantity < n) return 0;
  item->quantity -= n;
  if (adjustWeight)
    DropWeight(this, MultiplyWide(UnitWeight(item), n),
               "ERROR (CIContainer::DecItem): Container weight has attempted to drop to %d; recalculating");
  return 1;
}

// Takes one unit off. The last one unlinks the item without deleting it or lowering its quantity,
// so position matters only then.
int CIContainer::DecDelItemNC(CGItem* item, int position, int adjustWeight) {
  if (!item) return 0;
  if (item->quantity >= 2) {
    --item->quantity;
  } else if (item->quantity == 1) {
    // Only the item itself is unlinked, never whatever else stands at the position.
    if (!items || position < 0 || items->GetAt(position) != item || !items->RemoveAt(position)) {
      TDPrintLine("ERROR (CIContainer::DecDelItemNC): Content remove of item object failed");
      return 0;
    }
  } else {
    TDPrintLine("ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity %d", item->quantity);
    return 0;
  }
  if (adjustWeight)
    DropWeight(this, UnitWeight(item),
               "ERROR (CIContainer::DecDelItemNC): Container weight has attempted to drop to %d; recalculating");
  return 1;
}

void CIContainer::RecalcWeight() {
  int64_t total = 0;
  if (items)
    for (CVPNode* node = items->GetHead(); node; node = node->next)
      total += StackWeight(static_cast<CGItem*>(node->item));
  weight = static_cast<int32_t>(total);
}

int CIContainer::Display() { return DisplayType(0, 0); }

// Numbers run over the matching items alone: with offset 4 the third match shows as 7, and GetNth
// with the same type and n = 3 finds it again.
int CIContainer::DisplayType(uint16_t itemType, int offset) {
  int count = 0;
  if (!items) return 0;
  for (CVPNode* node = items->GetHead(); node; node = node->next) {
    const CGItem* item = static_cast<CGItem*>(node->item);
    if (!item || !IsOfType(item, itemType)) continue;
    ++count;
    const char* name = item->def && item->def->head.name ? item->def->head.name : "";
    TDPrint("%d: %d %s", offset + count, item->quantity, name);
    const CGVehicle* vehicle = item->GetVehicle();
    if (item->def && item->def->head.type == kItemTypeVehicle && vehicle && vehicle->name)
      TDPrint(" (%s)", vehicle->name);
    TDNewLine();
  }
  return count;
}

// The position counts items of all types, unlike n. It is 0 both for the first item and for no
// match, so test the returned pointer.
CGItem* CIContainer::GetNth(int* position, uint16_t itemType, int n) {
  if (position) *position = 0;
  if (!items || n < 1) return nullptr;
  int index = 0;
  for (CVPNode* node = items->GetHead(); node; node = node->next, ++index) {
    CGItem* item = static_cast<CGItem*>(node->item);
    if (!item || !IsOfType(item, itemType)) continue;
    if (--n == 0) {
      if (position) *position = index;
      return item;
    }
  }
  return nullptr;
}

CGItem* CIContainer::FindID(int* position, uint16_t defID) {
  if (position) *position = 0;
  if (!items) return nullptr;
  int index = 0;
  for (CVPNode* node = items->GetHead(); node; node = node->next, ++index) {
    CGItem* item = static_cast<CGItem*>(node->item);
    if (item && item->defID == defID) {
      if (position) *position = index;
      return item;
    }
  }
  return nullptr;
}

int CIContainer::CountID(uint16_t defID) const {
  int64_t total = 0;
  if (!items) return 0;
  for (CVPNode* node = items->GetHead(); node; node = node->next) {
    const CGItem* item = static_cast<CGItem*>(node->item);
    if (item && item->defID == defID) total += item->quantity;
  }
  return ClampToInt32(total);
}

int CountVehicleCargo(const CGVehicle* vehicle, uint16_t defID) {
  return vehicle && vehicle->cargo ? vehicle->cargo->CountID(defID) : 0;
}

// Only a missing item list or item definition list returns 0. An item or vehicle that cannot be
// tied is reported and passed over.
int InitLLInv(CVPLinkedList* items, CVPList* itemDefs, CVPList* vehicleDefs) {
  if (!items) {
    TDPrintLine("ERROR (InitLLInv): Missing parameter (item list)");
    return 0;
  }
  if (!itemDefs) {
    TDPrintLine("ERROR (InitLLInv): Missing parameter (item definition list)");
    return 0;
  }
  int counter = 0;
  for (CVPNode* node = items->GetHead(); node; node = node->next, ++counter) {
    CGItem* item = static_cast<CGItem*>(node->item);
    if (!item) continue;
    // IDs count from 1, so ID 1 takes the definition at index 0 and ID 0 finds none.
    CGItemDef* def = static_cast<CGItemDef*>(DefinitionAt(itemDefs, item->defID));
    if (!def) {
      TDPrintLine("ERROR (InitLLInv, item %d): Could not apply item - no definition for %d", counter, item->defID);
      continue;
    }
    if (!item->SetDef(item->id, def)) {
      TDPrintLine("ERROR (InitLLInv, item %d): Item init failed", counter);
      continue;
    }
    if (def->head.type != kItemTypeVehicle) continue;
    CGVehicle* vehicle = item->GetVehicle();
    if (!vehicle) {
      TDPrintLine("ERROR (InitLLInv, item %d): Vehicle missing object reference", counter);
    } else if (!vehicleDefs) {
      TDPrintLine("ERROR (InitLLInv): Could not apply vehicle - no definitions");
    } else if (CGVehicleDef* vehicleDef = static_cast<CGVehicleDef*>(DefinitionAt(vehicleDefs, vehicle->defID))) {
      vehicle->SetDef(vehicle->head.id, vehicleDef);
    } else {
      TDPrintLine("ERROR (InitLLInv, item %d): Could not apply vehicle item - no definition for %d", counter,
                  vehicle->defID);
    }
  }
  return 1;
}
