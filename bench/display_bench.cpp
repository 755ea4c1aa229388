// The two map views drawn from the demo data set, and loading the data set,
// beside copies of the same bytes. BENCH_GAME_DIR names the game directory
// that holds DATA1 (bench/run.sh sets it).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/maps/tile.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/app_shell.h"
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
#include "platform/platform.h"

namespace {

constexpr int kDataSet = 1;

struct DemoGame : BenchWindow {
  DemoGame() : BenchWindow(getenv("BENCH_GAME_DIR"), 960, 720) {}
};

struct OverheadView {
  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  CGMap* map = nullptr;
  CMDisplay display;
  int Load() {
    if (!LoadScenarioFSTS(&tiles, &frames, kDataSet, "") || !LoadCreateMapMS(&map, kDataSet, 1)) return 0;
    int width = 0, height = 0;
    display.SetTileSet(tiles, frames);
    display.GetFrameSize(&width, &height, nullptr);
    // The demo's configured area: 19 x 13 cells at scale 1.
    return display.SetArea(0, 0, 19, 13, 1) && display.SetMap(map);
  }
  ~OverheadView() {
    delete map;
    delete tiles;
    delete frames;
  }
};

void BM_OverheadFullRedraw(benchmark::State& state) {
  DemoGame game;
  OverheadView view;
  if (!game.ok || !view.Load()) {
    state.SkipWithError("the demo's map or tile set did not load");
    return;
  }
  for (auto _ : state) view.display.FullRedraw();
  int width = 0, height = 0;
  view.display.GetFrameSize(&width, &height, nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 19 * 13 * width * height * 4);
}
BENCHMARK(BM_OverheadFullRedraw);

// The same destination bytes (19 x 13 cells of 32 x 32 pixels) copied.
void BM_OverheadRedrawMemcpy(benchmark::State& state) {
  std::vector<uint32_t> from(19 * 32 * 13 * 32, 0x336699), to(from.size());
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OverheadRedrawMemcpy);

// SDL scaling the same picture into a window-sized surface.
void BM_OverheadRedrawSdlBlit(benchmark::State& state) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 19 * 32, 13 * 32, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 960, 720, 32, SDL_PIXELFORMAT_RGB888);
  if (!picture || !window) {
    state.SkipWithError("no SDL surfaces");
    return;
  }
  SDL_Rect target = {0, 0, 19 * 32, 13 * 32};
  for (auto _ : state) SDL_BlitScaled(picture, nullptr, window, &target);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(window);
}
BENCHMARK(BM_OverheadRedrawSdlBlit);

void BM_FirstPersonRender(benchmark::State& state) {
  DemoGame game;
  CVPIList* vtiles = nullptr;
  CVPIList* vframes = nullptr;
  CGMap* map = nullptr;
  CMVDisplay display;
  int ready = game.ok && LoadVFSetVTSet(&vtiles, &vframes, kDataSet) && LoadCreateMapMS(&map, kDataSet, 3) &&
              LoadCVMDisplayConfig(&display, kDataSet) && display.SetArea(0, 0, 1) &&
              display.SetTileSet(vtiles, vframes) && display.SetMap(map);
  if (!ready) {
    state.SkipWithError("the demo's dungeon did not load");
  } else {
    for (auto _ : state) display.Render();
  }
  delete map;
  FreeVTileSet(vtiles);
  FreeVFrameSet(vframes);
}
BENCHMARK(BM_FirstPersonRender);

void BM_FirstPersonMemcpy(benchmark::State& state) {
  std::vector<uint32_t> from(256 * 128, 0x112233), to(from.size());
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FirstPersonMemcpy);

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


}  // namespace
