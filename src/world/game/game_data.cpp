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
#include "world/game/scenario/scenario_config.h"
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

// The readers and freers the kept tables' list names, where the table's own
// have another form.
template <char kKind>
CVPList* ReadDefinitions(int dataSet) {
  CVPList* list = nullptr;
  LoadCreateDefs(&list, kKind, dataSet);
  return list;
}
CVPTList* ReadStores(int dataSet) {
  CVPTList* stores = nullptr;
  LoadStoreDefs(&stores, dataSet);
  return stores;
}
CVPList* ReadTreasure(int dataSet) {
  CVPList* treasure = nullptr;
  LoadTreasureFile(&treasure, dataSet);
  return treasure;
}
CVPList* ReadEffects(int dataSet) {
  CVPList* effects = nullptr;
  LoadEffectsFile(&effects, dataSet);
  return effects;
}
CVPIList* ReadClasses(int dataSet) { return LoadClassesFile(dataSet, nullptr); }
CVPIList* ReadRaces(int dataSet) { return LoadClassesFile(dataSet, "RACES"); }
CVPIList* ReadGenders(int dataSet) { return LoadClassesFile(dataSet, "GENDER"); }
void FreeTerrainDefs(CVPIList* list) { FreeCountedArrayIList(std::unique_ptr<CVPIList>(list)); }
void FreeResistances(CVPList* list) { FreeCountedArrayList(std::unique_ptr<CVPList>(list)); }
void FreeTerrainGroups(CGTerrainGroupList* groups) { delete groups; }
void FreeSpells(CGCSpellList* spells) { delete spells; }

// The data of a game or of a holder of the same fields, freed.
template <class Holder>
void FreeDataOf(Holder& data) {
  ReleaseText(data.readyText);
  ReleaseText(data.wearText);
  Release(data.soundSet, DeleteSoundSet);
#define TQ_KEPT_TABLE(field, type, read, free, mark) Release(data.field, [](type* table) { free(table); });
#include "world/game/kept_table_list.h"
#undef TQ_KEPT_TABLE
}

// The tables a host may keep from game to game (LoadGameTables): all of
// them but the sound set, whose sounds hold devices of the running platform.
template <class Holder>
void ReadKeptTables(Holder& data, int dataSet) {
#define TQ_KEPT_TABLE(field, type, read, free, mark) data.field = read(dataSet);
#include "world/game/kept_table_list.h"
#undef TQ_KEPT_TABLE
  RefuseUndefinedGoods(data.stores, data.itemDefs, data.vehicleDefs);
}

// Calls visit(a's table, b's table) for each kept table, in one order.
template <class A, class B, class Visit>
void ForEachKeptTable(A& a, B& b, Visit visit) {
#define TQ_KEPT_TABLE(field, type, read, free, mark) visit(a.field, b.field);
#include "world/game/kept_table_list.h"
#undef TQ_KEPT_TABLE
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

std::vector<const void*> KeptTableRoots(const CGameDataAside& data) {
  std::vector<const void*> roots;
  ForEachKeptTable(data, data, [&roots](const auto* table, const auto*) { roots.push_back(table); });
  return roots;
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
