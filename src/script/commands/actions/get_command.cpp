// Get: the top object of a cell (the party's or another) into the active
// character's inventory, a portable vehicle as the item that carries it. No
// turn passes and the item's GET flag is not asked.
#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/actions/player_action_commands.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/items/item_pickup.h"
#include "world/objects/item_list.h"
#include "world/objects/object_tiles.h"
#include "world/objects/vehicle_list.h"
#include "world/party/stats/status_panel.h"

namespace {

// Whether the object's slot of its map list holds it. Asked before the
// object goes into the inventory, so it never has two owners.
int SlotHolds(const CVPList* list, int id, const void* object) {
  return list && id >= 1 && id <= list->GetSize() && list->Get(id) == object;
}

int GetVehicleAtCell(CScriptCall& call, const CGQMapEntry* entry, int x, int y) {
  CGame* game = call.game;
  CGVehicle* vehicle = GetVehicle(game, entry);
  if (!vehicle || !vehicle->def || vehicle->def->portableItem == 0) return call.Fail("Could not get vehicle object");
  const char* name = vehicle->def->head.name ? vehicle->def->head.name : "";
  CGItem* stack = game->GetInvItemObj(vehicle->def->portableItem);
  if (!stack) return call.Fail("Could not get inventory object for %s", name);
  if (game->OverMaxInvItem(stack, 1) > 0) {
    return EndIncomplete(call);
  }
  if (!SlotHolds(game->vehicles, vehicle->head.id, vehicle))
    return call.Fail("Could not remove vehicle object from list for %s", name);
  if (!game->ApplyIncInvItem(stack, 1, 0, vehicle)) return call.Fail("Could not apply inventory object for %s", name);
  game->vehicles->Set(vehicle->head.id, nullptr);
  vehicle->head.x = vehicle->head.y = -1;
  if (!RemoveObjectFromCell(game, x, y, entry)) return call.Fail("Could not remove vehicle object from map for %s", name);
  RequestRedraw(game);
  return 1;
}

// The item is taken whole (with what it holds); when not all of it fits,
// nothing is taken and the state becomes INC, for the script to decide.
int GetItemAtCell(CScriptCall& call, const CGQMapEntry* entry, int x, int y) {
  CGame* game = call.game;
  CGItem* item = GetItem(game, entry);
  if (!item || !item->def) return call.Fail("Could not get item object");
  const char* name = item->def->head.name ? item->def->head.name : "";
  CGItem* stack = game->GetInvItemObj(item->defID);
  if (!stack) return call.Fail("Could not get inventory object for %s", name);
  const int excess = item->quantity > 0 ? game->OverMaxInvItem(stack, item->quantity) : 0;
  if (item->quantity < 1 || excess > 0) {
    return EndIncomplete(call);
  }
  if (!SlotHolds(game->items, item->id, item))
    return call.Fail("Could not remove item object from list for %s", name);
  if (!AddTakenUnits(game, item, stack, item->quantity, item->charges))
    return call.Fail("Could not apply inventory object for %s", name);
  UpdateStatusForItem(game, stack);
  game->items->Set(item->id, nullptr);
  const int removed = RemoveObjectFromCell(game, x, y, entry);
  delete item;
  RequestRedraw(game);
  if (!removed) return call.Fail("Could not remove item object from map for %s", name);
  return 1;
}

// The cell Get takes from: the party's, or the one -POS names.
struct GetCell {
  int x = 0, y = 0;
};

int TakeCell(GetCell& cell, CScriptOption& option) {
  cell.x = option.Int(0);
  cell.y = option.Int(1);
  return kOptionNext;
}

constexpr ScriptOptionRow<GetCell> kGetOptions[] = {{"-POS", TakeCell, 2}};

}  // namespace

int ScriptGet(CScriptCall& call) {
  CGame* game = call.game;
  GetCell cell{game->partyColumn, game->partyRow};
  if (!ReadScriptOptions(call, kGetOptions, cell)) return 0;
  const int x = cell.x, y = cell.y;
  const CGQMapEntry* entry = game->objectMap ? game->objectMap->GetTop(x, y, 0) : nullptr;
  if (!entry) {
    DebugMsgRaw("DBG (Get): Nothing to get");
    return EndIncomplete(call);
  }
  if (entry->kind == kQMapVehicle) return GetVehicleAtCell(call, entry, x, y);
  if (entry->kind == kQMapItem) return GetItemAtCell(call, entry, x, y);
  return call.Fail("Invalid type %d", entry->kind);
}
