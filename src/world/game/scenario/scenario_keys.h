// The keys of scenario.dat: one table of rows (key, field, form) in the
// order they are tested. A row's reader is bound to its field by a member
// pointer, so a field of another width or kind cannot be named by mistake.
#pragma once

#include <string>

class CGame;

// Applies one key and its value to the game. 1 when a row names the key,
// 0 for an unknown key (named by the caller). A value that is no number
// where one stands is named with the place given (a file's Where()).
int ApplyScenarioKey(CGame* game, const char* key, const char* value, const std::string& where = std::string());
