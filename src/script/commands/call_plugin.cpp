// PICMD: a command text to the plug-ins; the reply is printed as it is.
#include <string>

#include "framework/text/text_console.h"
#include "script/commands/call_commands.h"
#include "script/dispatch/script_call.h"
#include "script/plugins/plugin_manager.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"

int ScriptPICMD(CScriptCall& call) {
  CGame* game = call.game;
  if (!game->plugIns) return call.Fail("Plugin manager not created");
  std::string reply;
  // The plug-in may come back in through the statements it runs.
  if (!EnterCalledDepth(call.engine, call.Name())) return call.FailQuiet();
  const int replied = game->plugIns->Command(call.Text(0), &reply);
  LeaveCalledDepth(call.engine);
  if (replied) TDPrintLineRaw(reply.c_str());
  return 1;
}
