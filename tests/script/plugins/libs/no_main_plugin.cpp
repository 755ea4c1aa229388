// A test library that lacks the plug-in start entry point.
#include "script/plugins/plugin_api.h"

extern "C" const char* APIPlugInCommand(const char*) { return "never asked"; }
