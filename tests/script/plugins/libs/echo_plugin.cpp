// A test plug-in that answers "echo <text>" and a few commands that drive
// the engine's exports; it is silent when loaded and passes on anything else.
#include <cstring>
#include <stdexcept>
#include <string>

#include "script/plugins/plugin_api.h"

namespace {
std::string g_reply;

const char* Keep(const std::string& text) {
  g_reply = text;
  return g_reply.c_str();
}

// A reply is copied at once: the next query overwrites it.
std::string Query(const char* command, const char* argument = nullptr) {
  const char* argv[] = {argument};
  const char* reply = APICommand(command, argument ? 1 : 0, argv);
  return reply ? reply : "(none)";
}
}  // namespace

extern "C" int APIPlugInMain(void) { return 1; }

extern "C" const char* APIPlugInCommand(const char* command) {
  if (!strncmp(command, "echo ", 5)) return Keep(command + 5);
  if (!strcmp(command, "goto")) {
    const char* argv[] = {"12"};
    const int ran = APIScriptCommand("GOTO", 1, argv);
    return Keep(std::to_string(ran) + " " + Query("GetScriptTag"));
  }
  if (!strcmp(command, "exports")) {
    APIAppTest();
    APIMessage("half %s ", 0);
    APIMessage("a line %d%n", 1);
    const char* argv[] = {"from the plug-in %s"};
    const int ran = APIScriptCommand("Message", 1, argv);
    return Keep(std::to_string(ran) + " " + Query("GetDataDir") + " " + Query("GetWorkDir"));
  }
  if (!strcmp(command, "null lists")) {
    const int ran = APIScriptCommand("Message", 1, nullptr);
    const char* reply = APICommand("RandomInt", 2, nullptr);
    const int noKeyword = APIScriptCommand(nullptr, 0, nullptr);
    return Keep(std::to_string(ran) + " " + (reply ? reply : "(none)") + " " + std::to_string(noKeyword));
  }
  if (!strcmp(command, "again")) {
    // Comes back in through PICMD until the engine refuses.
    const char* argv[] = {"again"};
    return Keep(std::to_string(APIScriptCommand("PICMD", 1, argv)));
  }
  if (!strcmp(command, "throw")) throw std::runtime_error("thrown by a plug-in");
  return nullptr;
}
