// The bytes are a combined file shared by another player: unpacked as a named
// save in place of the running game's directory (SetupLoadFromArchive, as the
// load prompt does), then every file of it that a reader exists for is read
// by its reader, chosen by its name: version.dat, the character files, the
// maps' object lists and game data, stack orders, trigger saves and map cells:
// every reader a loaded save reaches, without the rest of a game's start.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/data_file.h"
#include "framework/files/files.h"
#include "framework/files/image_array.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "world/objects/stack_order_file.h"

namespace {

constexpr const char* kArchive = "shared.cf";
// Where a save archive is unpacked before it is loaded.
const std::string kSaveDir = FormatLoadDir(1);

void ReadVersion(const std::string&) {
  char* version = nullptr;
  LoadVersionFile(kSaveDir.c_str(), &version);
  free(version);
}

void ReadCharacter(const std::string& path) {
  auto pc = std::make_unique<CGPC>();
  if (!pc->InitNew(0)) abort();
  CIDString options;
  LoadPC(pc.get(), path.c_str(), &options);
}

void ReadMapFile(const std::string& path) {
  LoadMapGameDat(path.c_str(), 1);
  using Free = void (*)(CVPList*);
  const struct {
    char kind;
    Free free;
  } kLists[] = {{'C', FreeCreatureList}, {'L', FreeLocationList}, {'V', FreeVehicleList}, {'I', FreeItemList}};
  for (const auto& list : kLists) {
    CVPList* objects = nullptr;
    if (LoadObjectList(&objects, list.kind, path.c_str())) list.free(objects);
  }
}

void ReadStackOrder(const std::string& path) {
  CGQMap qmap;
  if (!qmap.Create(8, 8, 4)) abort();
  LoadQMapStackOrderFile(path.c_str(), &qmap, nullptr);
}

// Over the one trigger list of the data set, whatever number the save names.
void ReadTriggerSave(const std::string& path) {
  CGQMap qmap;
  CVPList* zones = nullptr;
  if (!qmap.Create(8, 8, 16)) abort();
  CVPIList* triggers = LoadTriggerList("DATA1\\triglist1.dat", 1, &qmap, &zones);
  if (!triggers) abort();
  CDataFile reader;
  if (reader.Open(path.c_str())) LoadSavedTriggerList(reader, triggers, &qmap);
  FreeTriggerList(triggers);
  FreeZoneTriggerList(zones);
}

void ReadMapCells(const std::string& path) {
  CBArray cells;
  cells.Load(path.c_str());
}

// A file name's reader: prefix, suffix, and whether digits must stand between.
struct Reader {
  const char* prefix;
  const char* suffix;
  bool numbered;
  void (*read)(const std::string& path);
};
const Reader kReaders[] = {
    {"version", ".dat", false, ReadVersion},   {"pc", ".dat", false, ReadCharacter},
    {"pc", ".dat", true, ReadCharacter},       {"pcid", ".dat", true, ReadCharacter},
    {"map", ".dat", true, ReadMapFile},        {"qmstack", ".dat", true, ReadStackOrder},
    {"trigsave", ".dat", true, ReadTriggerSave}, {"", ".map", true, ReadMapCells},
};

bool Matches(const Reader& reader, const char* name) {
  size_t length = strlen(name), prefix = strlen(reader.prefix), suffix = strlen(reader.suffix);
  if (length < prefix + suffix || strncmp(name, reader.prefix, prefix) != 0 ||
      strcmp(name + length - suffix, reader.suffix) != 0)
    return false;
  size_t digits = length - prefix - suffix;
  for (size_t i = prefix; i < prefix + digits; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return reader.numbered ? digits > 0 : digits == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEnterDataSet("whole_save_fuzz");
  if (mkdir("save", 0755) != 0) abort();
  FuzzWriteFile("DATA1/triglist1.dat", "LIST: 2\nT: 1 0 0\nP: 1 1\nSCRIPT: 1\n1 NOOP\nEND\nT: 2 0 1\nP: 2 2 3 3\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kArchive, data, size);
  if (SetupLoadFromArchive(kArchive, 1) != LoadSetup::kUnpacked) return 0;
  CDirIterator files;
  if (!files.Open(kSaveDir.c_str())) abort();  // a save that was set up must stand
  while (const char* name = files.NextFile()) {
    std::string path = kSaveDir + "\\" + name;
    for (const Reader& reader : kReaders)
      if (Matches(reader, name)) reader.read(path);
  }
  return 0;
}
