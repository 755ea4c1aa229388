// The overlay map follows the object map: what lies on top of a cell is what
// the display shows there.
#include "world/objects/object_tiles.h"

#include "display/first_person/first_person_display.h"
#include "display/first_person/vtile.h"
#include "display/maps/tile.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/overhead/overlay_map.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"

namespace {

// The definition of an object of a list of the kind.
const CGDef* DefOfListed(uint16_t kind, void* object) {
  // The list hands out untyped pointers, so kind alone decides the cast. Whatever is not a
  // creature, vehicle or location is read as an item, which means callers must rule out foreign
  // kinds first: DefOfObject does so by finding no list for them, RemoveHeldMapItem by a range
  // check.
  switch (kind) {
    case kQMapCreature: {
      auto* creature = static_cast<CGCreature*>(object);
      return creature->def ? &creature->def->head : nullptr;
    }
    case kQMapVehicle: {
      auto* vehicle = static_cast<CGVehicle*>(object);
      return vehicle->def ? &vehicle->def->head : nullptr;
    }
    case kQMapLocation: {
      auto* location = static_cast<CGLocation*>(object);
      return location->def ? &location->def->head : nullptr;
    }
    default: {
      auto* item = static_cast<CGItem*>(object);
      return item->def ? &item->def->head : nullptr;
    }
  }
}

// index is a list position counted from 1 while GetAt counts from 0, so index 5 reads slot 4. game
// is used unchecked; GetObjectTiles tests it before calling.
const CGDef* DefOfObject(const CGame* game, uint16_t kind, uint16_t index) {
  CVPList* list = ObjectListOfKind(game, kind);
  void* object = list ? list->GetAt(index - 1) : nullptr;
  return object ? DefOfListed(kind, object) : nullptr;
}

}  // namespace

// game must not be null here.
CVPList* ObjectListOfKind(const CGame* game, uint16_t kind) {
  switch (kind) {
    case kQMapCreature: return game->creatures;
    case kQMapVehicle: return game->vehicles;
    case kQMapLocation: return game->locations;
    case kQMapItem: return game->items;
    default: return nullptr;
  }
}

int GetTileInfo(const CGame* game, uint16_t tileID, CTileInfo* info) {
  CTileInfo found;
  // The cleared record goes out before any early return. GetTileTerrain and GetTileEffect rely on
  // this: they ignore the result and still read 0 for an unknown tile.
  if (info) *info = found;
  if (!game) return 0;
  if (IsFirstPerson(game)) {
    auto* tile = game->firstPersonTiles ? static_cast<CVTile*>(game->firstPersonTiles->GetByID(tileID)) : nullptr;
    if (!tile) return 0;
    found = {tile->GetName(), tile->blockState, tile->terrain, tile->value};
  } else {
    CTile* tile = game->overheadTiles ? game->overheadTiles->Find(tileID) : nullptr;
    if (!tile) return 0;
    found = {tile->GetName(), tile->blockState, tile->terrain, tile->value};
  }
  if (info) *info = found;
  return 1;
}

const char* GetTileName(const CGame* game, uint16_t tileID) {
  CTileInfo info;
  return GetTileInfo(game, tileID, &info) ? info.name : nullptr;
}

uint16_t GetTileTerrain(const CGame* game, uint16_t tileID) {
  CTileInfo info;
  GetTileInfo(game, tileID, &info);
  return info.terrain;
}

uint16_t GetTileEffect(const CGame* game, uint16_t tileID) {
  CTileInfo info;
  GetTileInfo(game, tileID, &info);
  return info.value;
}

// A tile without a record gives 0 here, not the 1 of the cleared record, so callers can tell an
// unknown tile from an unblocked one.
uint8_t GetTileKind(const CGame* game, uint16_t tileID) {
  CTileInfo info;
  return GetTileInfo(game, tileID, &info) ? info.blockState : 0;
}

// Without a game the overhead value is taken.
uint16_t ChooseByDisplay(const CGame* game, uint16_t overhead, uint16_t firstPerson) {
  return game && IsFirstPerson(game) ? firstPerson : overhead;
}

