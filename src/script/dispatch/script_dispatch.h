// The game-level command executor: every statement the engine hands back
// (IDs 23 and up) reaches its handler through the keyword table
// (gamedata/scripts/script_keyword_list.h), after its minimum argument
// count has been checked.
#pragma once

#include <cstdint>

class CGame;
class CScriptCall;
class CScriptEngine;
class CScriptLine;

// A game command: 1 done (the run goes on), 0 failed through the error path
// (the run ends).
using ScriptCommandHandler = int (*)(CScriptCall& call);

// Runs one game statement on the engine it came from. No statement: 1. An ID
// without a handler (engine IDs, 0, 186 Test) prints
// "SCRIPT ERROR: Invalid command (%d)" and takes the error path: 0. A game
// command without a game fails with "No game" before its handler runs, so
// every handler has a game.
int DoScriptCommand(CGame* game, CScriptEngine* engine, CScriptLine* line);

// The handler of an ID, null when it has none.
ScriptCommandHandler GetScriptCommandHandler(uint16_t id);
// Puts another handler in an ID's row and gives the one it held. For tests
// that need a command doing what no built command does yet.
ScriptCommandHandler ReplaceScriptCommandHandler(uint16_t id, ScriptCommandHandler handler);
