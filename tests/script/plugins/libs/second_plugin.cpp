// A test plug-in that answers every "echo" in its own words and "second".
#include <cstring>
#include <string>

#include "script/plugins/plugin_api.h"

extern "C" int APIPlugInMain(void) { return 1; }

extern "C" const char* APIPlugInCommand(const char* command) {
  static std::string reply;
  if (strncmp(command, "echo ", 5) && strcmp(command, "second")) return nullptr;
  reply = std::string("second: ") + command;
  return reply.c_str();
}
