// The script runners: load a script, run it to its end on an engine and
// hand every game statement to the command executor. Runs nest up to
// kMaxScriptDepth deep; the outermost uses the game's own engine, each
// deeper one a fresh engine for the length of its run. The runs the world
// starts are declared in its interface (world/game/script_runs.h); here are
// the rest, for the script engine's own callers.
#pragma once

#include <cstdint>

#include "world/game/script_context.h"
#include "world/game/script_runs.h"

class CGame;
class CScriptEngine;
class CScriptLine;
class CVPIList;

inline constexpr uint8_t kMaxScriptDepth = 8;

// "DATA<n>\script<id>.dat", or null. The caller frees it (FreeScript).
CVPIList* LoadScriptByID(CGame* game, uint16_t scriptID);
// Any path, run with the type; the type before it is put back after success.
int RunScriptFP(CGame* game, const char* path, uint8_t scriptType, int quiet);
int RunScriptFPData(CGame* game, const char* fileName, uint8_t scriptType, int quiet);   // "DATA<n>\<file>"
int RunScriptFPNamed(CGame* game, const char* name, uint8_t scriptType, int quiet);      // "DATA<n>\script<name>.dat"
// One statement on the engine: an engine command there, a game command
// through the executor; with redraw set, a redraw when the command asked for
// one. 1 / 0. A jump on an engine with no script bound becomes its pending tag.
int DoScriptLine(CGame* game, CScriptEngine* engine, CScriptLine* line, int redraw);

// How deep statements may call one another on one engine: RunCommands, a
// template, a plug-in command and the statements a plug-in runs, which may
// each come back in through another.
inline constexpr int kMaxCalledDepth = 32;
// Something the statement of that name calls, which may come back into the
// engine, counted in the engine's called depth. 0 past the depth with
// "SCRIPT ERROR (<name>): Commands call each other more than 32 deep"; else
// what the call gave.
int EnterCalledDepth(CScriptEngine* engine, const char* name);  // 1 entered, 0 refused
void LeaveCalledDepth(CScriptEngine* engine);
// DoScriptLine called from inside another statement, within the depth.
int RunCalledLine(CGame* game, CScriptEngine* engine, CScriptLine* line, const char* name, int redraw);

// After a game command: the redraw it asked for, when redrawing after
// commands is on. A failed redraw is only reported.
void RedrawAfterScriptCommand(CGame* game);
