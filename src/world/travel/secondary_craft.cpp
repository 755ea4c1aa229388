// BoardSecondaryCraft (secondary_craft.h).
#include "world/travel/secondary_craft.h"

#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/item_choice.h"
#include "world/game/view/map_view.h"
#include "world/objects/vehicle_list.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/passability.h"

namespace {

// Lists the vehicles in the inventory and those in the current vehicle's cargo as one numbered
// choice, then puts the party into the one picked. The old vehicle is left first, the craft is
// taken off its item and boarded, and after that the item is removed and the old vehicle destroyed
// or set on the map. The cargo belongs to the old vehicle, so that vehicle has to be dealt with
// last.
constexpr uint8_t kFilterVehicle = 15;

CraftBoarding Fail(const char* text) {
  TDPrintLine("%s", text);
  return CraftBoarding::kFailed;
}

}  // namespace

// kNone and kRefused are returned before a vehicle or item has changed hands, so the caller can
// simply ask again or go on.
CraftBoarding BoardSecondaryCraft(CGame* game, int mode) {
  if (!game || !game->activeChar) return CraftBoarding::kFailed;
  CGVehicle* current = game->activeChar->vehicle;
  CIContainer* cargo = current ? current->cargo : nullptr;
  if (game->mainText) game->mainText->SetAutoPause(0);
  TDPrintLine("0 (or <RETURN>): Select none");
  TDPrintLine("Vehicles in standard inventory:");
  const int inInventory = game->ListInvItems(kListingFormat, kFilterVehicle);
  if (inInventory == 0) TDPrintLine("None");
  int inCargo = 0;
  if (cargo) {
    TDPrintLine("Vehicles in cargo:");
    // Cargo numbering continues after the inventory: with 2 vehicles carried and 3 in cargo, the
    // cargo shows as 3 to 5.
    inCargo = cargo->DisplayType(kItemTypeVehicle, inInventory);
    if (inCargo == 0) TDPrintLine("None");
  }
  if (inInventory + inCargo == 0) return CraftBoarding::kNone;
  game->ResumeTextPause();
  TDPrint("Which? ");
  const char* answer = TDInputString(kChoiceDigits);
  const int choice = ParseInt32(answer);
  if (choice == 0) return CraftBoarding::kNone;
  if (choice < 1 || choice > inInventory + inCargo) {
    TDPrintLine("INVALID SELECTION");
    return CraftBoarding::kRefused;
  }
  CGItem* item = nullptr;
  int cargoPosition = -1;
  if (choice > inInventory) {
    // The offset is taken off again, so choice 4 after 2 carried vehicles is the cargo's 2nd. A
    // choice this high implies a cargo, since inCargo stays 0 without one.
    item = cargo->GetNth(&cargoPosition, kItemTypeVehicle, choice - inInventory);
    if (!item) return Fail("ERROR (BoardSecondaryCraft): Cargo selection mismatch");
  } else {
    item = game->GetListedInvItem(kFilterVehicle, choice);
    if (!item) return Fail("ERROR (BoardSecondaryCraft): Inventory selection mismatch");
  }
  CGVehicle* craft = item->GetVehicle();
  if (!craft) return Fail("ERROR (BoardSecondaryCraft): Item not applied to inventory");
  if (mode == kSecondaryCraftLost && craft->def &&
      IsPositionBlocked(game, craft->def->moveClass, game->partyColumn, game->partyRow)) {
    TDPrintLine("NOT HERE!");
    return CraftBoarding::kRefused;
  }
  if (current && !LeaveVehicle(game)) return Fail("ERROR (BoardSecondaryCraft): Exit failed");
  // The craft leaves its carrier before it is boarded: the carrier's item
  // would otherwise still own it.
  uint16_t kind = 0;
  item->ReleaseAttached(&kind);
  if (!BoardVehicle(game, craft)) {
    item->Attach(craft);
    return Fail("ERROR (BoardSecondaryCraft): Board failed");
  }
  RequestRedraw(game);
  // The position stays -1 for a craft from the inventory, so it also tells which store gives up
  // the item.
  if (cargoPosition >= 0) {
    const int adjust = current && current->def && current->def->cargoCapacity != 0;
    CGItem* removed = cargo->Remove(cargoPosition, adjust);
    if (!removed) return Fail("ERROR (BoardSecondaryCraft): Cargo item remove failed");
    // The craft was released from this item earlier, so deleting the item does not touch the
    // vehicle now boarded.
    delete removed;
  } else {
    game->UseUpInvItem(item);
  }
  if (current) {
    if (mode == kSecondaryCraftLost) {
      delete current;
    } else if (!PlaceVehicle(game, current, game->partyColumn, game->partyRow)) {
      return Fail("ERROR (BoardSecondaryCraft): Could not place vehicle on map");
    }
  }
  return CraftBoarding::kBoarded;
}
