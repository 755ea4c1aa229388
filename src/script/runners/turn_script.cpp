#include "script/runners/turn_script.h"

#include <new>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "gamedata/scripts/script_file.h"
#include "script/dispatch/script_dispatch.h"
#include "script/dispatch/script_run_memory.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_layer.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"

namespace {

void RemoveTurnScript(CGame* game) {
  if (!game->turnScriptEngine) return;
  if (game->optionBits & kOptionTurnScriptDelete) {
    delete game->turnScriptEngine;
    game->turnScriptEngine = nullptr;
  } else {
    game->turnScriptEngine->Reset();
  }
  // Unbound, the old script is nobody's any more.
  FreeScript(game->turnScript);
  game->turnScript = nullptr;
}

int BindTurnScript(CGame* game, CVPIList* script) {
  if (game->turnScriptEngine) {
    game->turnScriptEngine->Reset();
  } else {
    game->turnScriptEngine = new (std::nothrow) CScriptEngine();
    if (!game->turnScriptEngine) {
      FreeScript(script);
      return 0;
    }
  }
  FreeScript(game->turnScript);
  game->turnScript = script;
  game->turnScriptEngine->SetScript(script);
  return 1;
}

// The change asked for while the turn script stepped, now that the step has
// returned and nothing runs on the old script or engine.
void ApplyWaitingChange(CGame* game) {
  const uint8_t change = game->turnScriptChange;
  CVPIList* next = game->nextTurnScript;
  game->turnScriptChange = kTurnScriptChangeNone;
  game->nextTurnScript = nullptr;
  if (change == kTurnScriptChangeRemove) RemoveTurnScript(game);
  else if (change == kTurnScriptChangeSet) BindTurnScript(game, next);
}

}  // namespace

int CScriptLayerRuns::SetTurnScript(CGame* game, uint16_t scriptID) const {
  if (!game) return 0;
  CVPIList* script = nullptr;
  if (scriptID != 0) {
    script = LoadNumberedScript(game->dataSet, scriptID);
    if (!script) return 0;
  }
  if (game->turnScriptRunning) {
    FreeScript(game->nextTurnScript);
    game->nextTurnScript = script;
    game->turnScriptChange = script ? kTurnScriptChangeSet : kTurnScriptChangeRemove;
    return 1;
  }
  if (!script) {
    RemoveTurnScript(game);
    return 1;
  }
  return BindTurnScript(game, script);
}

int RunTurnScript(CGame* game) {
  if (!game) return 0;
  // A command of the turn script that ends a turn calls in again: the step
  // running now goes on, a second one would re-enter the same engine.
  if (game->turnScriptRunning) return 1;
  CScriptEngine* engine = game->turnScriptEngine;
  if (!engine || engine->IsDone()) return 1;
  engine->ResetSteps();
  game->turnScriptRunning = 1;
  int result = 1;
  while (!engine->IsDone() && game->turnScriptChange == kTurnScriptChangeNone) {
    if (IsQuitPosted()) break;
    CScriptLine* line = engine->Step();
    if (line) {
      if (!DoScriptCommand(game, engine, line)) {
        result = 0;
        break;
      }
      RedrawAfterScriptCommand(game);
    }
    if (engine->IsWaiting()) break;
  }
  game->turnScriptRunning = 0;
  // What commands kept may not outlive the turn: objects die between portions.
  game->runMemory->ForgetPortion(engine);
  ApplyWaitingChange(game);
  game->redrawAfterCommand = 1;
  return result;
}

int CScriptLayerRuns::CheckRunTurnScript(CGame* game) const {
  if (!game) return 0;
  if (game->extraTurns != 0) return 1;
  if (RunTurnScript(game)) return 1;
  TDPrintLine("ERROR (CheckRunTurnScript): RunTurnScript failed");
  return 0;
}
