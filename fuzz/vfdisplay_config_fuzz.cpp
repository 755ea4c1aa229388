// The bytes become DATA1\VFDisplay.cfg, read into a fresh display test's
// settings; what the reader keeps must be a list no longer than its count.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "tools/authoring/vframe_display_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterDataSet("vfdisplay_config_fuzz");
  FuzzWriteFile("DATA1/VFDisplay.cfg", data, size);
  CVFDisplayConfig config;
  LoadVFDisplayConfig("DATA1\\VFDisplay.cfg", &config);
  if (config.animationFrames.size() > 255) abort();
  return 0;
}
