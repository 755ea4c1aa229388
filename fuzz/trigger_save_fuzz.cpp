// The bytes are read from memory as the trigger save trigsave1.dat of a fixed
// trigger list over a 16 x 12 object map. A save that is taken must survive
// the writer: saved, laid over a fresh load of the list and saved again, the
// two saves are the same. A save that is refused changes no cell.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/data_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 12;
constexpr const char* kSavePath = "save/Default1/trigsave1.dat";

// Five triggers, two automatic IDs, cells and a rectangle, one zone trigger.
constexpr const char* kList =
    "LIST: 5\n"
    "T: 3 0 0\nP: 1 1\nSCRIPT: 1\n1 NOOP\nEND\n"
    "T: 0 0 1\nP: 4 5 6 7\nSCRIPT: 1\n1 NOOP\nEND\n"
    "T: 9 0 0\nP: 15 11\nREMOVE\nSCRIPT: 1\n1 NOOP\nEND\n"
    "T: 0 0 0\nP: 0 11\nSCRIPT: 1\n1 NOOP\nEND\n"
    "ZLIST: 1\nZONE: ALL\nT: 20 0 0\nSCRIPT: 1\n1 NOOP\nEND\n";

CVPIList* LoadList(CGQMap* qmap, CVPList** zones) {
  if (!qmap->Create(kWidth, kHeight, 16)) abort();
  CVPIList* list = LoadTriggerList("DATA1\\triglist1.dat", 1, qmap, zones);
  if (!list) abort();
  return list;
}

std::vector<int16_t> Cells(const CGQMap& qmap) {
  std::vector<int16_t> cells;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) cells.push_back(qmap.GetTriggerFast(x, y));
  return cells;
}

// Saved, the save read back onto a fresh list and saved again: the same bytes.
void CheckRoundTrip(const CVPIList* list, const CGQMap& qmap) {
  if (!SaveTriggerList(1, 1, list, &qmap)) abort();
  std::string first = FuzzReadFile(kSavePath);
  CGQMap fresh;
  CVPList* zones = nullptr;
  CVPIList* again = LoadList(&fresh, &zones);
  if (!LoadSavedTriggerList(1, 1, again, &fresh) || !SaveTriggerList(1, 1, again, &fresh)) abort();
  if (FuzzReadFile(kSavePath) != first) abort();
  FreeTriggerList(again);
  FreeZoneTriggerList(zones);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEnterDataSet("trigger_save_fuzz");
  std::filesystem::create_directories("save/Default1");
  FuzzWriteFile("DATA1/triglist1.dat", kList);
  FuzzWriteFile("DATA1/script1.dat", "SCRIPT: 1\n1 NOOP\nEND\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGQMap qmap;
  CVPList* zones = nullptr;
  CVPIList* list = LoadList(&qmap, &zones);
  std::vector<int16_t> before = Cells(qmap);
  CDataFile file;
  if (!file.OpenMemory(data, size)) abort();
  if (LoadSavedTriggerList(file, list, &qmap))
    CheckRoundTrip(list, qmap);
  else if (Cells(qmap) != before)
    abort();  // a refused save leaves the cells as the list placed them
  FreeTriggerList(list);
  FreeZoneTriggerList(zones);
  return 0;
}
