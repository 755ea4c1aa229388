// What the exported plug-in functions read of the game and the one script
// statement they may run on the game's own engine.
#pragma once

#include <cstdint>

class CGame;
class CScriptLine;
struct CGItem;

// One statement on the game's own engine, its pending tag cleared first,
// with a redraw when the statement asks for one. DoScriptLine's result.
int RunScriptCommandLine(CGame* game, CScriptLine* statement);
uint8_t GetScriptState(const CGame* game);  // the game engine's result state
uint16_t GetScriptTag(const CGame* game);   // the game engine's pending tag
uint16_t GetDataID(const CGame* game);      // n of DATA<n>
// The active character's flag at a 1-based position into *value. 0 outside
// the list or without a character.
int GetGameFlag(const CGame* game, int position, uint8_t* value);
// The DARK value of the current map's game data; 0 without one.
uint8_t GetDarkness(const CGame* game);
// How many of the item definition the active character holds; 0 without
// one (a query never makes a stack).
int GetInvItemCount(const CGame* game, uint16_t defID);
