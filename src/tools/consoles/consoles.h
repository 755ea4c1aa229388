// The script console, which runs typed script statements one at a time on
// the game's own engine, and the plug-in console, which sends typed command
// texts to the loaded plug-ins. Both give 1.
#pragma once

#include <string>
#include <vector>

class CGame;

int ScriptConsole(CGame* game);
int PluginConsole(CGame* game);

// A typed statement split as the console reads it: the keyword up to the
// first blank, then the arguments, blanks between them skipped, an argument
// in double quotes the text between the quotes.
struct CConsoleStatement {
  std::string keyword;
  std::vector<std::string> args;
};
CConsoleStatement SplitConsoleStatement(const std::string& text);
