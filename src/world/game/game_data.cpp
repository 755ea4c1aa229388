// Loading and freeing the scenario data of a game.
#include "world/game/game_data.h"

#include <cstdlib>
#include <memory>

#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/sound/sound_set.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/objdefs_file.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/stores/stores.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/terrain_groups.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"
#include "world/game/game.h"
#include "world/game/scenario_config.h"
#include "world/game/script_runs.h"

namespace {

template <class T, class Free>
void Release(T*& field, Free free) {
  if (field) free(field);
  field = nullptr;
}

void ReleaseText(char*& text) {
  free(text);
  text = nullptr;
}

}  // namespace

int LoadGameData(CGame* game) {
  if (!game) return 1;
  const int dataSet = game->dataSet;
  ReadConfigFile(game);
  // The configuration's PLUGIN and PLUGINCMD lines, in their order.
  LoadConfiguredPlugIns(game);
  LoadScenarioVersionFile(game);

  LoadCreateDefs(&game->creatureDefs, 'C', dataSet);
  LoadCreateDefs(&game->npcDefs, 'N', dataSet);
  LoadCreateDefs(&game->locationDefs, 'L', dataSet);
  LoadCreateDefs(&game->vehicleDefs, 'V', dataSet);
  LoadCreateDefs(&game->itemDefs, 'I', dataSet);

  game->terrainDefs = LoadScenarioTerrainDefs(dataSet);
  game->terrainGroups = LoadTerrainGroupInfo(dataSet);
  LoadStoreDefs(&game->stores, dataSet);
  LoadTreasureFile(&game->treasure, dataSet);
  game->treasureEx = LoadTreasureExFile(dataSet);
  LoadEffectsFile(&game->effects, dataSet);
  game->resistances = LoadScenarioResistanceList(dataSet);
  game->classes = LoadClassesFile(dataSet, nullptr);
  game->races = LoadClassesFile(dataSet, "RACES");
  game->genders = LoadClassesFile(dataSet, "GENDER");
  game->spells = LoadCSpellList(dataSet);

  game->soundSet = LoadScenarioSoundSet(dataSet);
  return 1;
}

void FreeGameData(CGame* game) {
  if (!game) return;
  ReleaseText(game->readyText);
  ReleaseText(game->wearText);
  Release(game->creatureDefs, FreeCreatureDefList);
  Release(game->npcDefs, FreeNPCDefList);
  Release(game->locationDefs, FreeLocationDefList);
  Release(game->vehicleDefs, FreeVehicleDefList);
  Release(game->itemDefs, FreeItemDefList);
  Release(game->terrainDefs, [](CVPIList* list) { FreeCountedArrayIList(std::unique_ptr<CVPIList>(list)); });
  Release(game->terrainGroups, [](CGTerrainGroupList* groups) { delete groups; });
  Release(game->stores, FreeStoreDefs);
  Release(game->treasure, FreeTreasureList);
  Release(game->treasureEx, FreeTreasureExList);
  Release(game->effects, FreeEffectTable);
  Release(game->resistances, [](CVPList* list) { FreeCountedArrayList(std::unique_ptr<CVPList>(list)); });
  Release(game->soundSet, DeleteSoundSet);
  Release(game->classes, FreeClassList);
  Release(game->races, FreeClassList);
  Release(game->genders, FreeClassList);
  Release(game->spells, [](CGCSpellList* spells) { delete spells; });
  Release(game->turnScript, FreeScript);
}
