// The item list of the current map.
#include "world/objects/item_list.h"

#include <memory>
#include <new>
#include <utility>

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

// An item without a definition gives tile 0. Unlike a location's tile, the chosen one does not go
// through FilterOverlayTile.
uint16_t ItemTile(const CGame* game, const CGItemDef* def) {
  return def ? ChooseByDisplay(game, def->head.tile, def->head.viewTile) : 0;
}

// The vehicle or container the item carries, bound to its definitions.
// 1, 0 with the message (the item is then not placed).
int BindCarried(CGame* game, CGItem* item, int position) {
  // The item's own definition is read without a check, so it must be bound first; ApplyItemList
  // does so with SetDef. An item of either type that carries nothing falls through to 1 and can be
  // placed.
  const uint16_t type = item->def->head.type;
  if (type == kItemTypeVehicle && item->GetVehicle()) {
    if (!game->vehicleDefs) {
      TDPrintLine("ERROR (ApplyItemList): Could not apply vehicle - no definitions");
      return 0;
    }
    CGVehicle* vehicle = item->GetVehicle();
    // The vehicle keeps its own head.id and is bound by its own defID, not by the ID of the item
    // carrying it.
    if (!vehicle->SetDef(vehicle->head.id, DefinitionByID<CGVehicleDef>(game->vehicleDefs, vehicle->defID))) {
      TDPrintLine("ERROR (ApplyItemList, item %d): Could not apply vehicle item - no definition for %d", position,
                  vehicle->defID);
      return 0;
    }
  } else if (type == kItemTypeIContainer && item->GetContainer()) {
    CIContainer* container = item->GetContainer();
    if (!container->items) {
      TDPrintLine("ERROR (ApplyItemList, item %d): Container object missing item list", position);
      return 0;
    }
    if (!InitLLInv(container->items, game->itemDefs, game->vehicleDefs)) {
      TDPrintLine("ERROR (ApplyItemList, item %d): Could not init container item", position);
      return 0;
    }
  }
  return 1;
}

// Weapon and armour are judged by flags, not by type, so one definition can pass several filters.
// A number without a case of its own is compared with the type itself: filter 9 passes definitions
// of type 9. The values 0, 6, 7 and 20 therefore cannot be used to ask for a type of that number.
// The definition must not be null.
int PassesFilter(const CGItemDef* def, uint16_t filter) {
  switch (filter) {
    case kItemFilterAny: return 1;
    case kItemFilterWeapon: return (def->itemFlags & kItemFlagWeapon) != 0;
    case kItemFilterArmour: return (def->itemFlags & kItemFlagArmor) != 0;
    case kItemFilterReadyable:
      return (def->itemFlags & kItemFlagWeapon) || def->head.type == kItemTypeShield ||
             def->head.type == kItemTypeAmmo;
    default: return def->head.type == filter;
  }
}

// Items hold x and y directly, not in a head as locations do, so they need a setter of their own
// for kPlaced.
void SetItemPosition(CGItem* item, int x, int y) {
  item->x = FitCode<int16_t>(x);
  item->y = FitCode<int16_t>(y);
}

// What CreateApplyObject needs to handle an item. The values are matched to the fields of
// PlacedKind by place, so their order must follow that type.
const PlacedKind<CGItem> kPlaced = {&CGame::items,
                                    "CreateApplyItem",
                                    "item",
                                    0,
                                    [](CGItem* item, uint16_t id) { item->id = id; },
                                    PushItemToMap,
                                    SetItemPosition,
                                    SetUpItem};

}  // namespace

// With kind 'I', LoadMapObjectList tries the buffered and saved lists before the data set, so
// items the party took do not come back.
int LoadItemList(CGame* game) { return ReloadKindList<FreeItemList>(game, &CGame::items, 'I'); }

