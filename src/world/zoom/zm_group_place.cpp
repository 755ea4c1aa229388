// Placing an encounter group on the zoom map and the encounter state it sets.
#include <algorithm>
#include <memory>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/rules/dice.h"
#include "world/creatures/creature_retreat.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/egroup_file.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zm_group.h"

namespace {

// The creatures of the cells, kind by kind as the entry list gives them (all
// of the definition without one). Cells are moved inside the map; one that
// finds no free cell is left out. The number placed.
int CreateGroupAt(CGame* game, std::vector<CZMCell> cells, uint16_t defID, const CZMEncSpecList* specs) {
  int placed = 0, position = 0, left = 0;
  uint16_t kind = defID;
  for (CZMCell cell : cells) {
    if (specs) {
      while (left <= 0) {
        if (++position > specs->GetSize()) return placed;
        if (const CZMEncSpec* spec = specs->GetAt(position)) {
          kind = spec->defID;
          left = spec->count;
          DebugMsg("Creating %d of type %d", spec->count, spec->defID);
        }
      }
      --left;
    }
    if (!FitZMCell(game, &cell)) continue;
    if (CreateApplyCreature(game, kind, cell.x, cell.y, 0)) ++placed;
  }
  return placed;
}

}  // namespace

void SetZoomMapGroupInfo(CGame* game, int total, const CZMEncSpecList* specs, const CZMEncInfo* stored,
                         const CGCreatureDef* def) {
  if (!game) return;
  SetKillTarget(game, ClampShort(total));
  game->closestTarget = 1;
  game->findEnemyDistOnMap = FitAmount<int16_t>(std::max(game->mapWidth, game->mapHeight) - 1);
  SetBattleGroup(game, ClampShort(specs ? specs->GetUsed() : 1), ClampShort(stored ? stored->initialTotal : total));
  const bool fearless = def && (def->behaviourFlags & kCreatureFearless);
  SetFleeThreshold(game, fearless ? 0 : HostileKillsToFlee(game, game->zmGroupInitialTotal));
}

int PlaceZoomMapGroup(CGame* game, uint16_t defID, int groupFile, int side, CZMEncInfo* stored,
                      const std::vector<CZMCell>* formation) {
  if (!game) return 0;
  if (defID == 0) return 1;
  const CGCreatureDef* def = DefinitionByID<CGCreatureDef>(game->creatureDefs, defID);
  if (!def) return 0;
  std::unique_ptr<CZMEncSpecList> made;
  const CZMEncSpecList* specs = nullptr;
  int total = 0;
  if (stored && stored->specs) {
    // The survivors stay with the record until they stand on the map.
    specs = stored->specs.get();
    total = specs->Total();
  } else if (def->eGroup != 0) {
    std::unique_ptr<CEGroup> group = LoadEGroup(game->dataSet, groupFile, def->eGroup, 0);
    if (!group || !ProcessEGroup(&made, &total, group.get(), defID)) return 0;
    specs = made.get();
  } else {
    total = std::max(1, DiceRoll(game->zoomEnemies[1], game->zoomEnemies[2], game->zoomEnemies[0]));
  }
  // No more creatures than the map has cells: the rest could never stand.
  total = std::min(total, game->mapWidth * game->mapHeight);
  std::vector<CZMCell> cells;
  if (formation && !formation->empty()) {
    total = std::min(total, static_cast<int>(formation->size()));
    cells = ZMGroupFormationCells(game->mapWidth, game->mapHeight, *formation, total, side);
  } else {
    CZMRowOptions options;
    const CGMapGameData* data = game->mapGameData;
    options.back = data && (data->flags & kMapFlagZMCBack) ? 1 : 0;
    options.widthAdjust = FitAmount<int8_t>(data ? data->zmCWOS : 0);
    cells = ZMGroupRowCells(game->mapWidth, game->mapHeight, total, side, &options);
  }
  if (cells.empty()) return 0;
  // The encounter is won by killing the creatures that found a place.
  const int placed = CreateGroupAt(game, std::move(cells), defID, specs);
  if (placed < 1) return 0;
  SetZoomMapGroupInfo(game, placed, specs, stored, def);
  if (stored) stored->specs.reset();
  return 1;
}
