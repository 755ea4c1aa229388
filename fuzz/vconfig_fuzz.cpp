// The bytes become DATA1\VConfig.dat, read into a fresh first-person display
// and freed with it; the sanitizers watch the reader and the tables it sizes.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "display/first_person/first_person_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterDataSet("vconfig_fuzz");
  FuzzWriteFile("DATA1/VConfig.dat", data, size);
  CMVDisplay display;
  LoadCVMDisplayConfig(&display, 1);
  return 0;
}