uint16_t FilterOverlayTile(const CGame* game, uint16_t overhead, uint16_t firstPerson) {
  uint16_t tile = ChooseByDisplay(game, overhead, firstPerson);
  CTileInfo info;
  if (GetTileInfo(game, tile, &info) && info.blockState == kBlockClear) return 0;
  return tile;
}

// Both outputs are written even on failure, as 0. Kind 4 with an empty list slot gives zeros and
// 0; kind 9 gives zeros and 1, so RefreshCellOverlay then blanks the cell instead of giving up.
int GetObjectTiles(const CGame* game, uint16_t kind, uint16_t index, uint16_t* overhead, uint16_t* firstPerson) {
  const CGDef* def = game ? DefOfObject(game, kind, index) : nullptr;
  if (overhead) *overhead = def ? def->tile : 0;
  if (firstPerson) *firstPerson = def ? def->viewTile : 0;
  // A kind no list holds has no tiles, and that is no failure.
  return def != nullptr || kind < kQMapCreature || kind > kQMapItem;
}

// For a tile already chosen for the current display, as FilterOverlayTile returns it: passing it
// twice makes the second choice in SetOverlayTile harmless.
int SetOverlayTileBoth(CGame* game, int column, int row, uint16_t tile) {
  return SetOverlayTile(game, column, row, tile, tile);
}

// A display object that does not exist counts as a refusal, which makes PushObjectEntry and
// ApplyObjectToCell fail too.
int SetOverlayTile(CGame* game, int column, int row, uint16_t overhead, uint16_t firstPerson) {
  if (!game) return 0;
  if (IsFirstPerson(game))
    return game->firstPerson ? game->firstPerson->SetOverlayTile(column, row, firstPerson) : 0;
  return game->overhead ? game->overhead->SetOverlayTile(column, row, overhead) : 0;
}

int RefreshCellOverlay(CGame* game, int column, int row) {
  if (!game || !game->objectMap) return 0;
  CGQMapEntry* top = game->objectMap->GetTop(column, row, 0);
  if (!top) return SetOverlayTile(game, column, row, 0, 0);
  uint16_t overhead = 0, firstPerson = 0;
  // When the top object's definition cannot be found, the overlay cell keeps the tile it had.
  if (!GetObjectTiles(game, top->kind, top->index, &overhead, &firstPerson)) return 0;
  return SetOverlayTileBoth(game, column, row, FilterOverlayTile(game, overhead, firstPerson));
}

int PlaceObjectTile(CGame* game, int column, int row, uint16_t overhead, uint16_t firstPerson, uint16_t kind,
                    uint16_t index) {
  return PushObjectEntry(game, column, row, FilterOverlayTile(game, overhead, firstPerson), kind, index) != nullptr;
}

CGQMapEntry* PushObjectEntry(CGame* game, int column, int row, uint16_t tile, uint16_t kind, uint16_t index) {
  if (!game || !game->objectMap) return nullptr;
  CGQMapEntry* entry = game->objectMap->AddObject(column, row, kind, index);
  if (!entry) return nullptr;
  if (!SetOverlayTileBoth(game, column, row, tile)) {
    // The entry was added before the overlay was tried, so it is taken off by kind and index. If
    // it was on top, that call also redraws the cell from what lies below.
    RemoveKindFromCell(game, column, row, kind, index);
    return nullptr;
  }
  return entry;
}

CGQMapEntry* ApplyObjectToCell(CGame* game, const char* operation, int column, int row, uint16_t tile,
                               uint16_t kind, uint16_t index) {
  if (!game) return nullptr;
  // The order is the reverse of PushObjectEntry: a refused tile leaves the object map untouched,
  // but a refused entry leaves a wrong tile showing, which is why the second failure redraws the
  // cell.
  if (!SetOverlayTileBoth(game, column, row, tile)) {
    TDPrintLine("ERROR (%s): Could not add game object %d to overlay map at %d,%d", operation, index, column, row);
    return nullptr;
  }
  CGQMapEntry* entry = game->objectMap ? game->objectMap->AddObject(column, row, kind, index) : nullptr;
  if (!entry) {
    TDPrintLine("ERROR (%s): Could not add game object %d to qmap at %d,%d", operation, index, column, row);
    // The cell shows what really lies on it again.
    RefreshCellOverlay(game, column, row);
    return nullptr;
  }
  return entry;
}

