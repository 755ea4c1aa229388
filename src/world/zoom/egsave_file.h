// egsave<m>.dat in the running game's directory: the ZM encounter list of
// map m, the survivors of groups that chased the party.
#pragma once

#include <cstdint>
#include <string>

class CDataFile;
class CVPILinkedList;

// "EI: %d %d" (overland creature index, first total) per node, then with a
// entry list "SL: %d" (its slots) and "E: %d %d" (definition, count) per
// filled slot. An empty or missing list leaves no file behind, so that
// survivors that are gone do not come back with the next load. 1 / 0.
int SaveZMEncList(int dataSet, uint16_t mapID, const CVPILinkedList* list);
std::string EgsavePath(int dataSet, uint16_t mapID);  // save\Default<n>\egsave<m>.dat
// A new list, or none (no file, nothing in it, or a line refused; a file
// that is there and cannot be read is reported).
CVPILinkedList* LoadZMEncList(int dataSet, uint16_t mapID);
CVPILinkedList* LoadZMEncList(CDataFile& file);
// The map's saved list into *list (none when absent): 1, or 0 for a file
// that is there and cannot be read or holds no entry (named).
int LoadSavedZMEncList(int dataSet, uint16_t mapID, CVPILinkedList** list);
