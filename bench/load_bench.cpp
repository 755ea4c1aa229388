// Loading the demo data set through the engine's readers, beside reading the
// same files' bytes with read(). BENCH_GAME_DIR names the game directory that
// holds DATA1 (bench/run.sh sets it).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/containers/array_set.h"
#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/encounter_table.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/definitions/objdefs_file.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/tables/space_objects.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/terrain_groups.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"
#include "gamedata/maps/trigger_list.h"

namespace {

constexpr int kDataSet = 1;

struct DemoGame : BenchWindow {
  DemoGame() : BenchWindow(getenv("BENCH_GAME_DIR")) {}
};

// 1 when a reader handed out its result, which is freed either way.
template <class T, class Free>
int Loaded(T* result, Free free) {
  int made = result != nullptr;
  free(result);
  return made;
}

// Every definition file of the data set, each map's game data, trigger list
// and script, read through the engine's readers.
int LoadDemoDefinitions() {
  const char* kScripts[] = {"script1", "script3", "script5", "script10", "script11", "script13", "script14",
                            "script15", "script20", "script22", "script30", "script40", "script-rest",
                            "script-win", "script-yell", "script-spell-1", "script-spell-2",
                            "script-spell-3", "script-spell-4"};
  struct Kind {
    char letter;
    void (*free)(CVPList* list);
  };
  // Each kind of object definition is a section of objdefs.dat.
  const Kind kKinds[] = {{'C', FreeCreatureDefList}, {'N', FreeNPCDefList}, {'L', FreeLocationDefList},
                         {'V', FreeVehicleDefList},  {'I', FreeItemDefList}};
  int ok = 1;
  for (const Kind& kind : kKinds) {
    CVPList* list = nullptr;
    ok &= LoadCreateDefs(&list, kind.letter, kDataSet);
    kind.free(list);
  }
  CVPList* effects = nullptr;
  ok &= LoadEffectsFile(&effects, kDataSet);
  FreeEffectTable(effects);
  for (const char* section : {static_cast<const char*>(nullptr), "RACES", "GENDER"})
    ok &= Loaded(LoadClassesFile(kDataSet, section), FreeClassList);
  ok &= Loaded(LoadCSpellList(kDataSet), [](CGCSpellList* list) { delete list; });
  ok &= Loaded(LoadScenarioTerrainDefs(kDataSet),
               [](CVPIList* list) { FreeCountedArrayIList(std::unique_ptr<CVPIList>(list)); });
  ok &= Loaded(LoadTerrainGroupInfo(kDataSet), [](CGTerrainGroupList* list) { delete list; });
  ok &= Loaded(LoadScenarioResistanceList(kDataSet),
               [](CVPList* list) { FreeCountedArrayList(std::unique_ptr<CVPList>(list)); });
  ok &= Loaded(LoadScenarioSpaceList(kDataSet), FreeSpaceList);
  CGEncTable* encounters = nullptr;
  ok &= LoadEncTableFile(&encounters, kDataSet, 1);
  delete encounters;
  CVPList* treasure = nullptr;
  ok &= LoadTreasureDefs(&treasure, "DATA1\\treasure.dat");
  FreeTreasureList(treasure);
  ok &= Loaded(LoadTreasureExDefs("DATA1\\treasureex.dat"), FreeTreasureExList);
  for (uint16_t id = 1; id <= 5; ++id) ok &= LoadMapGameDatDataMap(kDataSet, id) != nullptr;
  for (uint16_t id = 1; id <= 4; ++id)
    ok &= Loaded(LoadTriggerListFile(kDataSet, id, nullptr, nullptr), FreeTriggerList);
  for (const char* name : kScripts) {
    std::string path = std::string("DATA1\\") + name + ".dat";
    ok &= Loaded(LoadScriptFile(path.c_str(), kDataSet), FreeScript);
  }
  return ok;
}

// Every definition file, map and tile of the data set read through the
// engine's loaders.
void BM_LoadDemoData(benchmark::State& state) {
  DemoGame game;
  for (auto _ : state) {
    for (const char* prefix : {"", "VM"}) {
      CTileSet* tiles = nullptr;
      CBArraySet* frames = nullptr;
      if (!LoadScenarioFSTS(&tiles, &frames, kDataSet, prefix)) state.SkipWithError("a tile set did not load");
      delete tiles;
      delete frames;
    }
    for (uint16_t id = 1; id <= 5; ++id) {
      CGMap* map = nullptr;
      if (!LoadCreateMapMS(&map, kDataSet, id)) state.SkipWithError("a map did not load");
      delete map;
    }
    CVPIList* vtiles = nullptr;
    CVPIList* vframes = nullptr;
    if (!LoadVFSetVTSet(&vtiles, &vframes, kDataSet)) state.SkipWithError("the vector sets did not load");
    FreeVTileSet(vtiles);
    FreeVFrameSet(vframes);
    if (!LoadDemoDefinitions()) state.SkipWithError("a definition file did not load");
  }
}
BENCHMARK(BM_LoadDemoData)->Unit(benchmark::kMillisecond);

// The reference: the bytes of every tile, map and data file of the data set
// (what `cat *.til *.map *.dat` reads), read with read() in this process.
void BM_LoadDemoDataRead(benchmark::State& state) {
  DemoGame game;
  std::vector<std::string> names;
  if (DIR* dir = opendir("DATA1")) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      for (const char* suffix : {".til", ".map", ".dat"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, suffix) == 0) names.push_back("DATA1/" + name);
    }
    closedir(dir);
  }
  if (names.empty()) {
    state.SkipWithError("no DATA1 in the game directory");
    return;
  }
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& name : names) {
      int file = open(name.c_str(), O_RDONLY);
      if (file < 0) continue;
      for (ssize_t got; (got = read(file, buffer.data(), buffer.size())) > 0;) total += static_cast<size_t>(got);
      close(file);
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LoadDemoDataRead)->Unit(benchmark::kMillisecond);

}  // namespace
