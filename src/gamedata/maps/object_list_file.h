// The object lists of a map file: after the map's game-data lines, one
// section per kind of object placed on the map,
//
//   CLIST: <capacity>        creatures   (C: id def x y; hp npc mode)
//   LLIST: <capacity>        locations   (L: id def x y; "name" map x y facing)
//   VLIST: <capacity>        vehicles    (V: id def x y hp)
//   ILIST: <capacity>        items       (I: id def x y; quantity charges)
//   ... keyword lines that modify the object begun last ...
//   END
//
// read into a new CVPList of instances at the position of their ID. ID 0
// takes the next automatic ID: a counter from 1, set by AUTOID:, which
// always stays above every ID read. Creatures, vehicles and items are
// written back (appended to a map save file); locations always come from
// the data set.
#pragma once

#include <cstdint>
#include <cstdio>

class CVPList;

// kind: 'C', 'L', 'V' or 'I'. 1 with the new list in *list (free it with the
// kind's Free...List); 0 with *list untouched.
int LoadObjectList(CVPList** list, char kind, const char* path);
int LoadObjectListDataMap(CVPList** list, char kind, uint16_t dataSet, uint16_t mapID);  // DATA<n>\map<m>.dat
int LoadObjectListDataNamed(CVPList** list, char kind, uint16_t dataSet, const char* name);  // DATA<n>\<name>.dat
// A list of a map file of a save or a buffer: loaded; absent, no file stands
// there (the caller takes its next source); or failed, the file is there
// but cannot be read, lacks the kind's list, or holds a line the writer
// never writes or one that fails: the load fails, its error line naming the
// file.
enum class [[nodiscard]] SavedListLoad { kFailed = 0, kLoaded = 1, kAbsent = 2 };
[[nodiscard]] SavedListLoad LoadSavedObjectList(CVPList** list, char kind, const char* path);
[[nodiscard]] SavedListLoad LoadObjectListSaveMap(CVPList** list, char kind, uint16_t dataSet, uint16_t mapID);  // save\Default<n>\map<m>.dat
[[nodiscard]] SavedListLoad LoadObjectListBufferMap(CVPList** list, char kind, uint16_t group, uint16_t mapID);  // save\Buffer<g>\map<m>.dat

// Creates (truncates) the file with the header line. 1 / 0.
int CreateOLSaveFile(const char* path);
int CreateOLSaveFileBuffer(uint16_t group, uint16_t mapID);
// Appends one section ('C', 'V' or 'I'); 1, also for a null list (nothing written).
int SaveObjectList(const char* path, const CVPList* list, char kind);
// One section written to an open file; 1 also for a null list.
int WriteObjectListSection(FILE* file, const CVPList* list, char kind);
int SaveObjectListSaveMap(const CVPList* list, char kind, uint16_t dataSet, uint16_t mapID);
int SaveObjectListBufferMap(const CVPList* list, char kind, uint16_t group, uint16_t mapID);
// save\Buffer<g>\map<m>.dat made anew with the three lists, written in one
// go. A buffer never outlives the run, so it is not put on the disk. 1 / 0.
int SaveObjectListsBufferMap(uint16_t group, uint16_t mapID, const CVPList* creatures, const CVPList* vehicles,
                             const CVPList* items);
