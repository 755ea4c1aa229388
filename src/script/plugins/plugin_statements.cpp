/*
 * Runs a plug-in's single statement on the game's own engine and reads that engine's state and
 * pending tag.
 */
#include "script/plugins/plugin_statements.h"

#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "world/game/game.h"

int RunScriptCommandLine(CGame* game, CScriptLine* statement) {
  if (!game || !statement) return 0;
  // Without this, GetScriptTag could still report a tag left by an earlier statement.
  game->scriptEngine->SetPendingTag(0);
  // A plug-in may run a statement that calls the plug-in again.
  return RunCalledLine(game, game->scriptEngine.get(), statement, "APIScriptCommand", 1);
}

uint8_t GetScriptState(const CGame* game) { return game ? game->scriptEngine->GetState() : 0; }

uint16_t GetScriptTag(const CGame* game) { return game ? game->scriptEngine->GetPendingTag() : 0; }
