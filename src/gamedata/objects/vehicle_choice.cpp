/*
 * Prints a numbered list of the vehicles that pass a kind filter and turns a typed number back
 * into its vehicle. Listing and lookup walk the same list in the same order, with the same filter
 * and the same skipping of null entries. So a number on screen names the right vehicle only while
 * the list and the kind stay unchanged between the two walks.
 */
#include "gamedata/objects/vehicle_choice.h"

#include <cstdlib>

#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/objects.h"

namespace {

int PassesKind(const CGVehicle* vehicle, int kind) {
  // Kinds 1 and 2 let through only vehicles with a def, so ListVehicles reads def in those
  // branches without checking it again.
  if (kind == 1) return vehicle->def && vehicle->def->hpMax != 0;
  if (kind == 2) return vehicle->def && vehicle->def->cargoCapacity != 0;
  return 1;
}

CGVehicle* VehicleAt(const CVPList* vehicles, int index) { return static_cast<CGVehicle*>(vehicles->GetAt(index)); }

}  // namespace

int ListVehicles(const CVPList* vehicles, int kind, int x, int y) {
  if (!vehicles) return 0;
  int count = 0;
  for (int index = 0; index < vehicles->GetSize(); ++index) {
    const CGVehicle* vehicle = VehicleAt(vehicles, index);
    if (!vehicle || !PassesKind(vehicle, kind)) continue;
    int n = ++count;
    const char* name = vehicle->GetName() ? vehicle->GetName() : "";
    // Measured from the vehicle's head: with x 10 and the head at 7 this prints 3W. An equal
    // coordinate prints as 0W or 0N.
    int dx = std::abs(vehicle->head.x - x);
    int dy = std::abs(vehicle->head.y - y);
    char ew = vehicle->head.x > x ? 'E' : 'W';
    char ns = vehicle->head.y > y ? 'S' : 'N';
    if (kind == 1) {
      TDPrintLine("%d: %s %d/%d (%d%c %d%c)", n, name, vehicle->hp, vehicle->def->hpMax, dx, ew, dy, ns);
    } else if (kind == 2) {
      double weight = vehicle->cargo ? vehicle->cargo->weight * 0.001 : 0.0;
      TDPrintLine("%d: %s %g/%g (%d%c %d%c)", n, name, weight, vehicle->def->cargoCapacity * 0.001, dx, ew, dy, ns);
    } else {
      TDPrintLine("%d: %s (%d%c %d%c)", n, name, dx, ew, dy, ns);
    }
  }
  return count;
}

CGVehicle* GetNthVehicle(const CVPList* vehicles, int kind, int n) {
  if (!vehicles || n < 1) return nullptr;
  for (int index = 0; index < vehicles->GetSize(); ++index) {
    CGVehicle* vehicle = VehicleAt(vehicles, index);
    // The countdown runs only for vehicles that pass, because && stops before it for the others.
    if (vehicle && PassesKind(vehicle, kind) && --n == 0) return vehicle;
  }
  return nullptr;
}

CGVehicle* ChooseVehicle(const CVPList* vehicles, int kind, int x, int y, int* number) {
  if (ListVehicles(vehicles, kind, x, y) == 0) {
    TDPrintLine("You have no vehicles here!");
    return nullptr;
  }
  TDPrint("Which? ");
  int choice = 0;
  if (!TDInputInt(&choice)) return nullptr;
  // Set before the lookup, so the caller gets the typed number even when it names no vehicle;
  // failed input leaves *number untouched.
  if (number) *number = choice;
  return GetNthVehicle(vehicles, kind, choice);
}
