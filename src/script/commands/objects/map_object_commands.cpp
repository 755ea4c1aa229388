#include "script/commands/objects/map_object_commands.h"

#include <cstdio>
#include <cstring>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/objects/map_object_args.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"
#include "world/objects/map_object_state.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"

namespace {

struct KindWord {
  const char* word;
  uint16_t kind;
};

constexpr KindWord kPlaceKinds[] = {
    {"Creature", kQMapCreature}, {"Vehicle", kQMapVehicle}, {"Location", kQMapLocation}, {"Item", kQMapItem}};

const char* DefName(const CGCreature* creature) {
  return creature && creature->def && creature->def->head.name ? creature->def->head.name : "";
}

// ---- PlaceMapItem ----

// -POS x y: a coordinate below 0 keeps the item's own.
int PlaceAt(CGItem& item, CScriptOption& option) {
  int16_t x = 0, y = 0;
  if (!option.Names(0, &x) || !option.Names(1, &y))
    return option.call.FailOption(option.word, "Invalid position %s %s", option.Text(0), option.Text(1));
  if (x >= 0) item.x = x;
  if (y >= 0) item.y = y;
  return kOptionNext;
}

constexpr ScriptOptionRow<CGItem> kPlaceItemOptions[] = {{"-POS", PlaceAt, 2}};

// The options from argument 1 for one item. 1, or the error path.
int ReadPlaceItemOptions(CScriptCall& call, CGItem* item) {
  return ReadScriptOptions(call, kPlaceItemOptions, *item, 1) ? 1 : 0;
}

// ---- RemoveMapObj ----

struct CRemoval {
  uint16_t kind = 0;
  int remove = 0;  // -DELETE
  int failOK = 0;  // -FAILOK
};

constexpr ScriptOptionRow<CRemoval> kRemovalOptions[] = {
    {"-DELETE", SetOptionFlag<&CRemoval::remove>, 0},
    {"-FAILOK", SetOptionFlag<&CRemoval::failOK>, 0},
};

int RemoveScriptCreature(CScriptCall& call) {
  CGame* game = call.game;
  CGCreature* creature = game->scriptCreature.Get();
  if (!creature) return call.Fail("Could not get creature 0");
  const char* name = DefName(creature);
  // RemoveCreature frees the name with the creature: the message keeps a copy.
  char kept[128];
  snprintf(kept, sizeof kept, "%s", name);
  const int removed = RemoveCreature(game, creature);
  game->scriptCreature = nullptr;
  if (!removed) return call.Fail("Could not remove current creature object (%s)", kept);
  return 1;
}

// The script object as an item, when it is the current map's own: an item
// of an inventory or a container, or one taken off the list already,
// belongs to no list of the map and is refused. Without -DELETE the item is
// hidden, keeping its list place, so it is never left owned by nothing.
int RemoveScriptItem(CScriptCall& call, int remove) {
  CGame* game = call.game;
  CGItem* item = nullptr;
  if (!call.TakeScriptObject(&item)) return 0;
  if (!item) return call.Fail("Could not get item 0");
  if (ObjectAt<CGItem>(game->items, item->id) != item)
    return call.Fail("Could not remove current item object from list (%s)", ItemName(item));
  const int onMap = item->state == 0;
  item->state = 1;
  const int offCell = !onMap || RemoveKindFromCell(game, item->x, item->y, kQMapItem, item->id);
  char name[128];
  snprintf(name, sizeof name, "%s", ItemName(item));
  if (remove) {
    game->items->Set(item->id, nullptr);
    game->scriptObject.Clear();
    delete item;
  }
  if (!offCell) return call.Fail("Could not remove current item object from map (%s)", name);
  return 1;
}

// The script object must not keep naming an object deleted here.
void ForgetDeleted(CGame* game, uint16_t kind, const void* object) {
  if ((kind == kQMapItem && game->scriptObject.Get<CGItem>() == object) ||
      (kind == kQMapVehicle && game->scriptObject.Get<CGVehicle>() == object))
    game->scriptObject.Clear();
}

int RemoveByID(CScriptCall& call, const CRemoval& removal, uint16_t id) {
  CGame* game = call.game;
  if (id == 0) {
    if (removal.kind == kQMapCreature) return RemoveScriptCreature(call);
    if (removal.kind == kQMapItem) return RemoveScriptItem(call, removal.remove);
    return call.Fail("Removal of current object unsupported for type %s", call.Text(0));
  }
  CObjectPlace place;
  GetObjectPlace(game, removal.kind, id, &place);
  if (HideOrDeleteMapObject(game, removal.kind, id, removal.remove)) {
    if (removal.remove && place.object) ForgetDeleted(game, removal.kind, place.object);
    return 1;
  }
  if (removal.failOK) return 1;
  return call.Fail("Could not remove object %d", id);
}

// ---- SwapCreatureID ----

// The creature's own entry on its cell, or null for a creature held off
// the map, which has none to renumber.
CGQMapEntry* OwnEntry(const CGame* game, const CGCreature* creature, uint16_t index, int* missing) {
  *missing = 0;
  if (!creature || creature->head.state == kObjectOffMap) return nullptr;
  CGQMapEntry* entry =
      game->objectMap ? game->objectMap->FindObject(creature->head.x, creature->head.y, kQMapCreature, index, nullptr)
                      : nullptr;
  *missing = entry == nullptr;
  return entry;
}

}  // namespace

