/*
 * Passes the world's script calls to a CScriptRuns and supplies the result when there is none.
 * Runs go through the interface the game holds, while engines and run memories are made and
 * deleted through the installed one, because a deleter is given no game. The installed interface
 * must therefore stay set until the last of them is deleted.
 */
#include "world/game/script_runs.h"

#include "gamedata/scripts/script_file.h"
#include "world/game/game.h"

namespace {
const CScriptRuns* g_installedRuns = nullptr;

const CScriptRuns* RunsOf(const CGame* game) { return game ? game->scriptRuns : nullptr; }
}  // namespace

void SetScriptRuns(const CScriptRuns* runs) { g_installedRuns = runs; }

const CScriptRuns* InstalledScriptRuns() { return g_installedRuns; }

// An engine or a memory exists only when an installed layer made it, and
// that layer deletes it.
void CScriptEngineDelete::operator()(CScriptEngine* engine) const {
  if (engine && g_installedRuns) g_installedRuns->DeleteEngine(engine);
}

void CScriptRunMemoryDelete::operator()(CScriptRunMemory* memory) const {
  if (memory && g_installedRuns) g_installedRuns->DeleteRunMemory(memory);
}

ScriptEnginePtr MakeScriptEngine() {
  // Without an interface the pointer is empty, and unique_ptr does not call its deleter for null.
  return ScriptEnginePtr(g_installedRuns ? g_installedRuns->MakeEngine() : nullptr);
}

ScriptRunMemoryPtr MakeScriptRunMemory() {
  return ScriptRunMemoryPtr(g_installedRuns ? g_installedRuns->MakeRunMemory() : nullptr);
}

int RunScript(CGame* game, CVPIList* script) {
  const CScriptRuns* runs = RunsOf(game);
  return runs ? runs->RunScript(game, script) : 0;
}

int RunScriptWithType(CGame* game, CVPIList* script, uint8_t scriptType, int freeScript) {
  const CScriptRuns* runs = RunsOf(game);
  // freeScript goes along with the script, so the free below must stay out of this path or the
  // script would be freed twice.
  if (runs) return runs->RunScriptWithType(game, script, scriptType, freeScript);
  if (freeScript) FreeScript(script);  // the caller gave it away either way
  return 0;
}

int RunScriptByID(CGame* game, uint16_t scriptID, uint8_t scriptType) {
  const CScriptRuns* runs = RunsOf(game);
  return runs ? runs->RunScriptByID(game, scriptID, scriptType) : 0;
}

int RunScriptFile(CGame* game, const char* fileName, int quiet) {
  const CScriptRuns* runs = RunsOf(game);
  return runs ? runs->RunScriptFile(game, fileName, quiet) : 0;
}

int SetTurnScript(CGame* game, uint16_t scriptID) {
  const CScriptRuns* runs = RunsOf(game);
  return runs ? runs->SetTurnScript(game, scriptID) : 0;
}

int CheckRunTurnScript(CGame* game) {
  // Tested apart because RunsOf gives null for a null game as well, which would end as 1 below.
  if (!game) return 0;
  const CScriptRuns* runs = RunsOf(game);
  return runs ? runs->CheckRunTurnScript(game) : 1;
}

int LoadConfiguredPlugIns(CGame* game) {
  const CScriptRuns* runs = RunsOf(game);
  // Unlike CheckRunTurnScript, a null game gives 1 here.
  return runs ? runs->LoadConfiguredPlugIns(game) : 1;
}

void DeletePlugInManager(CGame* game) {
  const CScriptRuns* runs = RunsOf(game);
  if (runs) runs->DeletePlugInManager(game);
}
