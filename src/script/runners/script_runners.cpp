/*
 * Runs whole scripts from memory, by number or from a file, and single lines called from
 * elsewhere. The loading functions find the script and settle who frees it; RunScript then steps
 * an engine through it and gives the resulting lines to DoScriptCommand. Runs nest: the outermost
 * uses the game's own engine, a deeper one a temporary engine linked to the run around it. The
 * game's scriptDepth and innermostRun track this, and EndRun must undo them however a started run
 * ends.
 */
#include "script/runners/script_runners.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "framework/app_shell.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/scripts/script_file.h"
#include "script/dispatch/script_dispatch.h"
#include "script/dispatch/script_run_memory.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_layer.h"
#include "world/game/game.h"

namespace {

// Outcome of loading a script file.
enum class [[nodiscard]] Load { kLoaded, kMissing, kUnreadable };

// A script file by path: loaded whole, missing, or there and not loadable
// (unreadable, malformed, a directory). A partly read script is never given.
Load LoadScriptPath(CGame* game, const char* path, CVPIList** out) {
  *out = LoadScriptFile(path, game->dataSet);
  if (*out) return Load::kLoaded;
  // The difference matters to quiet callers: they pass over a missing file, but one that is there
  // and cannot be loaded is still reported.
  return FileExists(path) ? Load::kUnreadable : Load::kMissing;
}

// The same from the game's kept script files; handed back with Give.
Load TakeScriptPath(CGame* game, const char* path, CVPIList** out) {
  *out = game->scriptFiles.Take(path, game->dataSet);
  if (*out) return Load::kLoaded;
  return FileExists(path) ? Load::kUnreadable : Load::kMissing;
}

// For messages only. Data set 3 and "a.dat" give "DATA3\a.dat"; a null name gives just the prefix.
std::string DataSetPathForMessage(int dataSet, const char* name) {
  char prefix[32];
  snprintf(prefix, sizeof prefix, "DATA%d\\", dataSet);
  return std::string(prefix) + (name ? name : "");
}

// Ends a run: the level-0 engine is kept (unbound, or reset after a
// failure); a deeper one is deleted with its owner.
void EndRun(CGame* game, CScriptEngine* engine, CScriptEngine* outer, int failed) {
  --game->scriptDepth;
  game->innermostRun = outer;
  // Done while the engine still exists; a nested one is deleted as RunScript returns.
  game->runMemory->ForgetRun(game, engine);
  // The game's engine outlives the run, but the caller may free the script next, so the engine
  // must not keep pointing to it.
  if (engine == game->scriptEngine.get()) {
    if (failed) engine->Reset();
    else engine->SetScript(nullptr);
  }
  // RunScript's early failures set this to 1 as well, so a run cannot leave redrawing switched off
  // for what follows.
  game->redrawAfterCommand = 1;
}

}  // namespace

// A failed redraw is only printed; the script carries on.
void RedrawAfterScriptCommand(CGame* game) {
  if (game->redrawAfterCommand && game->redrawNeeded && !game->RedrawAll()) TDPrintLine("SCRIPT ERROR (Redraw): failed");
}

CVPIList* LoadScriptByID(CGame* game, uint16_t scriptID) {
  return game ? LoadNumberedScript(game->dataSet, scriptID) : nullptr;
}

int CScriptLayerRuns::RunScript(CGame* game, CVPIList* script) const {
  if (!game) return 0;
  if (!script) {
    game->redrawAfterCommand = 1;
    return 0;
  }
  // Checked before any state changes, so this return needs no EndRun. At most kMaxScriptDepth runs
  // can be active at once.
  if (game->scriptDepth >= kMaxScriptDepth) {
    TDPrintLine("ERROR (RunScript): Too many script engine instances nested (%d)", game->scriptDepth);
    game->redrawAfterCommand = 1;
    return 0;
  }
  std::unique_ptr<CScriptEngine> nested;
  CScriptEngine* engine = game->scriptEngine.get();
  // The outermost run clears what the last one left in the game's engine. A nested run needs an
  // engine of its own, because the one outside it is still in the middle of its script.
  if (game->scriptDepth == 0) {
    engine->Reset();
  } else {
    nested.reset(new (std::nothrow) CScriptEngine());
    if (!nested) {
      TDPrintLine("ERROR (RunScript): Could not allocate additional script engine instance");
      game->redrawAfterCommand = 1;
      return 0;
    }
    engine = nested.get();
  }
  ++game->scriptDepth;
  // The first level is the outermost run even while the turn script runs.
  CScriptEngine* outer = game->scriptDepth > 1 ? game->innermostRun : nullptr;
  engine->SetOuter(outer);
  game->innermostRun = engine;
  engine->SetScript(script);
  while (!engine->IsDone()) {
    // A posted quit leaves the loop without failing: the run is closed normally and returns 1.
    if (IsQuitPosted()) break;
    CScriptLine* line = engine->Step();
    // A step without a line does not end the run; it only leaves nothing to dispatch.
    if (!line) continue;
    if (!DoScriptCommand(game, engine, line)) {
      EndRun(game, engine, outer, 1);
      return 0;
    }
    RedrawAfterScriptCommand(game);
  }
  // A run stopped by a failed command returns earlier and does not store its state here.
  game->lastScriptState = engine->GetState();
  EndRun(game, engine, outer, 0);
  return 1;
}

int CScriptLayerRuns::RunScriptWithType(CGame* game, CVPIList* script, uint8_t scriptType, int freeScript) const {
  if (!game) return 0;
  game->scriptType = scriptType;
  const int result = RunScript(game, script);
  // The flag hands the script over: it is freed whether or not the run succeeded.
  if (freeScript) FreeScript(script);
  if (!result) {
    TDPrintLine("ERROR (RunScript): Could not run script");
    return 0;
  }
  // Success sets the type to none, whatever it was before, whereas RunScriptFP puts the earlier
  // type back.
  game->scriptType = kScriptTypeNone;
  return 1;
}

