// The keys of scenario.dat: one table of rows (key, field, form) in the
// order they are tested. A row's reader is bound to its field by a member
// pointer, so a field of another width or kind cannot be named by mistake.
#pragma once

class CGame;

// Applies one key and its value to the game. 1 when a row names the key,
// 0 for an unknown key (ignored by the caller).
int ApplyScenarioKey(CGame* game, const char* key, const char* value);
