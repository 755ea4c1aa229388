// The bytes become each of the smaller definition files of a data set in
// turn (effects, classes with its sections, complex spells, terrain, terrain
// groups, resistances, space objects, an encounter table), each loaded
// through its own reader and freed.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/encounter_table.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/tables/space_objects.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/terrain_groups.h"

namespace {

constexpr int kDataSet = 1;

void Write(const char* name, const uint8_t* data, size_t size) {
  FuzzWriteFile(std::string("DATA1/") + name, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loaders report on the console, which is standard output here.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterDataSet("definition_files_fuzz");

  Write("effects.dat", data, size);
  CVPList* effects = nullptr;
  LoadEffectsFile(&effects, kDataSet);
  FreeEffectTable(effects);

  Write("classes.dat", data, size);
  for (const char* section : {static_cast<const char*>(nullptr), "RACES", "GENDER"})
    FreeClassList(LoadClassesFile(kDataSet, section));

  Write("cspells.dat", data, size);
  delete LoadCSpellList(kDataSet);

  Write("Terrain.dat", data, size);
  FreeCountedArrayIList(std::unique_ptr<CVPIList>(LoadScenarioTerrainDefs(kDataSet)));

  Write("TerrainInfo.dat", data, size);
  delete LoadTerrainGroupInfo(kDataSet);

  Write("resistance.dat", data, size);
  FreeCountedArrayList(std::unique_ptr<CVPList>(LoadScenarioResistanceList(kDataSet)));

  Write("space.dat", data, size);
  FreeSpaceList(LoadScenarioSpaceList(kDataSet));

  Write("enctab1.dat", data, size);
  CGEncTable* table = nullptr;
  LoadEncTableFile(&table, kDataSet, 1);
  delete table;
  return 0;
}
