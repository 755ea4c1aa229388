// The demo's example plug-in: the chronicle of the Vale. It shows what a
// plug-in may do with the engine's four exports: print (APIMessage), ask
// about the game (APICommand), run a script statement (APIScriptCommand) and
// make the test call (APIAppTest). Build it as a shared library (-shared
// -fPIC); the scenario loads it with a PLUGIN line naming it inside its data
// set. Commands it answers: "chronicle" (the page so far), "remember <text>"
// (a line added) and "selftest" (every export once).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/plugins/plugin_api.h"

namespace {

std::vector<std::string> g_pages;  // what the chronicle remembers
std::string g_reply;               // valid until the next call, as promised

const char* Reply(const std::string& text) {
  g_reply = text;
  return g_reply.c_str();
}

std::string Ask(const char* query, const char* argument = nullptr) {
  const char* argv[] = {argument};
  const char* reply = APICommand(query, argument ? 1 : 0, argv);
  return reply ? std::string(reply) : std::string("none");  // copied at once
}

const char* Chronicle() {
  APIMessage("*** The Chronicle of the Vale ***", 1);
  for (size_t i = 0; i < g_pages.size(); ++i) {
    const std::string line = std::to_string(i + 1) + ". " + g_pages[i];
    APIMessage(line.c_str(), 1);
  }
  const std::string quest = Ask("GetFlag", "3") == "1" ? "The amulet is found." : "The amulet is still lost.";
  const char* argv[] = {quest.c_str()};
  APIScriptCommand("Message", 1, argv);
  return Reply(std::to_string(g_pages.size()) + " pages written");
}

const char* SelfTest() {
  APIAppTest();
  APIMessage("Chronicle: ", 0);
  APIMessage(("data in " + Ask("GetDataDir") + ", darkness " + Ask("GetDarkness")).c_str(), 1);
  const char* argv[] = {"12"};
  const int ran = APIScriptCommand("GOTO", 1, argv);
  return Reply("GOTO " + std::to_string(ran) + ", tag " + Ask("GetScriptTag") + ", state " + Ask("GetScriptState"));
}

}  // namespace

extern "C" int APIPlugInMain(void) {
  g_pages.clear();
  return 1;
}

extern "C" const char* APIPlugInCommand(const char* command) {
  if (!command) return nullptr;
  if (!strcmp(command, "chronicle")) return Chronicle();
  if (!strncmp(command, "remember ", 9)) {
    g_pages.emplace_back(command + 9);
    return nullptr;  // nothing to print: other plug-ins may answer
  }
  if (!strcmp(command, "selftest")) return SelfTest();
  return nullptr;
}
