// Names in cheat output: a record without a name prints as an empty one.
#pragma once

inline const char* CheatName(const char* name) { return name ? name : ""; }
