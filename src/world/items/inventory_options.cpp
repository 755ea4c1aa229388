// The options menu's inventory order: the player reorders the listings,
// restores the data set's default order or takes the definition order.
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory_order.h"
#include "gamedata/objects/word_lists.h"
#include "world/game/game.h"
#include "world/game/saves/save_dat.h"
#include "world/game/scenario/scenario_config.h"
#include "world/turns/turn_cycle.h"

namespace {

// The pointer must be cleared along with the list, because the defaults reader fills it only when
// it is null.
void ForgetOrder(CGame* game) {
  delete game->invOrder;
  game->invOrder = nullptr;
}

}  // namespace

int CGame::InventoryOptions() {
  // Automatic pausing is off while the menu prints and is turned on again only if it was on
  // before. A nonzero value also proves that mainText exists, which is why the restoring line does
  // not test it.
  const int pauseWasOn = mainText && mainText->GetAutoPause();
  if (mainText) mainText->SetAutoPause(0);
  TDPrintLine("*** Inventory Options ***");
  TDPrintLine("R: Reorder");
  TDPrintLine("D: Restore default order");
  TDPrintLine("S: Set to definition order");
  if (saveBits & kSaveBitInvOrder) TDPrintLine("(Custom order currently defined)");
  if (pauseWasOn) mainText->SetAutoPause(1);
  TDPrint("Which? ");
  switch (TDGetKey()) {
    case 'D':
      TDPrintLine("Restore default order");
      // Both conditions matter: a list without the save bit is the default order, so there is
      // nothing custom to delete.
      if (!invOrder || !(saveBits & kSaveBitInvOrder)) {
        TDPrintLine("No custom order defined");
        return 1;
      }
      TDPrint("Are you sure you wish to delete your custom inventory order? ");
      if (!AskYesNo()) return 1;
      ForgetOrder(this);
      // The reader takes the order only while the game has none.
      if (!LoadGameDefaultsLastFile(this, kInvOrderKeyword) || !invOrder) {
        TDPrintLine("ERROR (InventoryOptions): Could not load inventory order list");
        PromptCommand(this);
        return 0;
      }
      // The bit goes only once the default list is in place; from then on the order no longer
      // counts as custom.
      saveBits &= static_cast<uint8_t>(~kSaveBitInvOrder);  // narrow: a mask of the record's own bits
      return PromptCommand(this);
    case 'R': {
      TDPrintLine("Reorder");
      // The order is passed by address, so the reordering can put another list in its place.
      const InventoryReorder changed = ReorderInventory(activeChar ? activeChar->inventory : nullptr, &invOrder, itemDefs);
      if (changed == InventoryReorder::kFailed) {
        PromptCommand(this);
        return 0;
      }
      // A result that is neither a failure nor a change leaves the bit as it was, so looking at
      // the order without altering it does not make it custom.
      if (changed == InventoryReorder::kChanged) saveBits |= kSaveBitInvOrder;
      return PromptCommand(this);
    }
    case 'S':
      TDPrintLine("Definition order");
      TDPrintLine(
          "This will set the custom order to a copy of the definition order (the same order that was "
          "used in older versions).  Any existing custom order will be lost.");
      TDPrint("Are you sure you wish to proceed? ");
      if (!AskYesNo()) return 1;
      // The old list is deleted first because the next line overwrites the only pointer to it held
      // here.
      ForgetOrder(this);
      invOrder = CreateInvOrderList(itemDefs);
      if (!invOrder) {
        PromptCommand(this);
        return 0;
      }
      // A copy of the definition order counts as custom too, so D can later replace it with the
      // default.
      saveBits |= kSaveBitInvOrder;
      return PromptCommand(this);
    default:
      TDNewLine();
      return PromptCommand(this);
  }
}
