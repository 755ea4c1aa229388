// The bytes are read as a character file. A character that loads must
// survive the writer: what it writes reads back, and written again gives the
// same text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"

#include "gamedata/character.h"
#include "gamedata/character_file.h"
#include "gamedata/id_string.h"

namespace {

// Larger lists would only measure the allocator.
constexpr long kMaxListCount = 1 << 16;


const std::string& InputPath() {
  static const std::string path = FuzzTempFile("character_file_fuzz");
  return path;
}

const std::string& OutputPath() {
  static const std::string path = FuzzTempFile("character_file_fuzz_out");
  return path;
}

// The sizes of lists: the first number after FLAGS: and INV:, the second after MORALE:.
int HasLargeList(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* keyword : {"FLAGS:", "INV:", "MORALE:"}) {
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
      char* end = nullptr;
      const char* start = text.c_str() + at + strlen(keyword);
      if (std::labs(strtol(start, &end, 10)) > kMaxListCount) return 1;
      if (strcmp(keyword, "MORALE:") == 0 && std::labs(strtol(end, nullptr, 10)) > kMaxListCount) return 1;
    }
  }
  return 0;
}


std::unique_ptr<CGPC> NewPC() {
  auto pc = std::make_unique<CGPC>();
  if (!pc->InitNew(0)) abort();
  return pc;
}

std::string Written(const CGPC* pc, const CIDString& options) {
  if (!SavePC(pc, OutputPath().c_str(), options.GetText())) abort();
  return FuzzReadFile(OutputPath());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loaders report on the console, which is standard output here.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (HasLargeList(data, size)) return 0;
  FILE* input = fopen(InputPath().c_str(), "wb");
  if (!input) abort();
  fwrite(data, 1, size, input);
  fclose(input);

  std::unique_ptr<CGPC> pc = NewPC();
  CIDString options;
  if (!LoadPC(pc.get(), InputPath().c_str(), &options)) return 0;
  std::string first = Written(pc.get(), options);
  std::unique_ptr<CGPC> again = NewPC();
  CIDString optionsAgain;
  if (!LoadPC(again.get(), OutputPath().c_str(), &optionsAgain)) abort();
  if (Written(again.get(), optionsAgain) != first) abort();
  return 0;
}
