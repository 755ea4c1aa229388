// The bytes are read, straight from memory, as each of the smaller definition
// files of a data set in turn (effects, classes with its sections, complex
// spells, terrain, terrain groups, resistances, space objects, an encounter
// table), each through its own reader, and freed.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz_support.h"

#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/data_file.h"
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

// Each reader gets a reader of its own over the same bytes.
struct Input {
  const uint8_t* data;
  size_t size;
  CDataFile& Open(CDataFile& file) const {
    if (!file.OpenMemory(data, size)) abort();
    return file;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Input input{data, size};
  {
    CDataFile file;
    CVPList* effects = nullptr;
    LoadEffectTable(&effects, input.Open(file), kDataSet);
    FreeEffectTable(effects);
  }
  for (const char* section : {static_cast<const char*>(nullptr), "RACES", "GENDER"}) {
    CDataFile file;
    FreeClassList(LoadCreateClassList(input.Open(file), section));
  }
  {
    CDataFile file;
    delete LoadCSpellList(input.Open(file));
  }
  {
    CDataFile file;
    FreeCountedArrayIList(std::unique_ptr<CVPIList>(LoadTerrainDefs(input.Open(file))));
  }
  {
    CDataFile file;
    delete LoadTerrainGroupInfo(input.Open(file));
  }
  {
    CDataFile file;
    FreeCountedArrayList(std::unique_ptr<CVPList>(LoadResistanceList(input.Open(file))));
  }
  {
    CDataFile file;
    FreeSpaceList(LoadSpaceList(input.Open(file)));
  }
  {
    CDataFile file;
    CGEncTable* table = nullptr;
    LoadEncTable(&table, input.Open(file));
    delete table;
  }
  return 0;
}
