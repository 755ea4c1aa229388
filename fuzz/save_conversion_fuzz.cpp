// The bytes are read from memory as saveconv.dat, for a save of version 1.0
// and for one without version. A command list that loads converts a fixed
// old save (trigger saves of lists 1 and 3, five and two slots, and one other
// file) into a new directory, which is emptied after each input: the sanitizers
// watch the reader and the rewriting of the trigger saves.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "framework/files/data_file.h"
#include "gamedata/saves/save_conversion.h"

namespace {

std::string TrigSave(int count) {
  return "KESTRELVAN1987 DATA V1\n\nTRIGGERS: " + std::to_string(count) +
         "\nT: 0 1 1\nT: 1 2 0\nREMOVE\n\nPOSITIONS: 10 10\nP: 4 4 2\nP: 0 9 1\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEnterDataSet("save_conversion_fuzz");
  std::filesystem::create_directories("old");
  FuzzWriteFile("old/trigsave1.dat", TrigSave(5));
  FuzzWriteFile("old/trigsave3.dat", TrigSave(2));
  FuzzWriteFile("old/pc.dat", "KESTRELVAN1987 DATA V1\n\nNAME: Kept\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* version : {"1.0", static_cast<const char*>(nullptr)}) {
    CDataFile file;
    if (!file.OpenMemory(data, size)) abort();
    CVPList* commands = LoadSaveConvList(file, version);
    if (!commands) continue;
    std::filesystem::create_directories("new");
    ConvertSave(commands, "old", "new", "2.0");
    FreeIDStringList(commands);
    std::filesystem::remove_all("new");
  }
  return 0;
}
