#include "engine_layers.h"

#include "script/runners/script_layer.h"
#include "tools/tools_layer.h"

void ConnectEngineLayers() {
  InstallScriptRuns();
  InstallToolHooks();
}

namespace {
// Before any game is made: a test, a fuzz target or a benchmark that links
// the engine gets all of it, as the player's program does.
[[maybe_unused]] const bool kLayersConnected = [] {
  ConnectEngineLayers();
  return true;
}();
}  // namespace