int GetObjectTile(const CGame* game, uint16_t* tile, uint16_t kind, uint16_t index) {
  uint16_t overhead = 0, firstPerson = 0;
  const int found = GetObjectTiles(game, kind, index, &overhead, &firstPerson);
  if (tile) *tile = found ? ChooseByDisplay(game, overhead, firstPerson) : 0;
  return found;
}

int RemoveHeldMapItem(const CGame* game, CMapBuffer* held, CGItem* item) {
  CVPList* items = held && item ? held->items.get() : nullptr;
  const int id = item ? item->id : 0;
  // The item must be the very object in the slot its ID names; an equal ID from another map's list
  // is not enough. Nothing has been changed up to this point.
  if (!items || id < 1 || id > items->GetSize() || items->Get(id) != item) return 0;
  // Copied now because the item is deleted before the overlay cell is written.
  const int column = item->x, row = item->y;
  // Only depth 0, the top of the stack, leads to a redraw. Starting at -1 keeps the overlay as it
  // is when there is no object map to search.
  int depth = -1;
  CGQMapEntry* top = nullptr;
  if (held->objectMap && held->objectMap->RemoveObject(&depth, column, row, kQMapItem, FitCode<uint16_t>(id), 1))
    top = held->objectMap->GetTop(column, row, 0);
  // The slot is emptied, not closed up, because object-map entries name items by list position and
  // the later ones must keep theirs.
  items->Set(id, nullptr);
  delete item;
  if (depth != 0 || !held->overlay) return 1;
  // The tile of what now lies on top, from the held map's own lists.
  uint16_t tile = 0;
  if (top) {
    // The order must follow the kind numbers, since kind minus kQMapCreature is the subscript: a
    // location, kind 3, picks lists[2]. The range check below keeps other kinds out of the array.
    CVPList* lists[] = {held->creatures.get(), held->vehicles.get(), held->locations.get(), held->items.get()};
    const CGDef* def = nullptr;
    if (top->kind >= kQMapCreature && top->kind <= kQMapItem) {
      CVPList* list = lists[top->kind - kQMapCreature];
      if (void* object = list ? list->GetAt(top->index - 1) : nullptr) def = DefOfListed(top->kind, object);
    }
    const int firstPerson = held->map && held->map->displayType == kDisplayFirstPerson;
    if (def) tile = firstPerson ? def->viewTile : def->tile;
    CTileInfo info;
    // GetTileInfo reads the running game's tile table, so the clear test counts only when both
    // maps use the same sort of display. Otherwise the tile is kept unfiltered.
    if (game && IsFirstPerson(game) == firstPerson && GetTileInfo(game, tile, &info) && info.blockState == kBlockClear)
      tile = 0;
  }
  // The tile is still 0 here when the stack is now empty or its top object has no definition.
  SetOverlayCell(held->overlay.get(), column, row, tile);
  return 1;
}

int RemoveTopObjectAt(CGame* game, int column, int row) {
  if (!game || !game->objectMap) return 0;
  // The top entry is the one that went, so the redraw needs no depth test.
  if (!game->objectMap->DeleteTop(column, row)) return 0;
  RefreshCellOverlay(game, column, row);
  return 1;
}

int RemoveObjectFromCell(CGame* game, int column, int row, const CGQMapEntry* entry) {
  if (!game || !game->objectMap || !entry) return 0;
  int depth = -1;
  if (!game->objectMap->RemoveEntry(&depth, column, row, entry, 1)) return 0;
  // The entry is gone whatever the display makes of it.
  if (depth == 0) RefreshCellOverlay(game, column, row);
  return 1;
}

// An entry taken from depth 2 leaves the visible tile unchanged, so only depth 0 redraws. The
// result of the redraw is ignored: 1 means the entry is gone.
int RemoveKindFromCell(CGame* game, int column, int row, uint16_t kind, uint16_t index) {
  if (!game || !game->objectMap) return 0;
  int depth = -1;
  if (!game->objectMap->RemoveObject(&depth, column, row, kind, index, 1)) return 0;
  if (depth == 0) RefreshCellOverlay(game, column, row);
  return 1;
}
