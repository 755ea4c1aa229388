// Where the current map's object lists come from when its state is made
// from disk: the group buffer directory of a buffered map (FBUFFER), else
// the running game's save directory, else the data set; an empty list when
// none of them has one. Locations always come from the data set.
#pragma once

class CGame;
class CVPList;

// kind: 'C', 'L', 'V' or 'I'. Fills *list (which must be empty) from the
// first source that has the kind's list. 1 / 0.
int LoadMapObjectList(CGame* game, CVPList** list, char kind);
// The data set's map file (the map's game-data file when it names one, else
// DATA<n>\map<m>.dat), else an empty list of the object-map capacity. 0
// only when the empty list cannot be made.
int LoadMapObjectListData(CGame* game, CVPList** list, char kind);
