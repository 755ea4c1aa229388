// The location list of the current map.
#include "world/objects/location_list.h"

#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_defs.h"
#include "world/objects/object_list_sources.h"
#include "world/objects/object_tiles.h"

namespace {

uint16_t LocationOverlayTile(const CGame* game, const CGLocationDef* def) {
  return def ? FilterOverlayTile(game, def->head.tile, def->head.viewTile) : 0;
}

}  // namespace

int LoadLocationList(CGame* game) {
  if (!game) return 0;
  FreeLocationList(game->locations);
  game->locations = nullptr;
  return LoadMapObjectListData(game, &game->locations, 'L');
}

int ApplyLocationList(CGame* game) {
  if (!game || !game->locations || !game->locationDefs) return 1;
  for (int position = 1; position <= game->locations->GetSize(); ++position) {
    auto* location = ObjectAt<CGLocation>(game->locations, position);
    if (!location) continue;
    auto* def = DefinitionByID<CGLocationDef>(game->locationDefs, location->defID);
    if (!def) {
      TDPrintLine("ERROR (ApplyLocationList): Could not get definition %d", location->defID);
      continue;
    }
    location->SetDef(static_cast<uint16_t>(position), def);
    if (location->head.state == 1) continue;
    CGQMapEntry* entry = ApplyObjectToCell(game, "ApplyLocationList", location->head.x, location->head.y,
                                           LocationOverlayTile(game, def), kQMapLocation,
                                           static_cast<uint16_t>(position));
    if (!entry) continue;
    entry->mark = def->entryValue;
  }
  return 1;
}

int SetUpLocation(CGame* game, CGLocation* location, uint16_t definitionID) {
  if (!game || !location) return 0;
  if (!game->locationDefs) {
    TDPrintLine("ERROR (SetUpLocation): Undefined location definition list");
    return 0;
  }
  auto* def = DefinitionByID<CGLocationDef>(game->locationDefs, definitionID);
  if (!def) {
    TDPrintLine("ERROR (SetUpLocation): Could not get definition %d", definitionID);
    return 0;
  }
  if (!location->SetDef(0, def)) {
    TDPrintLine("ERROR (SetUpLocation): Init failed");
    return 0;
  }
  return 1;
}

CGLocation* CreateApplyLocation(CGame* game, uint16_t definitionID, int x, int y) {
  if (!game) return nullptr;
  std::unique_ptr<CGLocation> location(new (std::nothrow) CGLocation());
  if (!location) {
    TDPrintLine("ERROR (CreateApplyLocation): Could not create location object");
    return nullptr;
  }
  location->head.x = static_cast<int16_t>(x);
  location->head.y = static_cast<int16_t>(y);
  if (!SetUpLocation(game, location.get(), definitionID)) return nullptr;
  if (!game->locations) {
    TDPrintLine("ERROR (CreateApplyLocation): Undefined location list");
    return nullptr;
  }
  int position = 0;
  if (!game->locations->Add(&position, location.get())) {
    TDPrintLine("ERROR (CreateApplyLocation): Could not add location to list");
    return nullptr;
  }
  location->head.id = static_cast<uint16_t>(position);
  if (!PushLocationToMap(game, location.get())) {
    TDPrintLine("ERROR (CreateApplyLocation): Could not push location to map");
    game->locations->Set(position, nullptr);
    return nullptr;
  }
  return location.release();
}

int PushLocationToMap(CGame* game, CGLocation* location) {
  if (!game || !location || !location->def) return 0;
  CGQMapEntry* entry = PushObjectEntry(game, location->head.x, location->head.y,
                                       LocationOverlayTile(game, location->def), kQMapLocation, location->head.id);
  if (!entry) return 0;
  entry->mark = location->def->entryValue;
  return 1;
}

CGLocation* GetLocationAt(const CGame* game, int x, int y, int wrap) {
  return GetLocation(game, game ? GetQMapObject(game, x, y, kQMapLocation, wrap) : nullptr);
}

CGLocation* GetLocation(const CGame* game, const CGQMapEntry* entry) {
  if (!game || !entry || entry->kind != kQMapLocation) return nullptr;
  return ObjectAt<CGLocation>(game->locations, entry->index);
}
