// The location list of the current map.
#include "world/objects/location_list.h"

#include <memory>
#include <new>
#include <utility>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"

namespace {

// Goes through FilterOverlayTile, where items use ChooseByDisplay. Both placing paths below call
// this, so a location gets its tile by the same rule whether applied or pushed; no definition
// gives 0.
uint16_t LocationOverlayTile(const CGame* game, const CGLocationDef* def) {
  return def ? FilterOverlayTile(game, def->head.tile, def->head.viewTile) : 0;
}

// The values follow the field order of PlacedKind. A location keeps ID and position in its head,
// so the shared SetHeadPosition serves here.
const PlacedKind<CGLocation> kPlaced = {&CGame::locations,
                                        "CreateApplyLocation",
                                        "location",
                                        0,
                                        [](CGLocation* location, uint16_t id) { location->head.id = id; },
                                        PushLocationToMap,
                                        SetHeadPosition<CGLocation>,
                                        SetUpLocation};

}  // namespace

// For 'L', LoadMapObjectList skips the buffered and saved lists, so changes made to locations in
// play do not survive a reload.
int LoadLocationList(CGame* game) { return ReloadKindList<FreeLocationList>(game, &CGame::locations, 'L'); }

int ApplyLocationList(CGame* game) {
  if (!game) return 1;
  ForEachWithDefinition<CGLocation, CGLocationDef>(
      game->locations, game->locationDefs, "ApplyLocationList", HoldNone<CGLocation>,
      [game](CGLocation* location, CGLocationDef* def, uint16_t position) {
        // Bound before the state is looked at, so a hidden location has the definition
        // PushLocationToMap requires when it is shown later.
        location->SetDef(position, def);
        if (location->head.state == kObjectOffMap) return;
        // The entry itself is needed, not just success: the location's entry value is written into
        // its mark, and a null entry must not be touched.
        CGQMapEntry* entry = ApplyObjectToCell(game, "ApplyLocationList", location->head.x, location->head.y,
                                               LocationOverlayTile(game, def), kQMapLocation, position);
        // A cell that cannot take it (off the map) holds it off the map, reported once.
        if (!entry) location->head.state = kObjectOffMap;
        else entry->mark = def->entryValue;
      });
  return 1;
}

int SetUpLocation(CGame* game, CGLocation* location, uint16_t definitionID) {
  if (!game || !location) return 0;
  return SetUpFromDefinition<CGLocationDef>(game->locationDefs, location, definitionID, "SetUpLocation",
                                            "location") != nullptr;
}

CGLocation* CreateApplyLocation(CGame* game, uint16_t definitionID, int x, int y) {
  // The new location reaches the map through PushLocationToMap, named in kPlaced, so its entry
  // gets its mark there.
  return CreateApplyObject(game, definitionID, x, y, kPlaced);
}

// Needs position, ID and definition already set, since all three go into the entry.
int PushLocationToMap(CGame* game, CGLocation* location) {
  if (!game || !location || !location->def) return 0;
  CGQMapEntry* entry = PushObjectEntry(game, location->head.x, location->head.y,
                                       LocationOverlayTile(game, location->def), kQMapLocation, location->head.id);
  if (!entry) return 0;
  // Must repeat what ApplyLocationList does with the mark; otherwise a location hidden and shown
  // again would lose its step trigger.
  entry->mark = location->def->entryValue;
  return 1;
}

CGLocation* GetLocationAt(const CGame* game, int x, int y, int wrap) {
  return ObjectOnTop<CGLocation>(game, &CGame::locations, kQMapLocation, x, y, wrap);
}

CGLocation* GetLocation(const CGame* game, const CGQMapEntry* entry) {
  return ObjectOfEntry<CGLocation>(game, &CGame::locations, kQMapLocation, entry);
}

int IsGroundCoveredAt(const CGame* game, int column, int row) {
  // Asks for a location only, so a cell with none at its top gives null here and the result 0.
  const CGQMapEntry* top = GetQMapObject(game, column, row, kQMapLocation, 0);
  const CGLocation* location = top ? GetLocation(game, top) : nullptr;
  // A location not bound to a definition covers nothing. The && turns the masked flag into exactly
  // 1 or 0.
  return location && location->def && (location->def->locationFlags & kLocationNoBaseTile);
}
