// The line forms of items held in lists, vehicles carried or ridden, and
// container contents, shared by the map object lists and the character file:
//
//   item entries   "<id> <def> <qty>" joined by "; " on an INV: or INVEX: line
//   secondary      CHARGES: <n> | V: <vehicle line> | VNAME: "<name>" | SECCHECK
//                  (they apply to the entry read last)
//   vehicle line   V: <id> <def> <x> <y> <hp>
//   container      INV: <weight>; <entries> ... END
//
// Readers take the data-file reader standing behind the line's keyword;
// writers end every line with a single line feed.
#pragma once

#include <cstdio>

class CDataFile;
class CVPLinkedList;
class CVPList;
struct CIContainer;
struct CGItem;
struct CGVehicle;
struct CVPNode;

// The entry read last, for the secondary lines that follow it. An entry that
// was dropped (its position outside the list) leaves item null and dropped
// set, so its secondary lines are passed over instead of failing the load.
struct CLastItem {
  CGItem* item = nullptr;
  int dropped = 0;
  // The first entry dropped for an ID outside its list (0 among them: an
  // item at no place), and the list's size: a save's reader refuses the
  // file for it.
  int outside = 0;
  int outsideID = 0;
  int outsideOf = 0;
};

// The entries of the rest of the line into a 1-based item list at the
// position of their ID. An ID outside the list is reported and the entry
// dropped; an entry for a filled position replaces (and frees) the old one.
// 0 for a definition ID of 0.
int LoadInventoryEntry(CDataFile* reader, CVPList* items, CLastItem* last);
// The entries of the rest of the line, each appended after *cursor, which then
// advances. 1 at the line end, 0 on an error.
int LoadLLInventoryEntry(CDataFile* reader, CVPLinkedList* items, CLastItem* last, CVPNode** cursor);
// The entries after a container's weight and the lines up to END. 1 / 0.
int LoadLLInventoryOpenFile(CDataFile* reader, CVPLinkedList* items);
// The container block after its INV: keyword: a new container, or null.
CIContainer* LoadContainerEntries(CDataFile* reader);
// Applies one secondary line (word = its first word) to the entry read last;
// other words are ignored. 1 / 0.
int LoadInventorySecEntries(const char* word, CDataFile* reader, CLastItem* last);
// A new vehicle in *slot (replacing and freeing what was there), then the
// vehicle line. 1 / 0 (the vehicle stays in the slot either way).
// fieldsRead, when given: how many of the line's five numbers were read.
int LoadVehicleEntry(CDataFile* reader, CGVehicle** slot, int* fieldsRead = nullptr);

// One entry: after "; " on the current line while *pending is set, else on a
// new "INVEX: " line (which sets it); each secondary line first ends the open line.
void SaveInventoryEntry(int* pending, FILE* file, const CGItem* item);
// The entries of the list after an already begun line, the line end, "END". 1.
int SaveLLInventoryOpenFile(FILE* file, const CVPLinkedList* items);
// "INV: <weight>", the entries and "END". 1 / 0.
int SaveContainerEntries(FILE* file, const CIContainer* container);
int SaveVehicleEntry(FILE* file, const CGVehicle* vehicle);  // 0 only without vehicle
int SaveVehicleName(FILE* file, const CGVehicle* vehicle);   // when named; 0 only without vehicle
