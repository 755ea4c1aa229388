// Showing and hiding map objects.
#include "world/objects/map_object_state.h"

#include "framework/containers/vp_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"
#include "world/objects/location_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"
#include "world/objects/vehicle_list.h"

namespace {

// What the two operations need of an object, whatever its kind.
struct ObjectPlace {
  // A pointer, so that the shared code can change the state inside the object; it is valid only
  // while the object lives.
  uint8_t* state = nullptr;
  int x = -1, y = -1;
};

// For the kinds that keep state and position in a head; items hold them directly and use
// ItemPlace.
template <class T>
ObjectPlace HeadedPlace(void* object) {
  auto* headed = static_cast<T*>(object);
  return {&headed->head.state, headed->head.x, headed->head.y};
}

ObjectPlace ItemPlace(void* object) {
  auto* item = static_cast<CGItem*>(object);
  return {&item->state, item->x, item->y};
}

// Gives the four push functions, each with its own object type, one signature that fits KindRow.
// The general template has no body, so a new kind needs its own specialisation.
template <class T>
int PushAs(CGame* game, void* object);
template <>
int PushAs<CGCreature>(CGame* game, void* object) {
  return PushCreatureToMap(game, static_cast<CGCreature*>(object));
}
template <>
int PushAs<CGVehicle>(CGame* game, void* object) {
  return PushVehicleToMap(game, static_cast<CGVehicle*>(object));
}
template <>
int PushAs<CGLocation>(CGame* game, void* object) {
  return PushLocationToMap(game, static_cast<CGLocation*>(object));
}
template <>
int PushAs<CGItem>(CGame* game, void* object) {
  return PushItemToMap(game, static_cast<CGItem*>(object));
}

// The cast back to the real type is required: deleting through void* would not run the destructor.
template <class T>
void DeleteAs(void* object) {
  delete static_cast<T*>(object);
}

struct KindRow {
  uint16_t kind;
  // A member pointer, not a list: the list is looked up in the game on each call, so the row stays
  // right after a list is reloaded.
  CVPList* CGame::* list;
  ObjectPlace (*place)(void* object);
  int (*push)(CGame* game, void* object);
  void (*destroy)(void* object);
};

// The four functions of a row must agree on the type its list holds, because the objects pass
// between them as void* and the compiler cannot check it.
constexpr KindRow kKinds[] = {
    {kQMapCreature, &CGame::creatures, HeadedPlace<CGCreature>, PushAs<CGCreature>, DeleteAs<CGCreature>},
    {kQMapVehicle, &CGame::vehicles, HeadedPlace<CGVehicle>, PushAs<CGVehicle>, DeleteAs<CGVehicle>},
    {kQMapLocation, &CGame::locations, HeadedPlace<CGLocation>, PushAs<CGLocation>, DeleteAs<CGLocation>},
    {kQMapItem, &CGame::items, ItemPlace, PushAs<CGItem>, DeleteAs<CGItem>},
};

const KindRow* RowOfKind(uint16_t kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

int ShowMapObject(CGame* game, uint16_t kind, uint16_t index) {
  const KindRow* row = RowOfKind(kind);
  // Comes before the test of game, so a kind without a row gives 1 in any case.
  if (!row) return 1;
  if (!game) return 0;
  void* object = ObjectAt<void>(game->*row->list, index);
  if (!object) return 0;
  ObjectPlace place = row->place(object);
  // Shown twice, it would stand twice in its cell's stack.
  if (*place.state == 0 && game->objectMap && game->objectMap->FindObject(place.x, place.y, kind, index, nullptr))
    return 1;
  *place.state = 0;
  // By now the state is 0 and the object has no entry on its cell, so this push adds the only one.
  return row->push(game, object);
}

int HideOrDeleteMapObject(CGame* game, uint16_t kind, uint16_t index, int remove) {
  if (!game) return 0;
  const KindRow* row = RowOfKind(kind);
  if (!row) return RemoveKindFromCell(game, -1, -1, kind, index);
  CVPList* list = game->*row->list;
  void* object = ObjectAt<void>(list, index);
  if (!object) return 0;
  // Read before any deletion: x and y are copies, and the last line still needs them when the
  // object is gone.
  ObjectPlace place = row->place(object);
  if (remove) {
    // The position is emptied first; if that is refused, the object is not deleted and the list
    // keeps a valid pointer.
    if (!list->Set(index, nullptr)) return 0;
    row->destroy(object);
  } else {
    *place.state = 1;
  }
  return RemoveKindFromCell(game, place.x, place.y, kind, index);
}
