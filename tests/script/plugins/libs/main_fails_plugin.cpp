// A test plug-in whose start fails.
#include "script/plugins/plugin_api.h"

extern "C" int APIPlugInMain(void) { return 0; }

extern "C" const char* APIPlugInCommand(const char*) { return "never asked"; }
