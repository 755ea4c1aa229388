// Rearranging a container's contents: stacks of one definition combined or
// split, an item moved to another place in the list, an item destroyed.
#include <cstdint>

#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/container_support.h"
#include "world/items/item_charges.h"
#include "world/objects/item_list.h"

int CGame::CombineContainerItem(CIContainer* container) {
  if (!container) return 0;
  TDPrintLine("Source:");
  int sourcePosition = 0;
  CGItem* source = ChooseContainerItem(this, container, "Which? ", 1, &sourcePosition);
  if (!source || !source->def) return 1;
  if (source->def->head.type == kItemTypeVehicle) {
    TDPrintLine("You may not combine vehicles");
    return 1;
  }
  TDPrintLine("Destination:");
  int targetPosition = 0;
  CGItem* target = ChooseContainerItem(this, container, "Which? ", 1, &targetPosition);
  if (!target) return 1;
  if (target == source) {
    TDPrintLine("You must choose different items of the same type");
    return 1;
  }
  if (target->defID != source->defID) {
    TDPrintLine("You may not combine these items; they must be the same type");
    return 1;
  }
  // What the source holds (a bag's contents) is not lost with it: it passes
  // to a destination that holds nothing, and two holders are not combined.
  if (source->HasAttached() && target->HasAttached()) {
    TDPrintLine("You may not combine these items; both hold other items");
    return 1;
  }
  // Two stacks whose sum the count cannot hold stay apart, nothing lost.
  if (int64_t{target->quantity} + source->quantity > INT32_MAX) {
    TDPrintLine("You may not combine these items; together they are too many");
    return 1;
  }
  int merged = source->quantity;
  if (!CombineItemCharges(&merged, target, source->charges)) {
    TDPrintLine("ERROR (CombineContainerItem): Failed to combine item charges");
    return 0;
  }
  const int used = source->quantity - merged;
  target->quantity += merged;
  MoveAttachedObject(source, target);
  CGItem* removed = container->Remove(sourcePosition, 0);
  if (!removed) {
    TDPrintLine("ERROR (CombineContainerItem): Could not remove item %d", sourcePosition + 1);
    return 0;
  }
  delete removed;
  // A unit used up by pooling the charges weighs nothing any more; the
  // weight is kept only where it was (a container with a capacity).
  if (used > 0 && container->weight != 0) container->RecalcWeight();
  return 1;
}

int CGame::SplitContainerItem(CIContainer* container) {
  if (!container) return 0;
  CGItem* chosen = ChooseContainerItem(this, container, "Which? ", 1, nullptr);
  if (!chosen) return 1;
  if (chosen->quantity < 2) {
    TDPrintLine("You may only split an item with a quantity of 2 or more");
    return 1;
  }
  TDPrint("How many of %d? ", chosen->quantity);
  int count = 0;
  if (!TDInputInt(&count) || count < 1) return 0;
  if (count >= chosen->quantity) {
    TDPrintLine("You may only split up to %d", chosen->quantity - 1);
    return 1;
  }
  CGItem* part = CreateContainerItem(container, 0, chosen->defID, count);
  if (!part) {
    TDPrintLine("ERROR (SplitContainerItem): Could not create inventory object");
    return 0;
  }
  chosen->quantity -= count;
  return 1;
}

namespace {

// A position of the list from 1 to its size; 0 for an empty answer, -1 for
// one outside (with "None").
int AskListPosition(const char* prompt, int size) {
  TDPrint("%s", prompt);
  int n = 0;
  if (!TDInputInt(&n)) return 0;
  if (n < 1 || n > size) {
    TDPrintLine("None");
    return -1;
  }
  return n;
}

}  // namespace

int CGame::ReorderContainerItem(CIContainer* container) {
  if (!container || !container->items) return 1;
  TDSetAutoPause(0);
  TDPrintLine("0: None");
  container->Display();
  const int size = CountContainerItems(container);
  const int from = AskListPosition("Move which? ", size);
  if (from < 1) return 1;
  const int to = AskListPosition("To where? ", size);
  if (to < 1 || to == from) return 1;
  CVPNode* node = container->items->GetNodeAt(from - 1, 1);
  if (!node) {
    TDPrintLine("Get/remove source failed for item %d", from);
    return 1;
  }
  node->next = nullptr;
  container->items->InsertNode(node, to == 1 ? nullptr : container->items->GetNodeAt(to - 2, 0));
  return 1;
}

int CGame::DestroyContainerItem(CIContainer* container, int capacity) {
  if (!container) return 0;
  int position = 0;
  CGItem* chosen = ChooseContainerItem(this, container, "Which? ", 1, &position);
  if (!chosen) return 1;
  TDPrint("Are you sure? ");
  if (!AskYesNo()) return 1;
  CGItem* removed = container->Remove(position, capacity != 0);
  if (!removed) {
    TDPrintLine("ERROR (DestroyContainerItem): Could not remove item %d", position + 1);
    return 0;
  }
  delete removed;
  return 1;
}
