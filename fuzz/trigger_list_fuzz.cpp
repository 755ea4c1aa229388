// The bytes are read as a trigger list of data set 1 over a 32 x 24 object
// map. A list that loads must survive its trigger save: saved, laid over a
// fresh load of the same list and saved again, the two saves are the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/maps/trigger_list.h"

namespace {

constexpr const char* kListPath = "DATA1/triglist1.dat";
constexpr const char* kSavePath = "save/Default1/trigsave1.dat";

CVPIList* LoadInto(CGQMap* qmap, CVPList** zones) {
  if (!qmap->Create(32, 24, 16)) abort();
  return LoadTriggerList("DATA1\\triglist1.dat", 1, qmap, zones);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A working directory of its own holds the data set and the save area.
  FuzzEnterDataSet("trigger_list_fuzz");
  std::filesystem::create_directories("save/Default1");
  FuzzWriteFile("DATA1/script1.dat", "SCRIPT: 1\n1 NOOP\nEND\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kListPath, data, size);

  // Without an object map or zones the same file only reports.
  FreeTriggerList(LoadTriggerList("DATA1\\triglist1.dat", 1, nullptr, nullptr));

  CGQMap qmap;
  CVPList* zones = nullptr;
  CVPIList* list = LoadInto(&qmap, &zones);
  if (!list) return 0;
  if (!SaveTriggerList(1, 1, list, &qmap)) abort();
  std::string first = FuzzReadFile(kSavePath);
  FreeTriggerList(list);
  FreeZoneTriggerList(zones);

  CGQMap fresh;
  list = LoadInto(&fresh, &zones);
  if (!list) abort();
  if (!LoadSavedTriggerList(1, 1, list, &fresh)) abort();
  if (!SaveTriggerList(1, 1, list, &fresh)) abort();
  if (FuzzReadFile(kSavePath) != first) abort();
  FreeTriggerList(list);
  FreeZoneTriggerList(zones);
  return 0;
}
