/*
 * Decides which items flagged with kItemSecCheck disappear from a map, and deletes them.
 * ItemListCheckSecurity walks the map's list, and CheckItemSecurityByType sends containers on to
 * CheckContainerSecurity and other items straight to CheckItemSecurity. That last function only
 * gives the verdict and clears the flag of a kept item; taking the item out and deleting it is
 * left to the two functions that walk a list. The itemSecurity field of the game links two
 * moments: it is set for the map being left and read later, so SetItemSecurityFromMap must run
 * while that map's data is still in place.
 */
#include "world/items/item_security.h"

#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/container.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/object_tiles.h"

namespace {

uint8_t ContainerSecurity(const CGItem* container) {
  return container && container->def ? container->def->security : 0;
}

}  // namespace

void SetItemSecurityFromMap(CGame* game) {
  if (!game) return;
  // A map without game data leaves the check due.
  game->itemSecurity = game->mapGameData && (game->mapGameData->flags & kMapFlagNoExitMapISC) ? 0 : 1;
}

// The map's fixed verdicts come first, so an unsafe map empties even a safe container. The item
// must not be null, as its flags are written without a test.
int CheckItemSecurity(CGame* game, CGItem* item, const CGItem* container) {
  const uint8_t mapSecurity = game && game->mapGameData ? game->mapGameData->security : 0;
  const uint8_t own = ContainerSecurity(container);
  if (mapSecurity == kSecuritySafe) return item->flags &= static_cast<uint8_t>(~kItemSecCheck), kSecurityKeep;  // narrow: a mask of the record's own bits
  if (mapSecurity == kSecurityUnsafe) return kSecurityRemove;
  if (container && own == kSecuritySafe) return item->flags &= static_cast<uint8_t>(~kItemSecCheck), kSecurityKeep;  // narrow: a mask of the record's own bits
  if (container && own == kSecurityUnsafe) return kSecurityRemove;
  // The ends of the roll are settled before the target: 1 keeps the item however low the target
  // is, and 100 removes it however high.
  const int roll = RandomInt(1, 100);
  if (roll == 1) return item->flags &= static_cast<uint8_t>(~kItemSecCheck), kSecurityKeep;  // narrow: a mask of the record's own bits
  if (roll == 100) return kSecurityRemove;
  // A map value of 0 and a container value of 30 give 25 + 30 = 55, so rolls up to 54 keep the
  // item and 55 or more remove it.
  int target = mapSecurity == 0 ? 25 : mapSecurity;
  if (target > 100) {
    TDPrintLine("WARNING (CheckItemSecurity): Invalid map target value %d, using 100", target);
    target = 100;
  }
  if (container) {
    if (own == 0) {
      target += 20;
    } else if (own <= 100) {
      target += own;
    } else {
      TDPrintLine("WARNING (CheckItemSecurity): Invalid container modifier %d, using 100", own);
      target += 100;
    }
  }
  if (roll >= target) return kSecurityRemove;
  item->flags &= static_cast<uint8_t>(~kItemSecCheck);  // narrow: a mask of the record's own bits
  return kSecurityKeep;
}

int CheckContainerSecurity(CGame* game, CGItem* container) {
  if (!container) return 1;
  CIContainer* contents = container->GetContainer();
  const int capacity = container->def ? container->def->capacity : 0;
  if (contents && contents->items) {
    // The list has no count here; the first null ends the walk. Contents are judged by
    // CheckItemSecurity directly, so a container inside this one is treated as a plain item.
    for (int position = 0;; ++position) {
      CGItem* item = static_cast<CGItem*>(contents->items->GetAt(position));
      if (!item) break;
      if (!(item->flags & kItemSecCheck) || CheckItemSecurity(game, item, container) != kSecurityRemove) continue;
      DebugMsg("Security check indicated removing container item %d (%s)", position, ItemName(item));
      CGItem* removed = contents->Remove(position, capacity != 0);
      if (!removed) {
        TDPrintLine("ERROR (CheckContainerSecurity): Could not remove item %d", position);
        continue;
      }
      delete removed;
      // After a removal the same position is looked at again, since the next item has moved into
      // it. A failed removal skips this step, so the loop goes on instead of trying the same item
      // forever.
      --position;
    }
  }
  container->flags &= static_cast<uint8_t>(~kItemSecCheck);  // narrow: a mask of the record's own bits
  // The 1 equals kSecurityKeep, which is how CheckItemSecurityByType never reports a container for
  // removal.
  return 1;
}

int CheckItemSecurityByType(CGame* game, CGItem* item) {
  if (!item) return kSecurityKeep;
  if (item->def && item->def->head.type == kItemTypeIContainer) return CheckContainerSecurity(game, item);
  return CheckItemSecurity(game, item, nullptr);
}

int ItemListCheckSecurity(CGame* game) {
  if (!game || !game->itemSecurity) return 1;
  if (game->items) {
    // Positions count from 1, and a removed item leaves a null slot behind. The other positions
    // therefore stay valid for the map cells that refer to them, and no step back is needed.
    for (int position = 1; position <= game->items->GetSize(); ++position) {
      CGItem* item = static_cast<CGItem*>(game->items->Get(position));
      if (!item || !(item->flags & kItemSecCheck)) continue;
      if (CheckItemSecurityByType(game, item) != kSecurityRemove) continue;
      DebugMsg("Security check indicated removing item %d (%s)", position, ItemName(item));
      // Negative coordinates mean that the item lies on no cell, so only its list slot has to be
      // cleared.
      const int onMap = item->x >= 0 && item->y >= 0;
      // Off its cell first: an item that stays on the cell stays in the list.
      if ((onMap && !RemoveKindFromCell(game, item->x, item->y, kQMapItem, FitCode<uint16_t>(position))) ||
          !game->items->Set(position, nullptr)) {
        TDPrintLine("ERROR (ItemListCheckSecurity): Could not remove item %d", position);
        continue;
      }
      delete item;
    }
  }
  game->itemSecurity = 0;
  return 1;
}
