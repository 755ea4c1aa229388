/*
 * Runs typed statements through one script record that is used again for each of them. A line is
 * split into keyword and arguments, the keyword is looked up as a command id, the record is filled
 * and the engine runs it. "!!" runs the record again without parsing, while "e" goes back to the
 * remembered text, so the two can differ after a mistyped line.
 */
#include <iterator>
#include <memory>
#include <string>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "tools/consoles/console_line.h"
#include "tools/consoles/consoles.h"
#include "world/game/game.h"

// For SAY "a b" 5 the first blank is at 3, so the keyword is SAY and the arguments are a b and 5.
// A leading blank gives an empty keyword, and an unclosed quote takes the rest of the text.
CConsoleStatement SplitConsoleStatement(const std::string& text) {
  CConsoleStatement statement;
  size_t at = text.find(' ');
  statement.keyword = text.substr(0, at);
  while (at != std::string::npos && at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    if (text[at] == '"') {
      const size_t close = text.find('"', at + 1);
      statement.args.push_back(text.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1));
      at = close == std::string::npos ? std::string::npos : close + 1;
    } else {
      const size_t end = text.find(' ', at);
      statement.args.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
  }
  return statement;
}

namespace {

// The statement record filled from the text. 0 with the message when it
// names no command (the record is left as it was, so "!!" still repeats the
// last good statement) or an argument cannot be stored (*spoiled: the record
// was cleared and is no statement any more).
int MakeStatement(const std::string& text, CScriptLine* line, bool* spoiled) {
  *spoiled = false;
  const CConsoleStatement statement = SplitConsoleStatement(text);
  if (statement.keyword.empty()) {
    TDPrintLine("Invalid command");
    return 0;
  }
  const uint16_t id = GetScriptCommandID(statement.keyword.c_str());
  if (id == 0) {
    TDPrintLine("Invalid command %s", statement.keyword.c_str());
    return 0;
  }
  // The name is looked up before this point, because from here on the old statement is gone.
  line->Clear();
  *spoiled = true;
  line->SetCommandID(id);
  const int count = static_cast<int>(statement.args.size());
  if (count > 0 && !line->InitArgs(FitAmount<int16_t>(count))) return 0;
  for (int i = 0; i < count; ++i) {
    if (!line->SetArg(i, statement.args[static_cast<size_t>(i)].c_str())) {
      TDPrintLine("ERROR (console): Could not set arg %d (%s)", i, statement.args[static_cast<size_t>(i)].c_str());
      return 0;
    }
  }
  *spoiled = false;
  return 1;
}

void RunStatement(CGame* game, CScriptLine* line) {
  CScriptEngine& engine = *game->scriptEngine;
  // Cleared first, so a tag printed below was set during this run and is not left from an earlier
  // statement.
  engine.SetPendingTag(0);
  DoScriptLine(game, &engine, line, 1);
  // The index is the engine's state: 0 prints nothing, 1 to 3 print a name, and higher values
  // print as a number.
  static const char* const kStateNames[] = {nullptr, "ERROR", "ABORT", "INCOMPLETE"};
  const uint8_t state = engine.GetState();
  if (state < std::size(kStateNames)) {
    if (kStateNames[state]) TDPrintLine("Result state: %s", kStateNames[state]);
  } else {
    TDPrintLine("Result state: %d", state);
  }
  if (engine.GetPendingTag() != 0) TDPrintLine("Tag: %d", engine.GetPendingTag());
}

}  // namespace

int ScriptConsole(CGame* game) {
  TDPrintLine("*** Script Console ***");
  TDPrintLine("!!: Repeat");
  TDPrintLine("e: Edit previous command");
  TDPrintLine("t: Display tag");
  TDPrintLine("<Return>: Exit");
  TDNewLine();
  auto line = std::make_unique<CScriptLine>();
  bool made = false;
  CConsoleHistory history;
  std::string text;
  while (history.ReadLine(&text)) {
    if (text == "!!") {
      if (!made) TDPrintLine("No previous command defined");
      else RunStatement(game, line.get());
      continue;
    }
    if (text == "t") {
      TDPrintLine("Tag: %d", game->scriptEngine->GetPendingTag());
      continue;
    }
    if (text == "e") {
      history.PresetNext();
      continue;
    }
    // Remembered before it is checked, so "e" can bring back a mistyped statement for correction.
    history.Remember(text);
    bool spoiled = false;
    if (!MakeStatement(history.Previous(), line.get(), &spoiled)) {
      if (spoiled) made = false;
      continue;
    }
    made = true;
    RunStatement(game, line.get());
  }
  return 1;
}
