// What the position and tile commands share about the cells of the current
// map: whether a cell lies on it, the range messages for a coordinate that
// does not, whether its object stack is empty and the guards that end a
// command as incomplete.
#pragma once

#include <cstdint>

class CGame;
class CScriptCall;

int IsOnMap(const CGame* game, int x, int y);
// 1 when x lies in 0 to width - 1; else "Width out of range (%d, width %d)"
// (for the option when one is named) and the error path.
int CheckMapColumn(CScriptCall& call, const char* option, int x);
// The same for y: "Height out of range (%d, height %d)".
int CheckMapRow(CScriptCall& call, const char* option, int y);
// A cell on the map with no object on it; a cell off the map is never empty.
int IsCellEmpty(const CGame* game, int x, int y);
// A word that reads as 0 and begins with "-": an option where a number
// could stand.
int IsOptionWord(const char* word);
// -NB and -EMPTY: the statement ends, done in part (INC). 1.
int EndIncomplete(CScriptCall& call);
