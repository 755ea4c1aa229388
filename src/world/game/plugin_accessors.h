// What the exported plug-in functions read of the game. What they read of
// its script engine, and the one statement they may run on it, the script
// engine gives (script/plugins/plugin_statements.h).
#pragma once

#include <cstdint>

class CGame;
struct CGItem;

uint16_t GetDataID(const CGame* game);      // n of DATA<n>
// The active character's flag at a 1-based position into *value. 0 outside
// the list or without a character.
int GetGameFlag(const CGame* game, int position, uint8_t* value);
// The DARK value of the current map's game data; 0 without one.
uint8_t GetDarkness(const CGame* game);
// How many of the item definition the active character holds; 0 without
// one (a query never makes a stack).
int GetInvItemCount(const CGame* game, uint16_t defID);
