/*
 * Creates, loads, repairs and edits the list of item definition IDs that sets the order of the
 * inventory listings. CreateInvOrderList and LoadInvOrder both size the list by the number of used
 * definitions, which gives CheckInvOrderList room to put in IDs that a loaded list lacks.
 * ReorderInventory prints the held stacks, turns the two numbers typed by the player into places
 * in the full list and moves the entry there, round after round until an empty line. The list is
 * changed in place, and the result tells the caller whether anything changed.
 */
#include "gamedata/character/inventory_order.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"

namespace {

// The longest list whose size still fits the 16-bit value that LoadInvOrder passes to the reader.
constexpr int kMaxOrderLength = 65535;

// Expects an id of at least 1; callers also keep it within the definitions list.
int IsDefined(const CVPList* itemDefs, int id) { return itemDefs->GetAt(id - 1) != nullptr; }

int DefinedCount(const CVPList* itemDefs) {
  int count = itemDefs->CountUsed();
  return count > kMaxOrderLength ? kMaxOrderLength : count;
}

// The order-list positions of the held stacks, in the list's order, after
// printing them numbered from 1.
std::vector<int> ListHeld(const CGInventory* inventory, const CWORDList* order, const CVPList* itemDefs) {
  std::vector<int> positions;
  const uint16_t* ids = order->GetValues();
  for (int i = 0; i < order->GetCount(); ++i) {
    if (!ids[i]) continue;
    // The check argument keeps an ID beyond the inventory's size from printing a message.
    const CGItem* item = inventory->GetChecked(ids[i], 1);
    if (!item || item->quantity == 0) continue;
    positions.push_back(i);
    const auto* def = static_cast<const CGItemDef*>(itemDefs->GetAt(ids[i] - 1));
    const char* name = def ? def->head.name : nullptr;
    TDPrintLine("%d: %s", static_cast<int>(positions.size()), name ? name : "");
  }
  return positions;
}

// "Move which? " and the like: the order-list position of the n-th listed
// stack; -1 for a number that names none; 0 as the result for an empty line.
int AskListed(const char* prompt, const std::vector<int>& positions, int* position) {
  TDPrint("%s", prompt);
  uint16_t n = 0;
  if (!TDInputWord(&n)) return 0;
  *position = n >= 1 && n <= positions.size() ? positions[n - 1] : -1;
  return 1;
}

}  // namespace

CWORDList* CreateInvOrderList(const CVPList* itemDefs) {
  if (!itemDefs) {
    TDPrintLine("ERROR (CreateInvOrderList): Missing param(s)");
    return nullptr;
  }
  // The smart pointer frees the list when Init fails; release hands it to the caller on success.
  std::unique_ptr<CWORDList> order(new (std::nothrow) CWORDList);
  if (!order) {
    TDPrintLine("ERROR (CreateInvOrderList): Failed to create object");
    return nullptr;
  }
  int length = DefinedCount(itemDefs);
  if (!order->Init(length)) {
    TDPrintLine("ERROR (CreateInvOrderList): Could not allocate list size %d", length);
    return nullptr;
  }
  int next = 0;
  // The bound on next matters when the count was cut to kMaxOrderLength, as more defined IDs could
  // follow than the array holds. Definitions in slots 1, 2 and 4 give the list 1, 2, 4.
  for (int id = 1; id <= itemDefs->GetSize() && next < length; ++id)
    if (IsDefined(itemDefs, id)) order->GetValues()[next++] = FitCode<uint16_t>(id);
  return order.release();
}

CWORDList* LoadInvOrder(CTextCursor* file, const CVPList* itemDefs) {
  // Without a definition the reader would take the first ID for the size.
  int size = itemDefs ? DefinedCount(itemDefs) : 0;
  CWORDList* order = size > 0 ? LoadCreateWListSWOpenFile(file, FitAmount<uint16_t>(size)) : nullptr;
  if (!order) TDPrintLine("ERROR (LoadInvOrder): Failed to load or create list");
  return order;
}

