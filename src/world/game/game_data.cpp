// Loading and freeing the scenario data of a game.
#include "world/game/game_data.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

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

// The data of a game or of a holder of the same fields, freed.
template <class Holder>
void FreeDataOf(Holder& data) {
  ReleaseText(data.readyText);
  ReleaseText(data.wearText);
  Release(data.creatureDefs, FreeCreatureDefList);
  Release(data.npcDefs, FreeNPCDefList);
  Release(data.locationDefs, FreeLocationDefList);
  Release(data.vehicleDefs, FreeVehicleDefList);
  Release(data.itemDefs, FreeItemDefList);
  Release(data.terrainDefs, [](CVPIList* list) { FreeCountedArrayIList(std::unique_ptr<CVPIList>(list)); });
  Release(data.terrainGroups, [](CGTerrainGroupList* groups) { delete groups; });
  Release(data.stores, FreeStoreDefs);
  Release(data.treasure, FreeTreasureList);
  Release(data.treasureEx, FreeTreasureExList);
  Release(data.effects, FreeEffectTable);
  Release(data.resistances, [](CVPList* list) { FreeCountedArrayList(std::unique_ptr<CVPList>(list)); });
  Release(data.soundSet, DeleteSoundSet);
  Release(data.classes, FreeClassList);
  Release(data.races, FreeClassList);
  Release(data.genders, FreeClassList);
  Release(data.spells, [](CGCSpellList* spells) { delete spells; });
}

// The tables a host may keep from game to game (LoadGameTables): all of
// them but the sound set, whose sounds hold devices of the running platform.
template <class Holder>
void ReadKeptTables(Holder& data, int dataSet) {
  LoadCreateDefs(&data.creatureDefs, 'C', dataSet);
  LoadCreateDefs(&data.npcDefs, 'N', dataSet);
  LoadCreateDefs(&data.locationDefs, 'L', dataSet);
  LoadCreateDefs(&data.vehicleDefs, 'V', dataSet);
  LoadCreateDefs(&data.itemDefs, 'I', dataSet);

  data.terrainDefs = LoadScenarioTerrainDefs(dataSet);
  data.terrainGroups = LoadTerrainGroupInfo(dataSet);
  LoadStoreDefs(&data.stores, dataSet);
  LoadTreasureFile(&data.treasure, dataSet);
  data.treasureEx = LoadTreasureExFile(dataSet);
  LoadEffectsFile(&data.effects, dataSet);
  data.resistances = LoadScenarioResistanceList(dataSet);
  data.classes = LoadClassesFile(dataSet, nullptr);
  data.races = LoadClassesFile(dataSet, "RACES");
  data.genders = LoadClassesFile(dataSet, "GENDER");
  data.spells = LoadCSpellList(dataSet);
}

// Calls visit(a's table, b's table) for each kept table, in one order.
template <class A, class B, class Visit>
void ForEachKeptTable(A& a, B& b, Visit visit) {
  visit(a.creatureDefs, b.creatureDefs);
  visit(a.npcDefs, b.npcDefs);
  visit(a.locationDefs, b.locationDefs);
  visit(a.vehicleDefs, b.vehicleDefs);
  visit(a.itemDefs, b.itemDefs);
  visit(a.terrainDefs, b.terrainDefs);
  visit(a.terrainGroups, b.terrainGroups);
  visit(a.stores, b.stores);
  visit(a.treasure, b.treasure);
  visit(a.treasureEx, b.treasureEx);
  visit(a.effects, b.effects);
  visit(a.resistances, b.resistances);
  visit(a.classes, b.classes);
  visit(a.races, b.races);
  visit(a.genders, b.genders);
  visit(a.spells, b.spells);
}

// The kept tables, moved from one holder (or game) to another.
template <class From, class To>
void MoveKeptTables(From& from, To& to) {
  ForEachKeptTable(from, to, [](auto*& field, auto*& into) { into = std::exchange(field, nullptr); });
}

// The same fields as FreeDataOf, moved from one holder (or game) to another.
template <class From, class To>
void MoveData(From& game, To& aside) {
  aside.readyText = std::exchange(game.readyText, nullptr);
  aside.wearText = std::exchange(game.wearText, nullptr);
  aside.soundSet = std::exchange(game.soundSet, nullptr);
  MoveKeptTables(game, aside);
}

bool HoldsKeptTables(const CGameDataAside& data) {
  bool holds = false;
  ForEachKeptTable(data, data, [&holds](const auto* table, const auto*) { holds = holds || table; });
  return holds;
}

int LoadTables(CGame* game) {
  const int dataSet = game->dataSet;
  LoadScenarioVersionFile(game);
  // Tables kept for the game are taken as they are.
  if (game->keptTables && HoldsKeptTables(*game->keptTables)) MoveKeptTables(*game->keptTables, *game);
  else ReadKeptTables(*game, dataSet);
  game->soundSet = LoadScenarioSoundSet(dataSet);
  return 1;
}

}  // namespace

int LoadGameData(CGame* game) {
  if (!game) return 1;
  ReadConfigFile(game);
  // The configuration's PLUGIN and PLUGINCMD lines, in their order.
  LoadConfiguredPlugIns(game);
  return LoadTables(game);
}

int ReloadGameData(CGame* game, CGameDataAside* old) {
  if (!game || !old) return 1;
  FreeDataOf(*old);
  MoveData(*game, *old);
  {
    // The plug-ins the first load asked for are loaded and were told already.
    CPlugInLinesIgnored plugInsLoaded;
    ReadConfigFile(game);
  }
  return LoadTables(game);
}

CGameDataAside::~CGameDataAside() { FreeDataOf(*this); }

void PutGameDataBack(CGame* game, CGameDataAside* old) {
  if (!game || !old) return;
  FreeDataOf(*game);
  MoveData(*old, *game);
}

namespace {

// Data a half-done restart left objects pointing into, by game.
std::vector<std::pair<const CGame*, std::unique_ptr<CGameDataAside>>>& KeptData() {
  static std::vector<std::pair<const CGame*, std::unique_ptr<CGameDataAside>>> kept;
  return kept;
}

}  // namespace

void KeepGameDataAside(CGame* game, CGameDataAside* old) {
  if (!game || !old) return;
  auto held = std::make_unique<CGameDataAside>();
  MoveData(*old, *held);
  KeptData().emplace_back(game, std::move(held));
}

int LoadGameTables(CGameDataAside* into, uint16_t dataSet) {
  if (!into) return 1;
  FreeDataOf(*into);
  ReadKeptTables(*into, dataSet);
  return 1;
}

void FreeGameData(CGame* game) {
  if (!game) return;
  // Tables kept for the game go back where they came from, if it holds none since.
  if (game->keptTables && !HoldsKeptTables(*game->keptTables)) MoveKeptTables(*game, *game->keptTables);
  FreeDataOf(*game);
  Release(game->turnScript, FreeScript);
  auto& kept = KeptData();
  std::erase_if(kept, [game](const auto& entry) { return entry.first == game; });
}
