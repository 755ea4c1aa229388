// The sources of the current map's object lists, most recent first.
#include "world/objects/object_list_sources.h"

#include <memory>
#include <new>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "world/game/game.h"

int LoadMapObjectList(CGame* game, CVPList** list, char kind) {
  if (!game || !game->map || !list) return 0;
  if (kind != 'L') {
    // Only a file that is absent passes on to the next source: one that is
    // there and cannot be read fails, or the scenario's objects would come
    // back beside those the party took.
    const CGMapGameData* data = game->mapGameData;
    if (data && data->fBuffer) {
      const SavedListLoad buffered = LoadObjectListBufferMap(list, kind, game->groupBuffer, game->map->id);
      if (buffered != SavedListLoad::kAbsent) return buffered == SavedListLoad::kLoaded;
    }
    const SavedListLoad saved = LoadObjectListSaveMap(list, kind, game->dataSet, game->map->id);
    if (saved != SavedListLoad::kAbsent) return saved == SavedListLoad::kLoaded;
  }
  return LoadMapObjectListData(game, list, kind);
}

int LoadMapObjectListData(CGame* game, CVPList** list, char kind) {
  if (!game || !game->map || !list) return 0;
  const char* named = game->map->gameDataName;
  const int loaded = named && named[0] ? LoadObjectListDataNamed(list, kind, game->dataSet, named)
                                       : LoadObjectListDataMap(list, kind, game->dataSet, game->map->id);
  if (loaded) return 1;
  std::unique_ptr<CVPList> empty(new (std::nothrow) CVPList());
  if (!empty || !empty->Init(game->objectMapCapacity > 0 ? game->objectMapCapacity : 1)) return 0;
  *list = empty.release();
  return 1;
}
