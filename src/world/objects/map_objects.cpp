// Loading and applying the current map's object lists.
#include "world/objects/map_objects.h"

#include <new>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/objects/object_tiles.h"

namespace {

struct ObjectKind {
  char letter;
  uint16_t qmapKind;
  CVPList* CGame::* list;
  const char* name;  // in the messages
};

// Loaded in this order, applied in the order of kApplyOrder.
const ObjectKind kKinds[] = {
    {'C', kQMapCreature, &CGame::creatures, "creature"},
    {'L', kQMapLocation, &CGame::locations, "location"},
    {'V', kQMapVehicle, &CGame::vehicles, "vehicle"},
    {'I', kQMapItem, &CGame::items, "item"},
};
const int kApplyOrder[] = {1, 3, 2, 0};

void FreeKindList(char letter, CVPList* list) {
  switch (letter) {
    case 'C': FreeCreatureList(list); break;
    case 'L': FreeLocationList(list); break;
    case 'V': FreeVehicleList(list); break;
    default: FreeItemList(list); break;
  }
}

// The saved lists of a map first; locations always come from the data set.
int LoadKindList(const CGame* game, const ObjectKind& kind, CVPList** list) {
  const uint16_t mapID = game->map->id;
  if (kind.letter != 'L' && LoadObjectListSaveMap(list, kind.letter, game->dataSet, mapID)) return 1;
  if (game->map->gameDataName && game->map->gameDataName[0])
    return LoadObjectListDataNamed(list, kind.letter, game->dataSet, game->map->gameDataName);
  return LoadObjectListDataMap(list, kind.letter, game->dataSet, mapID);
}

void* DefAt(const CVPList* defs, uint16_t id) { return defs && id >= 1 ? defs->GetAt(id - 1) : nullptr; }

// Binds one object; 1 with its position and whether it stands on the map.
int BindObject(CGame* game, uint16_t kind, int index, void* object, int* x, int* y, int* onMap) {
  switch (kind) {
    case kQMapCreature: {
      auto* creature = static_cast<CGCreature*>(object);
      if (!creature->SetDef(static_cast<uint16_t>(index),
                            static_cast<CGCreatureDef*>(DefAt(game->creatureDefs, creature->defID))))
        return 0;
      if (creature->npcID) creature->npc = static_cast<CGNPCDef*>(DefAt(game->npcDefs, creature->npcID));
      *x = creature->head.x, *y = creature->head.y, *onMap = creature->head.state == 0;
      return 1;
    }
    case kQMapVehicle: {
      auto* vehicle = static_cast<CGVehicle*>(object);
      if (!vehicle->SetDef(static_cast<uint16_t>(index),
                           static_cast<CGVehicleDef*>(DefAt(game->vehicleDefs, vehicle->defID))))
        return 0;
      *x = vehicle->head.x, *y = vehicle->head.y, *onMap = vehicle->head.state == 0;
      return 1;
    }
    case kQMapLocation: {
      auto* location = static_cast<CGLocation*>(object);
      if (!location->SetDef(static_cast<uint16_t>(index),
                            static_cast<CGLocationDef*>(DefAt(game->locationDefs, location->defID))))
        return 0;
      *x = location->head.x, *y = location->head.y, *onMap = location->head.state == 0;
      return 1;
    }
    default: {
      auto* item = static_cast<CGItem*>(object);
      if (!item->SetDef(static_cast<uint16_t>(index), static_cast<CGItemDef*>(DefAt(game->itemDefs, item->defID))))
        return 0;
      *x = item->x, *y = item->y, *onMap = item->state == 0;
      return 1;
    }
  }
}

int ApplyKind(CGame* game, const ObjectKind& kind) {
  CVPList* list = game->*kind.list;
  if (!list) return 0;
  for (int index = 1; index <= list->GetSize(); ++index) {
    void* object = list->GetAt(index - 1);
    if (!object) continue;
    int x = -1, y = -1, onMap = 0;
    if (!BindObject(game, kind.qmapKind, index, object, &x, &y, &onMap)) return 0;
    // An object off the map (or switched off) keeps its list place only.
    if (!onMap || x < 0 || y < 0 || x >= game->mapWidth || y >= game->mapHeight) continue;
    uint16_t overhead = 0, firstPerson = 0;
    GetObjectTiles(game, kind.qmapKind, static_cast<uint16_t>(index), &overhead, &firstPerson);
    if (!PlaceObjectTile(game, x, y, overhead, firstPerson, kind.qmapKind, static_cast<uint16_t>(index))) return 0;
  }
  return 1;
}

}  // namespace

int LoadMapObjectLists(CGame* game) {
  if (!game || !game->map) return 0;
  for (const ObjectKind& kind : kKinds) {
    CVPList*& field = game->*kind.list;
    CVPList* loaded = nullptr;
    if (!LoadKindList(game, kind, &loaded)) {
      // A map file without that section places none of the kind.
      loaded = new (std::nothrow) CVPList();
      if (loaded && !loaded->Init(1)) {
        delete loaded;
        loaded = nullptr;
      }
    }
    if (!loaded) {
      TDPrintLine("ERROR: Could not create %s list", kind.name);
      return 0;
    }
    FreeKindList(kind.letter, field);
    field = loaded;
  }
  return 1;
}

int ApplyMapObjectLists(CGame* game) {
  if (!game) return 0;
  for (int order : kApplyOrder) {
    if (!ApplyKind(game, kKinds[order])) {
      TDPrintLine("ERROR: Could not apply %s list", kKinds[order].name);
      return 0;
    }
  }
  return 1;
}
