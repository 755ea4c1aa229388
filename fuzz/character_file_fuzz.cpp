// The bytes are read as a character file. A character that loads must
// survive the writer: what it writes reads back, and written again gives the
// same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"

#include "gamedata/character/character.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/objects/id_string.h"

namespace {

// Made once per run and removed at its end.
const std::string kInputPath = FuzzTempFile("character_file_fuzz");
const std::string kOutputPath = FuzzTempFile("character_file_fuzz_out");

std::unique_ptr<CGPC> NewPC() {
  auto pc = std::make_unique<CGPC>();
  if (!pc->InitNew(0)) abort();
  return pc;
}

std::string Written(const CGPC* pc, const CIDString& options) {
  if (!SavePC(pc, kOutputPath.c_str(), options.GetText())) abort();
  return FuzzReadFile(kOutputPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);

  std::unique_ptr<CGPC> pc = NewPC();
  CIDString options;
  if (!LoadPC(pc.get(), kInputPath.c_str(), &options)) return 0;
  std::string first = Written(pc.get(), options);
  std::unique_ptr<CGPC> again = NewPC();
  CIDString optionsAgain;
  if (!LoadPC(again.get(), kOutputPath.c_str(), &optionsAgain)) abort();
  if (Written(again.get(), optionsAgain) != first) abort();
  return 0;
}
