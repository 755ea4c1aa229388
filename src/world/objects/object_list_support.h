// What the object-list operations of the four kinds share: looking up a
// definition or an object by its list position, loading a kind's list, and
// the steps of making an object from a definition ID, each step's failure
// reported for the operation with the kind's name in the message.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/object_map.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_state.h"
#include "world/objects/object_list_sources.h"

template <class Def>
Def* DefinitionByID(const CVPList* definitions, uint16_t id) {
  return definitions && id >= 1 ? static_cast<Def*>(definitions->GetAt(id - 1)) : nullptr;
}

template <class Object>
Object* ObjectAt(const CVPList* list, int position) {
  return list && position >= 1 ? static_cast<Object*>(list->GetAt(position - 1)) : nullptr;
}

// The old list of the kind and its objects freed, the new one loaded.
template <void (*FreeList)(CVPList*)>
int ReloadKindList(CGame* game, CVPList* CGame::* list, char kind) {
  if (!game) return 0;
  FreeList(game->*list);
  SetObjectList(game, list, nullptr);
  CVPList* loaded = nullptr;
  const int result = kind == 'L' ? LoadMapObjectListData(game, &loaded, kind) : LoadMapObjectList(game, &loaded, kind);
  SetObjectList(game, list, loaded);
  return result;
}

// The definition of the ID bound with ID 0 (the object is on no list yet).
// The definition, or null with "Undefined <kind> definition list", "Could
// not get definition <id>" or "Init failed".
template <class Def, class Object>
Def* SetUpFromDefinition(const CVPList* definitions, Object* object, uint16_t id, const char* operation,
                         const char* kind) {
  if (!definitions) {
    TDPrintLine("ERROR (%s): Undefined %s definition list", operation, kind);
    return nullptr;
  }
  Def* def = DefinitionByID<Def>(definitions, id);
  if (!def) {
    TDPrintLine("ERROR (%s): Could not get definition %d", operation, id);
    return nullptr;
  }
  if (!object->SetDef(0, def)) {
    TDPrintLine("ERROR (%s): Init failed", operation);
    return nullptr;
  }
  return def;
}

// A new object, or null with "Could not create <kind> object".
template <class Object>
std::unique_ptr<Object> NewObject(const char* operation, const char* kind) {
  std::unique_ptr<Object> object(new (std::nothrow) Object());
  if (!object) TDPrintLine("ERROR (%s): Could not create %s object", operation, kind);
  return object;
}

// How the steps of a CreateApply operation treat a kind.
template <class Object>
struct PlacedKind {
  CVPList* CGame::* list;
  const char* operation;  // "CreateApplyItem"
  const char* kind;       // "item"
  int growBy;             // 0: a full list refuses the object
  void (*setID)(Object* object, uint16_t id);
  int (*push)(CGame* game, Object* object);
  void (*setPosition)(Object* object, int x, int y);
  int (*setUp)(CGame* game, Object* object, uint16_t definitionID);
};

// The set-up object joins its list (its position becomes its ID) and goes
// on top of its cell; on any failure its slot is emptied again and it is
// deleted. The object, or null.
template <class Object>
Object* AddAndPush(CGame* game, std::unique_ptr<Object> object, const PlacedKind<Object>& kind) {
  CVPList* list = game->*kind.list;
  if (!list) {
    TDPrintLine("ERROR (%s): Undefined %s list", kind.operation, kind.kind);
    return nullptr;
  }
  int position = 0;
  const int added = kind.growBy ? list->AddGrow(&position, object.get(), kind.growBy) : list->Add(&position, object.get());
  if (!added) {
    TDPrintLine("ERROR (%s): Could not add %s to list", kind.operation, kind.kind);
    return nullptr;
  }
  kind.setID(object.get(), FitCode<uint16_t>(position));
  if (!kind.push(game, object.get())) {
    TDPrintLine("ERROR (%s): Could not push %s to map", kind.operation, kind.kind);
    list->Set(position, nullptr);
    return nullptr;
  }
  return object.release();
}

// Every object of the list with its definition, by position; one whose
// definition is missing is reported for the operation, handed to unbound
// and passed over. hold(object) first takes the objects that are not to be
// bound at all.
template <class Object, class Def, class Hold, class Body, class Unbound>
void ForEachWithDefinition(const CVPList* list, const CVPList* definitions, const char* operation, Hold hold,
                           Body body, Unbound unbound) {
  if (!list || !definitions) return;
  for (int position = 1; position <= list->GetSize(); ++position) {
    Object* object = ObjectAt<Object>(list, position);
    if (!object || hold(object)) continue;
    Def* def = DefinitionByID<Def>(definitions, object->defID);
    if (!def) {
      TDPrintLine("ERROR (%s): Could not get definition %d", operation, object->defID);
      unbound(object);
      continue;
    }
    body(object, def, FitCode<uint16_t>(position));
  }
}

template <class Object, class Def, class Hold, class Body>
void ForEachWithDefinition(const CVPList* list, const CVPList* definitions, const char* operation, Hold hold,
                           Body body) {
  ForEachWithDefinition<Object, Def>(list, definitions, operation, hold, body, [](Object*) {});
}

template <class Object>
bool HoldNone(const Object*) {
  return false;
}

// A new object of the definition at x, y, in its list and on the map; null
// on failure, with nothing of it left behind.
template <class Object>
Object* CreateApplyObject(CGame* game, uint16_t definitionID, int x, int y, const PlacedKind<Object>& kind) {
  if (!game) return nullptr;
  std::unique_ptr<Object> object = NewObject<Object>(kind.operation, kind.kind);
  if (!object) return nullptr;
  kind.setPosition(object.get(), x, y);
  if (!kind.setUp(game, object.get(), definitionID)) return nullptr;
  return AddAndPush(game, std::move(object), kind);
}

// The object of the kind's list that an object-map entry of the kind names.
template <class Object>
Object* ObjectOfEntry(const CGame* game, CVPList* CGame::* list, uint16_t kind, const CGQMapEntry* entry) {
  if (!game || !entry || entry->kind != kind) return nullptr;
  return ObjectAt<Object>(game->*list, entry->index);
}

// The object on top of the cell when it is of the kind (with wrap, a
// position beyond a wrapping edge too), else null.
template <class Object>
Object* ObjectOnTop(const CGame* game, CVPList* CGame::* list, uint16_t kind, int x, int y, int wrap) {
  return game ? ObjectOfEntry<Object>(game, list, kind, GetQMapObject(game, x, y, kind, wrap)) : nullptr;
}

template <class Object>
void SetHeadPosition(Object* object, int x, int y) {
  object->head.x = FitCode<int16_t>(x);
  object->head.y = FitCode<int16_t>(y);
}
