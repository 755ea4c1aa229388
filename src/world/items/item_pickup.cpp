/*
 * Moves units and any attached object from a source item to a stack, checking for a clash before
 * anything changes.
 */
#include "world/items/item_pickup.h"

#include "framework/text/text_console.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/item_charges.h"

int AddTakenUnits(CGame* game, CGItem* source, CGItem* stack, int units, int16_t charges) {
  if (!game || !source || !source->def || !stack) return 0;
  const int isVehicle = source->def->head.type == kItemTypeVehicle;
  // Vehicles are left out because ApplyIncInvItem makes that comparison itself.
  if (source->HasAttached() && !isVehicle && stack->HasAttached()) {
    TDPrintLine("Could not get %s (already have one)", source->def->head.name ? source->def->head.name : "");
    return 0;
  }
  if (!game->ApplyIncInvItem(stack, units, charges, isVehicle ? source->GetVehicle() : nullptr)) return 0;
  if (isVehicle) {
    uint16_t kind = 0;
    // Without the release both items would hold the same vehicle.
    source->ReleaseAttached(&kind);  // the stack holds the vehicle now
  } else {
    MoveAttachedObject(source, stack);
  }
  return 1;
}
