// The bytes become DFStrip.cfg; each value the reader keeps is at most 512
// characters long.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "tools/authoring/strip_config.h"

namespace {
const std::string kInputPath = FuzzTempFile("dfstrip_config_fuzz");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);
  CStripConfig config;
  LoadStripConfig(kInputPath.c_str(), &config);
  if (config.sourceDirectory.size() > 512 || config.destinationDirectory.size() > 512) abort();
  return 0;
}
