// The bytes become a data set's main.cfg (with an include of itself, so the
// include path is walked too) and are read into a fresh UI configuration.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "ui/game_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FuzzEnterDataSet("main_cfg_fuzz")) FuzzWriteFile("DATA1/extra.cfg", "TITLE: Included\nSCALE: 2\n");
  FuzzWriteFile("DATA1/main.cfg", data, size);
  CGameUI ui;
  ui.ReadConfig(nullptr);
  return 0;
}
