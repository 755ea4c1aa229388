// The vehicle list of the current map.
#include "world/objects/vehicle_list.h"

#include <memory>
#include <new>

#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_defs.h"
#include "world/objects/object_list_sources.h"
#include "world/objects/object_tiles.h"

namespace {

uint16_t VehicleTile(const CGame* game, const CGVehicleDef* def) {
  return def ? ChooseByDisplay(game, def->head.tile, def->head.viewTile) : 0;
}

// The cargo's items bound to their definitions. 1, 0 with the message.
int BindCargo(CGame* game, CGVehicle* vehicle, int position) {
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

}  // namespace

int LoadVehicleList(CGame* game) {
  if (!game) return 0;
  FreeVehicleList(game->vehicles);
  game->vehicles = nullptr;
  return LoadMapObjectList(game, &game->vehicles, 'V');
}

int ApplyVehicleList(CGame* game) {
  if (!game || !game->vehicles || !game->vehicleDefs) return 1;
  for (int position = 1; position <= game->vehicles->GetSize(); ++position) {
    auto* vehicle = ObjectAt<CGVehicle>(game->vehicles, position);
    if (!vehicle) continue;
    auto* def = DefinitionByID<CGVehicleDef>(game->vehicleDefs, vehicle->defID);
    if (!def) {
      TDPrintLine("ERROR (ApplyVehicleList): Could not get definition %d", vehicle->defID);
      continue;
    }
    vehicle->SetDef(static_cast<uint16_t>(position), def);
    if (!BindCargo(game, vehicle, position)) continue;
    if (vehicle->head.state == 1) continue;
    ApplyObjectToCell(game, "ApplyVehicleList", vehicle->head.x, vehicle->head.y, VehicleTile(game, def),
                      kQMapVehicle, static_cast<uint16_t>(position));
  }
  return 1;
}

int SetUpVehicle(CGame* game, CGVehicle* vehicle, uint16_t definitionID) {
  if (!game || !vehicle) return 0;
  if (!game->vehicleDefs) {
    TDPrintLine("ERROR (SetUpVehicle): Undefined vehicle definition list");
    return 0;
  }
  auto* def = DefinitionByID<CGVehicleDef>(game->vehicleDefs, definitionID);
  if (!def) {
    TDPrintLine("ERROR (SetUpVehicle): Could not get definition %d", definitionID);
    return 0;
  }
  if (!vehicle->SetDef(0, def)) {
    TDPrintLine("ERROR (SetUpVehicle): Init failed");
    return 0;
  }
  return 1;
}

CGVehicle* CreateVehicle(CGame* game, uint16_t definitionID) {
  std::unique_ptr<CGVehicle> vehicle(new (std::nothrow) CGVehicle());
  if (!vehicle) {
    TDPrintLine("ERROR (CreateVehicle): Could not create vehicle object");
    return nullptr;
  }
  if (!SetUpVehicle(game, vehicle.get(), definitionID)) return nullptr;
  return vehicle.release();
}

CGVehicle* CreateApplyVehicle(CGame* game, uint16_t definitionID, int x, int y) {
  if (!game) return nullptr;
  std::unique_ptr<CGVehicle> vehicle(new (std::nothrow) CGVehicle());
  if (!vehicle) {
    TDPrintLine("ERROR (CreateApplyVehicle): Could not create vehicle object");
    return nullptr;
  }
  vehicle->head.x = static_cast<int16_t>(x);
  vehicle->head.y = static_cast<int16_t>(y);
  if (!SetUpVehicle(game, vehicle.get(), definitionID)) return nullptr;
  if (!game->vehicles) {
    TDPrintLine("ERROR (CreateApplyVehicle): Undefined vehicle list");
    return nullptr;
  }
  int position = 0;
  if (!game->vehicles->Add(&position, vehicle.get())) {
    TDPrintLine("ERROR (CreateApplyVehicle): Could not add vehicle to list");
    return nullptr;
  }
  vehicle->head.id = static_cast<uint16_t>(position);
  if (!PushVehicleToMap(game, vehicle.get())) {
    TDPrintLine("ERROR (CreateApplyVehicle): Could not push vehicle to map");
    game->vehicles->Set(position, nullptr);
    return nullptr;
  }
  return vehicle.release();
}

int PushVehicleToMap(CGame* game, CGVehicle* vehicle) {
  if (!game || !vehicle || !vehicle->def) return 0;
  return PushObjectEntry(game, vehicle->head.x, vehicle->head.y, VehicleTile(game, vehicle->def), kQMapVehicle,
                         vehicle->head.id) != nullptr;
}

int PlaceVehicle(CGame* game, CGVehicle* vehicle, int x, int y) {
  if (!game || !vehicle || !game->vehicles) return 0;
  int position = 0;
  if (!game->vehicles->Add(&position, vehicle)) return 0;
  const CGObject kept = vehicle->head;
  vehicle->head.id = static_cast<uint16_t>(position);
  vehicle->head.x = static_cast<int16_t>(x);
  vehicle->head.y = static_cast<int16_t>(y);
  if (!PushVehicleToMap(game, vehicle)) {
    // Refused: the vehicle goes back to the caller as it came.
    game->vehicles->Set(position, nullptr);
    vehicle->head = kept;
    return 0;
  }
  return 1;
}

CGVehicle* GetVehicleAt(const CGame* game, int x, int y, int wrap) {
  return GetVehicle(game, game ? GetQMapObject(game, x, y, kQMapVehicle, wrap) : nullptr);
}

CGVehicle* GetVehicle(const CGame* game, const CGQMapEntry* entry) {
  if (!game || !entry || entry->kind != kQMapVehicle) return nullptr;
  return ObjectAt<CGVehicle>(game->vehicles, entry->index);
}
