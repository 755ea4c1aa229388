// Opening a container item standing on the map or held elsewhere, and a
// vehicle's cargo hold; new items put into a cargo hold.
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/container.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/container_checks.h"
#include "world/items/item_security.h"
#include "world/objects/object_list_support.h"

int CGame::UseItemContainer(CGItem* item, const CContainerOpts* options) {
  if (!item) {
    TDPrintLine("ERROR (UseItemContainer): Missing parameter");
    return 0;
  }
  // This runs before the contents are touched, because the check can run a script that frees the
  // item. After a kGone result the pointer must not be used again.
  const ContainerCheck checked = PreprocessGetContainer(this, item);
  if (checked == ContainerCheck::kError) return 0;
  // Every end but a refusal opens it; one whose script took the party to
  // another map, which still holds it whole, opens there as a chest of the
  // same kind gives its treasure. One its script freed is gone.
  if (checked == ContainerCheck::kShut || checked == ContainerCheck::kGone) return 1;
  // Contents are made on the first opening and attached to the item, so later openings find the
  // same container.
  CIContainer* contents = item->GetContainer();
  if (!contents) {
    contents = new (std::nothrow) CIContainer;
    if (!contents) {
      TDPrintLine("ERROR (UseItemContainer): Could not create container object");
      return 0;
    }
    // Until Attach the new container belongs to this method, so a failed Init has to delete it
    // here.
    if (!contents->Init()) {
      delete contents;
      TDPrintLine("ERROR (UseItemContainer): Could not init container object");
      return 0;
    }
    item->Attach(contents);
  }
  const uint8_t mapSecurity = mapGameData ? mapGameData->security : 0;
  const uint8_t ownSecurity = item->def ? item->def->security : 0;
  // One safe side is enough: security is 1 only when neither the map nor the item's definition is
  // kSecuritySafe. Missing map data or a missing definition reads as 0, which does not count as
  // safe.
  const int security = mapSecurity != kSecuritySafe && ownSecurity != kSecuritySafe;
  if (security) item->flags |= kItemSecCheck;
  return UseContainer(contents, item->def ? item->def->capacity : 0, security, options);
}

CIContainer* CGame::GetVehicleContainer(CGVehicle* vehicle) {
  if (!vehicle) return nullptr;
  // The hold is made on first use and stored only after Init succeeds. A failure leaves cargo
  // null, and the next call tries again.
  if (vehicle->cargo) return vehicle->cargo;
  CIContainer* cargo = new (std::nothrow) CIContainer;
  if (!cargo) {
    TDPrintLine("ERROR (GetVehicleContainer): Could not create container object");
    return nullptr;
  }
  if (!cargo->Init()) {
    delete cargo;
    TDPrintLine("ERROR (GetVehicleContainer): Could not init container object");
    return nullptr;
  }
  vehicle->cargo = cargo;
  return cargo;
}

int CGame::UseVehicleContainer(CGVehicle* vehicle) {
  if (!vehicle) {
    TDPrintLine("ERROR (UseVehicleContainer): Missing parameter");
    return 0;
  }
  const int capacity = vehicle->def ? vehicle->def->cargoCapacity : 0;
  // Tested before GetVehicleContainer, so a vehicle without room never gets an empty container.
  // The refusal returns 1 because the command was handled; 0 is kept for errors.
  if (capacity < 1) {
    TDPrintLine("You may not store items here.");
    return 1;
  }
  CIContainer* cargo = GetVehicleContainer(vehicle);
  if (!cargo) return 0;
  const CContainerOpts options{1, 1};
  return UseContainer(cargo, capacity, 0, &options);
}

CargoResult CGame::GiveCargo(CGVehicle* vehicle, uint16_t defID, int quantity) {
  const CGItemDef* def = DefinitionByID<const CGItemDef>(itemDefs, defID);
  // The definition comes first, so an unknown ID creates no hold. A null vehicle also ends as
  // kFailed, which is why vehicle can be read freely below.
  CIContainer* cargo = def ? GetVehicleContainer(vehicle) : nullptr;
  if (!def || !cargo) {
    if (!def) TDPrintLine("ERROR (GiveCargo): Failed");
    return CargoResult::kFailed;
  }
  const int capacity = vehicle->def ? vehicle->def->cargoCapacity : 0;
  // All or nothing: if even one unit would overflow, the whole quantity is refused and the hold
  // stays as it was.
  if (cargo->CalcOverflow(def, quantity, capacity) > 0) {
    TDPrintLine("There is not enough room");
    return CargoResult::kNoRoom;
  }
  if (!CreateContainerItem(cargo, capacity, defID, quantity)) {
    TDPrintLine("ERROR (GiveCargo): Failed");
    return CargoResult::kFailed;
  }
  return CargoResult::kStored;
}
