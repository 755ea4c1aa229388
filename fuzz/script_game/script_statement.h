// One script statement run on a game's own engine, as the script console
// runs it: for the targets that play the demo and for the demo's sweep
// (tests/sweep), which needs nothing else of the fuzz session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "tools/consoles/consoles.h"
#include "world/game/game.h"

namespace game_fuzz {

inline void RunStatementText(CGame* game, const std::string& text) {
  const CConsoleStatement statement = SplitConsoleStatement(text);
  CScriptLine line;
  line.SetCommandID(GetScriptCommandID(statement.keyword.c_str()));
  if (!statement.args.empty()) line.InitArgs(static_cast<int16_t>(statement.args.size()));
  for (size_t i = 0; i < statement.args.size(); ++i) line.SetArg(static_cast<int>(i), statement.args[i].c_str());
  game->scriptEngine->SetPendingTag(0);
  DoScriptLine(game, game->scriptEngine.get(), &line, 1);
}

}  // namespace game_fuzz
