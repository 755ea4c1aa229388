// The bytes become DATA1\VConfig.dat, read into a fresh first-person display,
// applied to its area (the grids and the image the sizes make) and freed with
// it; the sanitizers watch the reader and the tables it sizes.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "display/first_person/first_person_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterDataSet("vconfig_fuzz");
  FuzzWriteFile("DATA1/VConfig.dat", data, size);
  CMVDisplay display;
  if (LoadCVMDisplayConfig(&display, 1)) display.SetArea(0, 0, 1);
  return 0;
}
