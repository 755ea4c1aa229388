// Changing a map that its leaving kept on disk only: a command that began
// on it and ends after its script took the party away (a use's charge and
// guards, a chest's treasure taken, an unfinished trigger's encounter)
// writes its end there, as the map's next entry will read it: the running
// save's map<m>.dat, and the file buffer of its group while that group is
// still the current one. Each copy is read through its file's reader,
// changed, and written back whole through its writer.
#pragma once

#include <functional>

#include "world/maps/map_switch.h"

class CGame;
class CVPList;
struct CGMapGameData;

// One copy of the kept map: its game data (none in the file buffer, which
// holds only lists) and its creature, vehicle and item lists, each object
// bound to its definition as the map's entry binds it.
struct CKeptMapLists {
  CGMapGameData* gameData = nullptr;
  CVPList* creatures = nullptr;
  CVPList* vehicles = nullptr;
  CVPList* items = nullptr;
  int inSave = 0;  // the running save's copy
};

// change is run on each copy that holds the map and returns 1 when it
// changed it (that copy is then written back), else 0. The save's copy is
// changed in a stage of the running save, so a change that also writes
// another file of the save (its stack order) commits with it. A copy that cannot
// be read or written prints "ERROR (<command>): Could not save map <m>" (or
// "... buffer map <m>") after its reader's or writer's own line. 1 / 0.
int ChangeMapKeptOnDisk(CGame* game, const CMapKeptOnDisk& kept, const char* command,
                        const std::function<int(const CKeptMapLists&)>& change);