int CheckInvOrderList(CWORDList* order, const CVPList* itemDefs) {
  if (!order) return 1;
  if (!itemDefs) {
    TDPrintLine("ERROR (CheckInvOrderList): Missing parameter(s)");
    return 0;
  }
  uint16_t* ids = order->GetValues();
  if (!ids) {
    TDPrintLine("ERROR (CheckInvOrderList): Missing order list");
    return 0;
  }
  if (order->GetCount() == 0) {
    TDPrintLine("ERROR (CheckInvOrderList): Invalid order list size 0");
    return 0;
  }
  int slots = itemDefs->GetSize();
  if (slots <= 0) {
    TDPrintLine("ERROR (CheckInvOrderList): Invalid definitions list size %d", slots);
    return 0;
  }
  // One element more than there are slots, so that an ID can serve directly as the index.
  std::vector<char> placed(static_cast<size_t>(slots) + 1, 0);
  for (int i = 0; i < order->GetCount(); ++i) {
    int id = ids[i];
    if (!id) continue;
    // The range test has to come first, because the next two tests use the ID as an index. Of
    // repeated IDs the first keeps its place.
    if (id > slots) {
      TDPrintLine("ERROR (CheckInvOrderList): Item ID %d invalid (out of range 0-%d); removing from order", id, slots);
      ids[i] = 0;
    } else if (placed[id]) {
      TDPrintLine("WARNING (CheckInvOrderList): Item ID %d order already defined; removing duplicate entry from order",
                  id);
      ids[i] = 0;
    } else if (!IsDefined(itemDefs, id)) {
      TDPrintLine("ERROR (CheckInvOrderList): Item ID %d undefined; removing from order", id);
      ids[i] = 0;
    } else {
      placed[id] = 1;
    }
  }
  // Fills the gaps in ascending order of ID. With four definitions the list 3, 9, 3, 1 becomes 3,
  // 0, 0, 1 in the first pass and 3, 2, 4, 1 here. The search for an open place can go on from the
  // last one, since places before it are taken.
  int open = 0;
  for (int id = 1; id <= slots; ++id) {
    if (placed[id] || !IsDefined(itemDefs, id)) continue;
    while (open < order->GetCount() && ids[open] != 0) ++open;
    if (open >= order->GetCount()) {
      TDPrintLine("ERROR (CheckInvOrderList): No open positions in the order list to automatically define item ID %d",
                  id);
      // Repairs made so far stay in the list.
      return 0;
    }
    ids[open] = FitCode<uint16_t>(id);
  }
  return 1;
}

InventoryReorder ReorderInventory(const CGInventory* inventory, CWORDList** slot, const CVPList* itemDefs) {
  if (!slot || !itemDefs) {
    TDPrintLine("ERROR (ReorderInventory): Missing parameter(s)");
    return InventoryReorder::kFailed;
  }
  if (!inventory || !inventory->items) {
    TDPrintLine("Not allowed; no inventory");
    return InventoryReorder::kUnchanged;
  }
  int changed = 0;
  if (!*slot) {
    TDPrint("No user list defined; create? ");
    if (!AskYesNo()) return InventoryReorder::kUnchanged;
    if (!(*slot = CreateInvOrderList(itemDefs))) return InventoryReorder::kFailed;
    // Creating the list counts as a change, so the result is kChanged even if the player then
    // moves nothing.
    changed = 1;
  }
  CWORDList* order = *slot;
  if (!order->GetValues()) {
    TDPrintLine("ERROR (ReorderInventory): Missing order list");
    return InventoryReorder::kFailed;
  }
  if (order->GetCount() == 0) {
    TDPrintLine("ERROR (ReorderInventory): Invalid order list size 0");
    return InventoryReorder::kFailed;
  }
  for (;;) {
    // Listed anew in each round, because a move shifts entries and makes the earlier indices
    // stale.
    std::vector<int> positions = ListHeld(inventory, order, itemDefs);
    TDPrintLine("(<RETURN> to exit");
    int from = -1;
    int to = -1;
    if (!AskListed("Move which? ", positions, &from)) break;
    // A number that names no stack starts the round again, whereas an empty line at either prompt
    // leaves the dialogue without a further move.
    if (from < 0) continue;
    if (!AskListed("To where? ", positions, &to)) break;
    if (to < 0) continue;
    // Moves within the full list, including entries for stacks not held. If the two listed stacks
    // stand at indices 0 and 3, the answers 2 and 1 pass 3 as from and 0 as to.
    if (!MoveEntry16(order->GetValues(), order->GetCount(), from, to)) {
      TDPrintLine("ERROR (ReorderInventory): Reordering failed");
      return InventoryReorder::kFailed;
    }
    changed = 1;
  }
  return changed ? InventoryReorder::kChanged : InventoryReorder::kUnchanged;
}
