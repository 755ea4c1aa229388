// The world's one way into the script engine, which stands above it (src/
// script): the runs the world starts for its events, the turn script, the
// scenario's plug-ins, and the engine's records the game holds, which the
// world knows only by name. The world cannot call up by name: it holds an
// interface, CScriptRuns, that the script layer fills in at start
// (InstallScriptRuns, script/runners/script_layer.h). The free functions
// below hand each call to the game's interface.
//
// Script files lie in the data set: "DATA<n>\script<id>.dat" and
// "DATA<n>\<file>" (script-rest.dat, script-yell.dat, script-win.dat,
// script-spell-<id>.dat). A name from data that would leave the data set is
// refused like an unreadable file. Runs nest up to a limit; the outermost
// uses the game's own engine.
#pragma once

#include <cstdint>
#include <memory>

class CGame;
class CScriptEngine;
class CScriptRunMemory;
class CVPIList;

// What the script layer does for the world; one each below. Installed once
// at start, before any game is made; a game holds the one installed when it
// was made (CGame::scriptRuns).
class CScriptRuns {
 public:
  virtual ~CScriptRuns() = default;
  virtual CScriptEngine* MakeEngine() const = 0;
  virtual void DeleteEngine(CScriptEngine* engine) const = 0;
  virtual CScriptRunMemory* MakeRunMemory() const = 0;
  virtual void DeleteRunMemory(CScriptRunMemory* memory) const = 0;
  virtual int RunScript(CGame* game, CVPIList* script) const = 0;
  virtual int RunScriptWithType(CGame* game, CVPIList* script, uint8_t scriptType, int freeScript) const = 0;
  virtual int RunScriptByID(CGame* game, uint16_t scriptID, uint8_t scriptType) const = 0;
  virtual int RunScriptFile(CGame* game, const char* fileName, int quiet) const = 0;
  virtual int SetTurnScript(CGame* game, uint16_t scriptID) const = 0;
  virtual int CheckRunTurnScript(CGame* game) const = 0;
  virtual int LoadConfiguredPlugIns(CGame* game) const = 0;
  virtual void DeletePlugInManager(CGame* game) const = 0;
};

// The script layer's interface, or null before it is installed. Without
// one a game has no engine and runs no scripts: each run fails (0), the
// turn script and the plug-ins are left alone (1).
void SetScriptRuns(const CScriptRuns* runs);
const CScriptRuns* InstalledScriptRuns();

// ---- What the game holds of the engine ----

struct CScriptEngineDelete {
  void operator()(CScriptEngine* engine) const;
};
struct CScriptRunMemoryDelete {
  void operator()(CScriptRunMemory* memory) const;
};
using ScriptEnginePtr = std::unique_ptr<CScriptEngine, CScriptEngineDelete>;
using ScriptRunMemoryPtr = std::unique_ptr<CScriptRunMemory, CScriptRunMemoryDelete>;

// A fresh engine (the game's own, level 0 of the runs), and the record of
// what script commands keep while the runs that made it last. Each game
// makes both when it is made.
ScriptEnginePtr MakeScriptEngine();
ScriptRunMemoryPtr MakeScriptRunMemory();

// ---- Runs ----

// Runs a loaded script to its end and leaves it loaded. 1, also when an
// engine command failed or the safety limit stopped it (the final state
// tells); 0 when a game command failed or no engine could be had. The final
// state goes to the game's last script state, and the game's own engine
// keeps its states and keywords until the next first-level run.
int RunScript(CGame* game, CVPIList* script);
// The script type for a run of a loaded script (a power's): NONE again after
// success. freeScript: the script is freed after the run.
int RunScriptWithType(CGame* game, CVPIList* script, uint8_t scriptType, int freeScript);
// "DATA<n>\script<id>.dat" run with the type, then freed; the type is NONE
// again after success. 0 with "ERROR (RunScript): Could not load script %d"
// or "ERROR (RunScript): Could not run script".
int RunScriptByID(CGame* game, uint16_t scriptID, uint8_t scriptType);
// "DATA<n>\<file>" with the script type untouched. quiet: a file that does
// not exist is no error (1, nothing printed); a file that exists and cannot
// be loaded is reported either way.
int RunScriptFile(CGame* game, const char* fileName, int quiet);

// ---- The turn script ----
// The current map's script that is continued for one portion after every
// turn, on an engine of its own.

// "DATA<n>\script<id>.dat" becomes the turn script; ID 0 removes it (the
// engine is deleted with TURNSCRIPTDELETE, else unbound and kept). A script
// that cannot be loaded: 0, nothing printed. Asked while the turn script
// steps, the change is made once that step has returned.
int SetTurnScript(CGame* game, uint16_t scriptID);
// The turn script's portion unless time stands still (extra turns): 1, or
// 0 with "ERROR (CheckRunTurnScript): RunTurnScript failed".
int CheckRunTurnScript(CGame* game);

// ---- Plug-ins ----

// The PLUGIN and PLUGINCMD lines the scenario configuration kept, in file
// order: the first PLUGIN line makes the manager (256 slots) and points the
// plug-ins' game at this one; each loads its library; each PLUGINCMD line
// after it sends its text and prints the reply as a line. A failed load is
// only reported. 1.
int LoadConfiguredPlugIns(CGame* game);
// Deletes the game's manager and lets go of the game as the plug-ins' one.
// The libraries stay loaded.
void DeletePlugInManager(CGame* game);
