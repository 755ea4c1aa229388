// The script layer's side of the world's interface (world/game/script_runs.h):
// the runs, the turn script and the plug-ins as this layer does them, each
// defined with its own (script_runners.cpp, turn_script.cpp,
// plugin_context.cpp). The world and everything else call them through the
// free functions of that interface; InstallScriptRuns fills it in.
#pragma once

#include <cstdint>

#include "world/game/script_runs.h"

class CGame;
class CScriptEngine;
class CScriptRunMemory;
class CVPIList;

class CScriptLayerRuns final : public CScriptRuns {
 public:
  CScriptEngine* MakeEngine() const override;
  void DeleteEngine(CScriptEngine* engine) const override;
  CScriptRunMemory* MakeRunMemory() const override;
  void DeleteRunMemory(CScriptRunMemory* memory) const override;
  int RunScript(CGame* game, CVPIList* script) const override;
  int RunScriptWithType(CGame* game, CVPIList* script, uint8_t scriptType, int freeScript) const override;
  int RunScriptByID(CGame* game, uint16_t scriptID, uint8_t scriptType) const override;
  int RunScriptFile(CGame* game, const char* fileName, int quiet) const override;
  int SetTurnScript(CGame* game, uint16_t scriptID) const override;
  int CheckRunTurnScript(CGame* game) const override;
  int LoadConfiguredPlugIns(CGame* game) const override;
  void DeletePlugInManager(CGame* game) const override;
};

// Makes this layer the one the world's games run their scripts with. Once
// at start, before any game is made (engine_layers.cpp); again changes nothing.
void InstallScriptRuns();
