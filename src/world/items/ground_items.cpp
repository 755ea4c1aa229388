/*
 * Puts units of items where there is room for them: in the active character's stacks, in the cargo
 * of the party's vehicle or on the party's cell. PlaceOverflowItem and GiveItemByGID split a
 * quantity in the same way: the part that fits goes to the cargo or the stack, and the rest goes
 * through CreateGroundItemAtParty. The party's position and the active character are read from the
 * CGame passed in. A result of 0 means a missing parameter or a failed step, while units lost on a
 * blocked cell still count as handled.
 */
#include "world/items/ground_items.h"

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/item_list.h"
#include "world/objects/vehicle_list.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/passability.h"

namespace {

const char* DefName(const CGItemDef* def) { return def && def->head.name ? def->head.name : ""; }

}  // namespace

// Scans the definition slots from 0 upwards and skips empty ones, so the lowest slot of the type
// wins. A missing game or definition list ends in the same null as a type without a definition.
const CGItemDef* FirstItemDefOfType(const CGame* game, uint16_t itemType) {
  const CVPList* defs = game ? game->itemDefs : nullptr;
  for (int slot = 0; defs && slot < defs->GetSize(); ++slot) {
    const auto* def = static_cast<const CGItemDef*>(defs->GetAt(slot));
    if (def && def->head.type == itemType) return def;
  }
  return nullptr;
}

int CreateGroundItemAtParty(CGame* game, uint16_t defID, int quantity) {
  if (!game) return 0;
  CGItem* item = CreateApplyItem(game, defID, game->partyColumn, game->partyRow);
  if (!item) return 0;
  item->quantity = quantity;
  return 1;
}

int IsCellBlocked(CGame* game, int x, int y) {
  if (!game || !game->objectMap) return 1;
  // Cells count from 0, so a map 20 wide takes x from 0 to 19. The test comes before GetTop, so
  // that only cells of the map are looked up.
  if (x < 0 || y < 0 || x >= game->mapWidth || y >= game->mapHeight) return 1;
  // A top object settles the answer alone: an item lying on blocking terrain still gives 0.
  if (const CGQMapEntry* top = game->objectMap->GetTop(x, y, 0)) return top->kind != kQMapItem ? 1 : 0;
  uint16_t moveClass = FitCode<uint16_t>(game->itemTerrainCap);
  if (moveClass == 0 && game->activeChar) moveClass = game->activeChar->baseMoveClass;
  return IsCellTerrainBlocked(game, x, y, moveClass, nullptr) ? 1 : 0;
}

int PlaceOverflowItem(CGame* game, const CGItemDef* def, int quantity) {
  if (!game || !def) {
    TDPrintLine("ERROR (PlaceOverflowItem): Missing param(s)");
    return 0;
  }
  // The vehicle the active character is in comes before one that stands on the party's cell.
  CGVehicle* vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
  if (!vehicle) vehicle = GetVehicleAt(game, game->partyColumn, game->partyRow, 0);
  if (vehicle && vehicle->def && vehicle->def->cargoCapacity > 0) {
    const int capacity = vehicle->def->cargoCapacity;
    CIContainer* cargo = game->GetVehicleContainer(vehicle);
    if (!cargo) {
      TDPrintLine("ERROR (PlaceOverflowItem): Could not create container object");
      return 0;
    }
    // The overflow is what the cargo cannot take: with 10 units and an overflow of 4, 6 go into
    // the cargo and 4 stay for the ground. A negative overflow is held at 0, or more units would
    // be stored than were passed in.
    int left = cargo->CalcOverflow(def, quantity, capacity);
    if (left < 0) left = 0;
    if (left < quantity) {
      if (!game->CreateContainerItem(cargo, capacity, def->head.id, quantity - left)) {
        TDPrintLine("ERROR (PlaceOverflowItem): Could not create container item");
        return 0;
      }
      TDPrintLine("%d %s placed in cargo", quantity - left, DefName(def));
    }
    if (left == 0) return 1;
    quantity = left;
  }
  const uint16_t moveClass = game->activeChar ? game->activeChar->baseMoveClass : 0;
  // The character's own movement class is tested here, not the item terrain class that
  // IsCellBlocked prefers.
  if (IsPositionBlocked(game, moveClass, game->partyColumn, game->partyRow)) {
    TDPrintLine("%d %s have been lost", quantity, DefName(def));
    return 1;
  }
  if (!CreateGroundItemAtParty(game, def->head.id, quantity)) {
    TDPrintLine("ERROR (PlaceOverflowItem): Could not create ground item %s", DefName(def));
    return 0;
  }
  TDPrintLine("%d %s placed on the ground", quantity, DefName(def));
  return 1;
}

int GiveItemByGID(CGame* game, uint16_t itemType, int quantity) {
  // A negative quantity leaves the item null and so ends in the failure below. A quantity of 0
  // succeeds only when a stack exists, and then just refreshes the status.
  CGItem* item = game && game->activeChar && game->activeChar->inventory && quantity >= 0
                     ? game->activeChar->inventory->FindType(itemType)
                     : nullptr;
  // A character who carries none of the type (a hero without a purse who
  // sells) is given a new stack of the scenario's first item of it, as a
  // purchase of that item would make one.
  if (!item && quantity > 0 && game && game->activeChar && game->activeChar->inventory) {
    if (const CGItemDef* def = FirstItemDefOfType(game, itemType)) item = game->GetInvItemObj(def->head.id);
  }
  if (!item) {
    TDPrintLine("ERROR (GiveItemByGID): Failed");
    return 0;
  }
  // OverMaxInvItem reports a quantity below 1 as an error, so 0 must not reach it. Its result
  // never exceeds the quantity: a stack of 95 with a maximum of 99 that is given 10 has 6 over,
  // and 4 are added.
  const int over = quantity > 0 ? game->OverMaxInvItem(item, quantity) : 0;
  if (over > 0) {
    // The ground item is made before the stack grows, so a failure here returns with no units
    // added.
    if (!CreateGroundItemAtParty(game, item->defID, over)) {
      TDPrintLine("ERROR (GiveItemByGID): Could not create ground item %s", DefName(item->def));
      TDPrintLine("ERROR (GiveItemByGID): Failed");
      return 0;
    }
    quantity -= over;
  }
  if (quantity > 0) game->ApplyIncInvItem(item, quantity, 0, nullptr);
  UpdateStatusForItem(game, item);
  return 1;
}
