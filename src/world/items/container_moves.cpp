// Items between the active character's inventory and a container: new
// items put in, stacks put in and taken out with their charges and the
// object they hold.
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/container_support.h"
#include "world/items/item_charges.h"
#include "world/items/item_pickup.h"
#include "world/objects/item_list.h"
#include "world/party/party_input.h"
#include "world/party/stats/status_panel.h"

// On success the container owns the item and the returned pointer is only for further changes,
// such as charges or flags. On failure the item is deleted here and null is returned, so the
// caller has nothing to free.
CGItem* CGame::CreateContainerItem(CIContainer* container, int capacity, uint16_t defID, int quantity) {
  if (!container) {
    TDPrintLine("ERROR (CreateContainerItem): Missing container object");
    return nullptr;
  }
  CGItem* item = CreateItem(this, defID);
  if (!item) return nullptr;
  item->quantity = quantity;
  // Init must come before Add, so that a container not yet used has a list to add to.
  if (!container->Init() || !container->Add(item, capacity)) {
    TDPrintLine("ERROR (CreateContainerItem): Failed to create %d %s", quantity, ItemName(item));
    delete item;
    return nullptr;
  }
  return item;
}

// A cancelled or refused move returns 1 like a completed one; 0 means a null container or that the
// new stack could not be created.
int CGame::PutInContainer(CIContainer* container, int capacity, int security) {
  if (!container) return 0;
  TDSetAutoPause(0);
  TDPrintLine("0: None");
  ListInvItems(3, 0);
  TDPrint("Which? ");
  ResumeTextPause();
  int n = 0;
  if (!TDInputInt(&n) || n < 1) return 1;
  CGItem* held = GetListedInvItem(0, n);
  if (!held || !held->def) return 1;
  int amount = 1;
  if (held->quantity > 1) {
    TDPrintLine("You own %d; move how many (A=ALL)", held->quantity);
    TDPrint("? ");
    if (!InputAmount(&amount, held->quantity)) return 1;
  }
  if (amount < 1) return 1;
  if (amount > held->quantity) amount = held->quantity;
  // Only moving the whole stack is refused for equipped items: of 5 units 4 may go, since one
  // stays behind.
  if (amount == held->quantity && IsItemEquipped(held, activeChar)) {
    TDPrintLine("In use!  You may not move this item.");
    return 1;
  }
  // The overflow is the number of units that do not fit: of 10 with an overflow of 4, 6 are put
  // in.
  const int overflow = container->CalcOverflow(held->def, amount, capacity);
  if (overflow >= amount) {
    TDPrintLine("There is not enough room");
    return 1;
  }
  if (overflow > 0) {
    TDPrintLine("Could not put %d %s (too heavy)", overflow, ItemName(held));
    amount -= overflow;
  }
  CGItem* put = CreateContainerItem(container, capacity, held->defID, amount);
  if (!put) {
    TDPrintLine("ERROR (PutInContainer): Could not create inventory object");
    return 0;
  }
  // Must run before DecInvItem, while the inventory stack still has the units whose state passes
  // to the new one.
  TransferItemState(held, put);
  if (security) put->flags |= kItemSecCheck;
  DecInvItem(held, amount);
  UpdateStatusForItem(this, held);
  return 1;
}

// Takes the chosen stack whole, or as much of it as the inventory can still hold; the amount is
// not asked.
int CGame::TakeFromContainer(CIContainer* container, int capacity) {
  if (!container) return 0;
  int position = 0;
  CGItem* chosen = ChooseContainerItem(this, container, "Which? ", 1, &position);
  if (!chosen || !chosen->def) return 1;
  CGItem* held = GetInvItemObj(chosen->defID);
  if (!held) {
    TDPrintLine("ERROR (TakeFromContainer): Could not get inventory object");
    return 0;
  }
  if (chosen->quantity < 1) return 1;
  // With 10 units and an excess of 3, 7 are taken and 3 stay. When none fit, nothing changes.
  const int excess = OverMaxInvItem(held, chosen->quantity);
  if (excess >= chosen->quantity) return 1;
  // In a partial take the stack left behind keeps its own charges and the units taken get the
  // definition's; a whole stack brings its charges along.
  const int16_t charges = excess > 0 ? chosen->def->charges : chosen->charges;
  // The units are added before the container gives them up, so a refusal here leaves the container
  // as it was.
  if (!AddTakenUnits(this, chosen, held, chosen->quantity - excess, charges)) return 1;
  UpdateStatusForItem(this, held);
  if (excess > 0) {
    container->DecItem(chosen, chosen->quantity - excess, capacity != 0);
    return 1;
  }
  // Remove hands the item back to the caller, which must delete it; its units are already in the
  // inventory.
  CGItem* removed = container->Remove(position, capacity != 0);
  if (!removed) {
    TDPrintLine("ERROR (TakeFromContainer): Could not remove item %d", position + 1);
    return 0;
  }
  delete removed;
  return 1;
}
