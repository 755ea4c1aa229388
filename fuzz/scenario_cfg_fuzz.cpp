// The bytes become a data set's scenario.dat and also the file it may
// include as "inc.dat" (so the include and its nesting refusal are walked
// too), read into a fresh game object, which is then freed.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

#include "world/game/game.h"
#include "world/game/scenario/scenario_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterDataSet("scenario_cfg_fuzz");
  FuzzWriteFile("DATA1/scenario.dat", data, size);
  FuzzWriteFile("DATA1/inc.dat", data, size);
  CGame game;
  ReadConfigFile(&game);
  return 0;
}