int CScriptLayerRuns::RunScriptByID(CGame* game, uint16_t scriptID, uint8_t scriptType) const {
  if (!game) return 0;
  CVPIList* script = LoadScriptByID(game, scriptID);
  if (!script) {
    TDPrintLine("ERROR (RunScript): Could not load script %d", scriptID);
    NoteUnreadLine("DATA" + std::to_string(game->dataSet) + "/script" + std::to_string(scriptID) + ".dat",
                   "ERROR (RunScript): Could not load script " + std::to_string(scriptID));
    return 0;
  }
  // The final 1 hands the loaded script over, so it must not be used or freed here afterwards.
  return RunScriptWithType(game, script, scriptType, 1);
}

int CScriptLayerRuns::RunScriptFile(CGame* game, const char* fileName, int quiet) const {
  if (!game) return 0;
  std::string path;
  CVPIList* script = nullptr;
  // Starting as unreadable means that a name DataSetFilePath refuses is reported even when quiet
  // is set.
  Load load = Load::kUnreadable;
  if (DataSetFilePath(game->dataSet, fileName, &path)) load = LoadScriptPath(game, path.c_str(), &script);
  else path = DataSetPathForMessage(game->dataSet, fileName);
  // With quiet, a missing file counts as success and nothing is run.
  if (load == Load::kMissing && quiet) return 1;
  if (load != Load::kLoaded) {
    TDPrintLine("ERROR (RunScript): Could not load script %s", path.c_str());
    NoteUnreadLine(path, "ERROR (RunScript): Could not load script");
    return 0;
  }
  // The script type is left alone, so the file runs under whatever type the game has at the time.
  const int result = RunScript(game, script);
  FreeScript(script);
  if (!result) TDPrintLine("ERROR (RunScript): Could not run script");
  return result;
}

int RunScriptFP(CGame* game, const char* path, uint8_t scriptType, int quiet) {
  if (!game) return 0;
  const uint8_t keptType = game->scriptType;
  CVPIList* script = nullptr;
  // A null or empty path counts as missing, so with quiet it returns 1 without a message.
  const Load load = path && *path ? TakeScriptPath(game, path, &script) : Load::kMissing;
  if (load == Load::kMissing && quiet) return 1;
  if (load != Load::kLoaded) {
    TDPrintLine("ERROR (RunScriptFP): Could not load script %s", path ? path : "");
    return 0;
  }
  game->scriptType = scriptType;
  const int result = RunScript(game, script);
  // The script belongs to the game's kept files, so it is given back, not freed, and before the
  // result is looked at, so that a failed run returns it too.
  game->scriptFiles.Give(script);
  if (!result) {
    TDPrintLine("ERROR (RunScriptFP): Could not run script");
    return 0;
  }
  game->scriptType = keptType;
  return 1;
}

int RunScriptFPData(CGame* game, const char* fileName, uint8_t scriptType, int quiet) {
  if (!game) return 0;
  std::string path;
  // A refused name fails here even with quiet, which only RunScriptFP applies, and only to missing
  // files.
  if (!DataSetFilePath(game->dataSet, fileName, &path)) {
    TDPrintLine("ERROR (RunScriptFP): Could not load script %s", DataSetPathForMessage(game->dataSet, fileName).c_str());
    return 0;
  }
  return RunScriptFP(game, path.c_str(), scriptType, quiet);
}

int RunScriptFPNamed(CGame* game, const char* name, uint8_t scriptType, int quiet) {
  // The name "12" gives "script12.dat"; a null name gives "script.dat".
  const std::string fileName = std::string("script") + (name ? name : "") + ".dat";
  return RunScriptFPData(game, fileName.c_str(), scriptType, quiet);
}

// Stops commands that keep calling each other before they use up the stack. Each 1 must be matched
// by one LeaveCalledDepth; after a 0 nothing was entered, so there is nothing to leave.
int EnterCalledDepth(CScriptEngine* engine, const char* name) {
  if (!engine) return 0;
  if (engine->GetCalledDepth() >= kMaxCalledDepth) {
    TDPrintLine("SCRIPT ERROR (%s): Commands call each other more than %d deep", name ? name : "", kMaxCalledDepth);
    return 0;
  }
  engine->EnterCalled();
  return 1;
}

void LeaveCalledDepth(CScriptEngine* engine) {
  if (engine) engine->LeaveCalled();
}

int RunCalledLine(CGame* game, CScriptEngine* engine, CScriptLine* line, const char* name, int redraw) {
  if (!EnterCalledDepth(engine, name)) return 0;
  const int result = DoScriptLine(game, engine, line, redraw);
  // Reached whether the line succeeded or failed, which keeps the count balanced.
  LeaveCalledDepth(engine);
  return result;
}

int DoScriptLine(CGame* game, CScriptEngine* engine, CScriptLine* line, int redraw) {
  if (!game || !engine || !line) return 0;
  CScriptLine* gameLine = engine->DoEngineCommand(line);
  // The engine gets the line first. Null means it left nothing for the game to do, which counts as
  // success and skips the redraw.
  if (!gameLine) return 1;
  if (!DoScriptCommand(game, engine, gameLine)) return 0;
  // Here the caller's redraw argument decides, and redrawAfterCommand is not consulted.
  if (redraw && game->redrawNeeded && !game->RedrawAll()) TDPrintLine("SCRIPT ERROR (Redraw): failed");
  return 1;
}