int ScriptPlaceMapObj(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  const char* type = call.Text(0);
  uint16_t kind = 0;
  for (const KindWord& row : kPlaceKinds)
    if (strcmp(type, row.word) == 0) kind = row.kind;
  if (kind == 0) return call.Fail("Invalid type \"%s\"", type);
  uint16_t first = 0, last = 0;
  if (!ReadObjectIDRange(call.Arg(1), &first, &last)) return call.RefuseName(1, "ID");
  for (int id = first; id <= last; ++id)
    if (!ShowMapObject(call.game, kind, FitCode<uint16_t>(id))) return call.Fail("Placement failed");
  RequestRedraw(call.game);
  return 1;
}

int ScriptPlaceMapItem(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  CGame* game = call.game;
  uint16_t first = 0, last = 0;
  if (!ReadObjectIDRange(call.Arg(0), &first, &last)) return call.Fail("Could not get item object %s", call.Text(0));
  for (int id = first; id <= last; ++id) {
    auto* item = ObjectAt<CGItem>(game->items, id);
    if (!item) return call.Fail("Could not get item object %d", id);
    // The options first: one that is refused leaves the item where it stood.
    const int16_t oldX = item->x, oldY = item->y;
    if (!ReadPlaceItemOptions(call, item)) {
      item->x = oldX, item->y = oldY;
      return 0;
    }
    // An item already on the map leaves its cell first: pushed again it
    // would stand twice, or be named by a cell it no longer lies on.
    if (item->state == 0) RemoveKindFromCell(game, oldX, oldY, kQMapItem, item->id);
    if (!PushItemToMap(game, item)) {
      item->state = 1;
      return call.Fail("Could not push item %d to map", id);
    }
    item->state = 0;
  }
  RequestRedraw(game);
  return 1;
}

int ScriptRemoveMapObj(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  CGame* game = call.game;
  CRemoval removal;
  removal.kind = ObjectKindOfLetter(call.Arg(0));
  if (removal.kind == 0) return call.Fail("Invalid type \"%s\"", call.Text(0));
  uint16_t first = 0, last = 0;
  if (strcmp(call.Text(1), "CPOS") == 0) {
    const CGQMapEntry* top = GetQMapObject(game, game->partyColumn, game->partyRow, 0, 0);
    if (!top || top->kind != removal.kind)
      return call.Fail("Could not remove current pos object for type %s", call.Text(0));
    first = last = top->index;
  } else if (!ReadObjectIDRange(call.Arg(1), &first, &last)) {
    return call.Fail("Could not remove object %s", call.Text(1));
  }
  if (!ReadScriptOptions(call, kRemovalOptions, removal, 2)) return 0;
  for (int id = first; id <= last; ++id)
    if (!RemoveByID(call, removal, FitCode<uint16_t>(id))) return 0;
  RequestRedraw(game);
  return 1;
}

