// The bytes are read as a trigger list of data set 1 over a 32 x 24 object
// map. A list that loads must survive its trigger save: saved, laid over a
// fresh load of the same list and saved again, the two saves are the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "gamedata/object_map.h"
#include "gamedata/trigger_list.h"

namespace {

std::string ReadAll(const char* path) {
  std::string bytes;
  FILE* file = fopen(path, "rb");
  if (!file) abort();
  int c;
  while ((c = getc(file)) != EOF) bytes.push_back(static_cast<char>(c));
  fclose(file);
  return bytes;
}

constexpr const char* kListPath = "DATA1/triglist1.dat";
constexpr const char* kSavePath = "save/Default1/trigsave1.dat";

CVPIList* LoadInto(CGQMap* qmap, CVPList** zones) {
  if (!qmap->Create(32, 24, 16)) abort();
  return LoadTriggerList("DATA1\\triglist1.dat", 1, qmap, zones);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loaders report on the console, which is standard output here.
  if (!freopen("/dev/null", "w", stdout)) abort();
  // A working directory of its own holds the data set and the save area.
  char pattern[] = "/tmp/trigger_list_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) abort();
  std::filesystem::current_path(pattern);
  std::filesystem::create_directories("DATA1");
  std::filesystem::create_directories("save/Default1");
  FILE* script = fopen("DATA1/script1.dat", "wb");
  if (!script) abort();
  fputs("SCRIPT: 1\n1 NOOP\nEND\n", script);
  fclose(script);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // List and embedded-script line counts (wherever they stand) of more digits
  // would only measure the allocator.
  if (FuzzHasLongNumber(data, size)) return 0;
  FILE* input = fopen(kListPath, "wb");
  if (!input) abort();
  fwrite(data, 1, size, input);
  fclose(input);

  // Without an object map or zones the same file only reports.
  FreeTriggerList(LoadTriggerList("DATA1\\triglist1.dat", 1, nullptr, nullptr));

  CGQMap qmap;
  CVPList* zones = nullptr;
  CVPIList* list = LoadInto(&qmap, &zones);
  if (!list) return 0;
  if (!SaveTriggerList(1, 1, list, &qmap)) abort();
  std::string first = ReadAll(kSavePath);
  FreeTriggerList(list);
  FreeZoneTriggerList(zones);

  CGQMap fresh;
  list = LoadInto(&fresh, &zones);
  if (!list) abort();
  if (!LoadSavedTriggerList(1, 1, list, &fresh)) abort();
  if (!SaveTriggerList(1, 1, list, &fresh)) abort();
  if (ReadAll(kSavePath) != first) abort();
  FreeTriggerList(list);
  FreeZoneTriggerList(zones);
  return 0;
}
