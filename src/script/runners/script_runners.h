// The script runners: load a script, run it to its end on an engine and
// hand every game statement to the command executor. Runs nest up to
// kMaxScriptDepth deep; the outermost uses the game's own engine, each
// deeper one a fresh engine for the length of its run.
//
// Script files lie in the data set: "DATA<n>\script<id>.dat",
// "DATA<n>\script<name>.dat" and "DATA<n>\<file>" (script-rest.dat,
// script-yell.dat, script-win.dat, script-spell-<id>.dat). A name from data
// that would leave the data set is refused like an unreadable file.
#pragma once

#include <cstdint>

#include "script/dispatch/script_context.h"

class CGame;
class CScriptEngine;
class CScriptLine;
class CVPIList;

inline constexpr uint8_t kMaxScriptDepth = 8;

// "DATA<n>\script<id>.dat", or null. The caller frees it (FreeScript).
CVPIList* LoadScriptByID(CGame* game, uint16_t scriptID);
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
// Any path, run with the type; the type before it is put back after success.
int RunScriptFP(CGame* game, const char* path, uint8_t scriptType, int quiet);
int RunScriptFPData(CGame* game, const char* fileName, uint8_t scriptType, int quiet);   // "DATA<n>\<file>"
int RunScriptFPNamed(CGame* game, const char* name, uint8_t scriptType, int quiet);      // "DATA<n>\script<name>.dat"
// One statement on the engine: an engine command there, a game command
// through the executor; with redraw set, a redraw when the command asked for
// one. 1 / 0. A jump on an engine with no script bound becomes its pending tag.
int DoScriptLine(CGame* game, CScriptEngine* engine, CScriptLine* line, int redraw);

// After a game command: the redraw it asked for, when redrawing after
// commands is on. A failed redraw is only reported.
void RedrawAfterScriptCommand(CGame* game);
