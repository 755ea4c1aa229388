// The one statement the exported plug-in functions may run on the game's own
// script engine, and what they read of that engine.
#pragma once

#include <cstdint>

class CGame;
class CScriptLine;

// One statement on the game's own engine, its pending tag cleared first,
// with a redraw when the statement asks for one. DoScriptLine's result.
int RunScriptCommandLine(CGame* game, CScriptLine* statement);
uint8_t GetScriptState(const CGame* game);  // the game engine's result state
uint16_t GetScriptTag(const CGame* game);   // the game engine's pending tag
