/*
 * Passes typed lines to the plug-ins until an empty one ends the loop, printing the reply or a
 * warning for each. A line is remembered before it is sent, so what goes out is the text cut to
 * 512 characters, the same text "!!" sends again.
 */
#include <string>

#include "framework/text/text_console.h"
#include "script/plugins/plugin_manager.h"
#include "tools/consoles/console_line.h"
#include "tools/consoles/consoles.h"
#include "world/game/game.h"

namespace {

void Send(const CGame* game, const std::string& text) {
  std::string reply;
  if (game->plugIns->Command(text.c_str(), &reply)) TDPrintLineRaw(reply.c_str());
  else TDPrintLine("WARNING (PluginConsole): No plugin returned a value");
}

}  // namespace

int PluginConsole(CGame* game) {
  if (!game->plugIns) {
    TDPrintLine("ERROR (PluginConsole): Plugin manager not created");
    return 1;
  }
  TDPrintLine("*** Plugin Console ***");
  TDPrintLine("(<Return> to exit)");
  TDNewLine();
  CConsoleHistory history;
  std::string text;
  while (history.ReadLine(&text)) {
    if (text == "!!") {
      Send(game, history.Previous());
      continue;
    }
    if (text == "e") {
      history.PresetNext();
      continue;
    }
    history.Remember(text);
    Send(game, history.Previous());
  }
  return 1;
}
