// The engine's own control commands (IDs 1 to 22): a handler for each ID;
// the script keyword table gives the name their messages use and the
// arguments each needs.
#pragma once

class CScriptEngine;
class CScriptLine;

// Runs a line whose command ID is an engine command. A command that fails
// has printed its SCRIPT ERROR line; the engine then takes the ERROR state and
// reports the line, and the script goes on unless the command ended it.
void RunEngineCommand(CScriptEngine* engine, const CScriptLine* line);
