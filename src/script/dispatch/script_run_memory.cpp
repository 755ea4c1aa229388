/*
 * Drops what a turn-script portion or a run kept, with a run's end doing the portion's part first.
 */
#include "script/dispatch/script_run_memory.h"

#include "script/engine/script_engine.h"
#include "world/game/game.h"

void CScriptRunMemory::ForgetPortion(const CScriptEngine* engine) { refs.ForgetEngine(engine); }

void CScriptRunMemory::ForgetRun(CGame* game, const CScriptEngine* engine) {
  ForgetPortion(engine);
  const CScriptLine* statement = game->scriptObject.Get<CScriptLine>();
  // The engine must still have its script bound here: without one HoldsLine gives 0 and the
  // statement stays.
  if (statement && engine && engine->HoldsLine(statement)) game->scriptObject.Clear();
}
