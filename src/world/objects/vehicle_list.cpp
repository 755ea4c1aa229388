// The vehicle list of the current map.
#include "world/objects/vehicle_list.h"

#include <memory>
#include <new>
#include <utility>

#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"

namespace {

// A null definition gives tile 0. Otherwise ChooseByDisplay picks one of the definition's two
// tiles, so a push and an apply of the same vehicle draw it alike.
uint16_t VehicleTile(const CGame* game, const CGVehicleDef* def) {
  return def ? ChooseByDisplay(game, def->head.tile, def->head.viewTile) : 0;
}

// The cargo's items bound to their definitions. 1, 0 with the message.
int BindCargo(CGame* game, CGVehicle* vehicle, int position) {
  // No container, or a definition with capacity 0, means there is nothing to bind, which counts as
  // success. The definition is read without a null test, so it must be set on the vehicle before
  // this call.
  if (!vehicle->cargo || vehicle->def->cargoCapacity == 0) return 1;
  if (!vehicle->cargo->items) {
    TDPrintLine("ERROR (ApplyVehicleList, item %d): Container object missing item list", position);
    return 0;
  }
  if (!InitLLInv(vehicle->cargo->items, game->itemDefs, game->vehicleDefs)) {
    TDPrintLine("ERROR (ApplyVehicleList, item %d): Could not init container item", position);
    return 0;
  }
  return 1;
}

// What CreateApplyObject needs to know about vehicles: their list, the names used in messages, and
// the calls that give an ID, push to the map, set the position and set up from a definition. The
// initialisers go by place, so their order must follow the fields of PlacedKind.
const PlacedKind<CGVehicle> kPlaced = {&CGame::vehicles,
                                       "CreateApplyVehicle",
                                       "vehicle",
                                       0,
                                       [](CGVehicle* vehicle, uint16_t id) { vehicle->head.id = id; },
                                       PushVehicleToMap,
                                       SetHeadPosition<CGVehicle>,
                                       SetUpVehicle};

}  // namespace

int LoadVehicleList(CGame* game) { return ReloadKindList<FreeVehicleList>(game, &CGame::vehicles, 'V'); }

int ApplyVehicleList(CGame* game) {
  if (!game) return 1;
  // The handler gets each vehicle with its definition and its list position; that position becomes
  // the index in the map entry.
  ForEachWithDefinition<CGVehicle, CGVehicleDef>(
      game->vehicles, game->vehicleDefs, "ApplyVehicleList", HoldNone<CGVehicle>,
      [game](CGVehicle* vehicle, CGVehicleDef* def, uint16_t position) {
        // Comes first because BindCargo reads the capacity through vehicle->def.
        vehicle->SetDef(position, def);
        // One whose cargo cannot be bound is held off the map, as a creature
        // whose definitions cannot be: reported once, and nothing reaches it.
        if (!BindCargo(game, vehicle, position)) {
          vehicle->head.state = kObjectOffMap;
          return;
        }
        // A vehicle already marked off the map still has its definition and cargo bound above;
        // only the cell step is left out.
        if (vehicle->head.state == kObjectOffMap) return;
        // A cell that cannot take it (off the map) holds it off the map, reported once.
        if (!ApplyObjectToCell(game, "ApplyVehicleList", vehicle->head.x, vehicle->head.y, VehicleTile(game, def),
                               kQMapVehicle, position))
          vehicle->head.state = kObjectOffMap;
      });
  return 1;
}

int SetUpVehicle(CGame* game, CGVehicle* vehicle, uint16_t definitionID) {
  if (!game || !vehicle) return 0;
  return SetUpFromDefinition<CGVehicleDef>(game->vehicleDefs, vehicle, definitionID, "SetUpVehicle", "vehicle") !=
         nullptr;
}

CGVehicle* CreateVehicle(CGame* game, uint16_t definitionID) {
  std::unique_ptr<CGVehicle> vehicle = NewObject<CGVehicle>("CreateVehicle", "vehicle");
  // The unique_ptr keeps ownership until the setup succeeds, so a vehicle whose definition cannot
  // be used is freed here and the caller gets null.
  return vehicle && SetUpVehicle(game, vehicle.get(), definitionID) ? vehicle.release() : nullptr;
}

CGVehicle* CreateApplyVehicle(CGame* game, uint16_t definitionID, int x, int y) {
  return CreateApplyObject(game, definitionID, x, y, kPlaced);
}

// Reads position and ID from the vehicle's head, so both must be set before the call. The
// definition is required for the tile.
int PushVehicleToMap(CGame* game, CGVehicle* vehicle) {
  if (!game || !vehicle || !vehicle->def) return 0;
  return PushObjectEntry(game, vehicle->head.x, vehicle->head.y, VehicleTile(game, vehicle->def), kQMapVehicle,
                         vehicle->head.id) != nullptr;
}

int PlaceVehicle(CGame* game, CGVehicle* vehicle, int x, int y) {
  if (!game || !vehicle || !game->vehicles) return 0;
  int position = 0;
  if (!game->vehicles->Add(&position, vehicle)) return 0;
  // The whole head is kept before ID and position are overwritten, so that a refused push can put
  // back all three at once.
  const CGObject kept = vehicle->head;
  // The ID is the list position just given by Add, and the map entry carries it as its index.
  vehicle->head.id = FitCode<uint16_t>(position);
  vehicle->head.x = FitCode<int16_t>(x);
  vehicle->head.y = FitCode<int16_t>(y);
  // Only now is the head complete; an earlier push would enter the old ID at the old cell.
  if (!PushVehicleToMap(game, vehicle)) {
    // Refused: the vehicle goes back to the caller as it came.
    game->vehicles->Set(position, nullptr);
    vehicle->head = kept;
    return 0;
  }
  return 1;
}

CGVehicle* GetVehicleAt(const CGame* game, int x, int y, int wrap) {
  return ObjectOnTop<CGVehicle>(game, &CGame::vehicles, kQMapVehicle, x, y, wrap);
}

CGVehicle* GetVehicle(const CGame* game, const CGQMapEntry* entry) {
  return ObjectOfEntry<CGVehicle>(game, &CGame::vehicles, kQMapVehicle, entry);
}
