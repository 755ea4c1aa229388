// Script: another script of the data set as a nested run.
#include "script/commands/call_commands.h"

#include <cstdint>

#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"

namespace {

struct ScriptRun {
  uint8_t keptSflag = 0;
  uint8_t sflag = 0;  // without -SFLAG the called script gets 0
  int fileName = 0;
  int passState = 0;
};

// -SFLAG C hands the caller's own value on.
int TakeSflag(ScriptRun& run, CScriptOption& option) {
  run.sflag = option.Text(0)[0] == 'C' ? run.keptSflag : option.Byte(0);
  return kOptionNext;
}

constexpr ScriptOptionRow<ScriptRun> kOptions[] = {
    {"-SFLAG", TakeSflag, 1},
    {"-FN", SetOptionFlag<&ScriptRun::fileName>, 0},
    {"-GETSTATE", SetOptionFlag<&ScriptRun::passState>, 0},
};

}  // namespace

int ScriptScript(CScriptCall& call) {
  CGame* game = call.game;
  const char* name = call.Text(0);
  const uint8_t keptRedraw = game->redrawAfterCommand;
  ScriptRun run;
  run.keptSflag = game->sflag;
  if (!ReadScriptOptions(call, kOptions, run, 1)) return 0;
  game->sflag = run.sflag;
  const int ran = run.fileName ? RunScriptFPData(game, name, game->scriptType, 0)
                               : RunScriptFPNamed(game, name, game->scriptType, 0);
  // After a failure the SFLAG value stays as the callee had it.
  if (!ran) return call.Fail("Failed to run script %s", name);
  game->sflag = run.keptSflag;
  game->redrawAfterCommand = keptRedraw;
  if (run.passState && call.engine) call.engine->SetState(game->lastScriptState);
  return 1;
}
