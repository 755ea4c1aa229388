// A portable vehicle picked up from the party's cell becomes an inventory
// item that holds it.
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/objects/object_tiles.h"
#include "world/turns/turn_cycle.h"

int CGame::GetVehicleItem(CGVehicle* vehicle) {
  if (!vehicle || !vehicle->def) return 0;
  const char* name = vehicle->GetName() ? vehicle->GetName() : "";
  // The field names the item definition that stands for the vehicle in the inventory; 0 marks a
  // vehicle that cannot be carried.
  if (vehicle->def->portableItem == 0) {
    TDPrintLine("WHAT?");
    return PromptCommand(this);
  }
  TDPrintLine("%s", name);
  CGItem* item = GetInvItemObj(vehicle->def->portableItem);
  if (!item) {
    TDPrintLine("Could not get %s", name);
    return PromptCommand(this);
  }
  // This comes before any change to the map, so a refusal leaves the vehicle on its cell and in
  // the list.
  if (!ApplyIncInvItem(item, 1, 0, vehicle)) return PromptCommand(this);
  const int id = vehicle->head.id;
  // The id is the vehicle's position in the list, counted from 1. Comparing the entry keeps
  // another vehicle's slot from being cleared, and the vehicle itself lives on in the item.
  const int fromList = vehicles && id >= 1 && id <= vehicles->GetSize() && vehicles->Get(id) == vehicle &&
                       vehicles->Set(id, nullptr);
  vehicle->head.x = vehicle->head.y = -1;
  if (!fromList || !RemoveTopObjectAt(this, partyColumn, partyRow)) return 0;
  RequestRedraw(this);
  EndPlayerTurn(this);
  return 1;
}
