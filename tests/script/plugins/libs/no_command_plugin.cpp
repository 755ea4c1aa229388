// A test plug-in that starts, says so, and has no command entry point.
#include "script/plugins/plugin_api.h"

extern "C" int APIPlugInMain(void) {
  APIMessage("no-command plug-in started", 1);
  return 1;
}