int ScriptMoveMapObj(CScriptCall& call) {
  if (!call.Need(4)) return 0;
  CGame* game = call.game;
  const uint16_t kind = ObjectKindOfLetter(call.Arg(0));
  if (kind == 0) return call.Fail("Invalid type \"%s\"", call.Text(0));
  uint16_t id = 0;
  int16_t x = 0, y = 0;
  if (!call.Names(1, &id)) return call.Fail("Could not get object %d", call.Int(1));
  if (!call.Names(2, &x) || !call.Names(3, &y)) return call.Fail("Could not place object at %d %d", call.Int(2), call.Int(3));
  CObjectPlace place;
  if (kind == kQMapCreature && id == 0) {
    CGCreature* creature = game->scriptCreature.Get();
    id = creature ? creature->head.id : 0;
    if (!creature || ObjectAt<CGCreature>(game->creatures, id) != creature)
      return call.Fail("Could not get object %d", call.Int(1));
  }
  if (!GetObjectPlace(game, kind, id, &place)) return call.Fail("Could not get object %d", call.Int(1));
  const int16_t fromX = *place.x, fromY = *place.y;
  if (!MoveObjectEntry(call, kind, id, fromX, fromY, x, y)) return 0;
  RequestRedraw(game);
  *place.x = x;
  *place.y = y;
  return 1;
}

int ScriptSwapCreatureID(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  CGame* game = call.game;
  CVPList* list = game->creatures;
  uint16_t a = 0, b = 0;
  if (!call.Names(0, &a)) return call.Fail("Could not set creature 2 to %d", call.Int(0));
  if (!call.Names(1, &b)) return call.Fail("Could not set creature 1 to %d", call.Int(1));
  auto* first = list ? static_cast<CGCreature*>(list->Get(a)) : nullptr;
  auto* second = list ? static_cast<CGCreature*>(list->Get(b)) : nullptr;
  if (a == b) return 1;
  // A position outside the list can take no creature: the other would leave
  // the list for it and be owned by nothing, so nothing is changed.
  const int size = list ? list->GetSize() : 0;
  if (b < 1 || b > size || a < 1 || a > size) {
    if (b < 1 || b > size) TDPrintLine("SCRIPT ERROR (%s): Could not set creature 1 to %d", call.Name(), b);
    if (a < 1 || a > size) TDPrintLine("SCRIPT ERROR (%s): Could not set creature 2 to %d", call.Name(), a);
    return call.FailQuiet();
  }
  // The entries are found by the old positions before either changes.
  int firstMissing = 0, secondMissing = 0;
  CGQMapEntry* firstEntry = OwnEntry(game, first, a, &firstMissing);
  CGQMapEntry* secondEntry = OwnEntry(game, second, b, &secondMissing);
  int ok = 1;
  list->Set(b, first);
  list->Set(a, second);
  if (first) first->head.id = b;
  if (second) second->head.id = a;
  if (firstEntry) firstEntry->index = b;
  if (secondEntry) secondEntry->index = a;
  if (firstMissing) {
    TDPrintLine("SCRIPT ERROR (%s): Could not change position of creature 1", call.Name());
    ok = 0;
  }
  if (secondMissing) {
    TDPrintLine("SCRIPT ERROR (%s): Could not change position of creature 2", call.Name());
    ok = 0;
  }
  return ok ? 1 : call.FailQuiet();
}
