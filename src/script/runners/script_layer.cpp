/*
 * Makes and deletes the script objects the world uses and installs this layer behind its
 * interface.
 */
#include "script/runners/script_layer.h"

#include "script/dispatch/script_run_memory.h"
#include "script/engine/script_engine.h"

CScriptEngine* CScriptLayerRuns::MakeEngine() const { return new CScriptEngine; }

void CScriptLayerRuns::DeleteEngine(CScriptEngine* engine) const { delete engine; }

CScriptRunMemory* CScriptLayerRuns::MakeRunMemory() const { return new CScriptRunMemory; }

void CScriptLayerRuns::DeleteRunMemory(CScriptRunMemory* memory) const { delete memory; }

void InstallScriptRuns() {
  // Static because its address is handed over and must stay good after this call.
  static const CScriptLayerRuns runs;
  SetScriptRuns(&runs);
}
