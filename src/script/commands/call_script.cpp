// Script: another script of the data set as a nested run.
#include "script/commands/call_commands.h"

#include <iterator>

#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"

namespace {
constexpr ScriptOption kOptions[] = {{"-SFLAG", 1}, {"-FN", 0}, {"-GETSTATE", 0}};
}  // namespace

int ScriptScript(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const char* name = call.Text(0);
  const uint8_t keptSflag = game->sflag;
  const uint8_t keptRedraw = game->redrawAfterCommand;
  uint8_t sflag = 0;  // without -SFLAG the called script gets 0
  int fileName = 0, passState = 0;
  for (int i = 1; i < call.Count(); ++i) {
    const char* word = call.Text(i);
    const ScriptOption* option = CScriptCall::FindOption(word, kOptions);
    if (!option) return call.InvalidOption(word);
    if (!call.TakeOptionValues(&i, option->word, option->values)) return 0;
    if (option == &kOptions[0]) sflag = call.Text(i)[0] == 'C' ? keptSflag : call.Byte(i);
    else if (option == &kOptions[1]) fileName = 1;
    else passState = 1;
  }
  game->sflag = sflag;
  const int ran = fileName ? RunScriptFPData(game, name, game->scriptType, 0)
                           : RunScriptFPNamed(game, name, game->scriptType, 0);
  // After a failure the SFLAG value stays as the callee had it.
  if (!ran) return call.Fail("Failed to run script %s", name);
  game->sflag = keptSflag;
  game->redrawAfterCommand = keptRedraw;
  if (passState && call.engine) call.engine->SetState(game->lastScriptState);
  return 1;
}