// Each item is bound, then what it carries, then it is placed. The result is 1 even when single
// items fail, so one bad item does not stop ApplyMapObjectLists from going on to the vehicles and
// creatures.
int ApplyItemList(CGame* game) {
  if (!game) return 1;
  ForEachWithDefinition<CGItem, CGItemDef>(game->items, game->itemDefs, "ApplyItemList", HoldNone<CGItem>,
                                           [game](CGItem* item, CGItemDef* def, uint16_t position) {
                                             // The loaded charges stay; SetDef fills only charges of 0.
                                             item->SetDef(position, def);
                                             // One whose vehicle or contents cannot be bound is
                                             // held off the map, as a creature whose definitions
                                             // cannot be: reported once, and nothing reaches it.
                                             if (!BindCarried(game, item, position)) {
                                               item->state = kObjectOffMap;
                                               return;
                                             }
                                             // Tested only after binding, so that an item off the
                                             // map still has its definition: PushItemToMap refuses
                                             // one without, and ShowMapObject could not bring it
                                             // back.
                                             if (item->state == kObjectOffMap) return;
                                             // A cell that cannot take it (off the map) holds it
                                             // off the map, reported once.
                                             if (!ApplyObjectToCell(game, "ApplyItemList", item->x, item->y,
                                                                    ItemTile(game, def), kQMapItem, position))
                                               item->state = kObjectOffMap;
                                           });
  return 1;
}

int SetUpItem(CGame* game, CGItem* item, uint16_t definitionID) {
  if (!game || !item) return 0;
  // The look-up list decides the outcome; the pointer returned is reduced to 1 or 0, the form
  // kPlaced and CreateItem expect.
  return SetUpFromDefinition<CGItemDef>(game->itemDefs, item, definitionID, "SetUpItem", "item") != nullptr;
}

CGItem* CreateItem(CGame* game, uint16_t definitionID) {
  std::unique_ptr<CGItem> item = NewObject<CGItem>("CreateItem", "item");
  // Ownership goes to the caller only once the set-up succeeds; on failure the unique_ptr deletes
  // the half-made item and the result is null.
  return item && SetUpItem(game, item.get(), definitionID) ? item.release() : nullptr;
}

CGItem* CreateApplyItem(CGame* game, uint16_t definitionID, int x, int y) {
  return CreateApplyObject(game, definitionID, x, y, kPlaced);
}

int PushItemToMap(CGame* game, CGItem* item) {
  // The entry stores item->id, through which GetItem finds the item again, so the ID must be set
  // before the push.
  if (!game || !item || !item->def) return 0;
  return PushObjectEntry(game, item->x, item->y, ItemTile(game, item->def), kQMapItem, item->id) != nullptr;
}

CGItem* GetItemAt(const CGame* game, int x, int y, int wrap) {
  return ObjectOnTop<CGItem>(game, &CGame::items, kQMapItem, x, y, wrap);
}

CGItem* GetItem(const CGame* game, const CGQMapEntry* entry) {
  return ObjectOfEntry<CGItem>(game, &CGame::items, kQMapItem, entry);
}

// Example: the definitions passing the filter have IDs 2, 5 and 9. With n = 2 the result is 5 and
// *count is 2; with n = 4 it is null and *count is 3. With n = 0 nothing matches, as passed is at
// least 1 when compared, so the call simply counts them all. count may be null.
CGItemDef* FindItemDefByCategory(const CGame* game, uint16_t filter, int n, int* count) {
  int passed = 0;
  // Set before the early return, so the caller reads 0 rather than an old value when there are no
  // definitions.
  if (count) *count = 0;
  if (!game || !game->itemDefs) return nullptr;
  for (int id = 1; id <= game->itemDefs->GetSize(); ++id) {
    auto* def = DefinitionByID<CGItemDef>(game->itemDefs, FitCode<uint16_t>(id));
    // Empty positions are skipped and not counted, so n numbers the passing definitions and is not
    // an ID.
    if (!def || !PassesFilter(def, filter)) continue;
    ++passed;
    if (passed == n) {
      if (count) *count = passed;
      return def;
    }
  }
  if (count) *count = passed;
  return nullptr;
}
