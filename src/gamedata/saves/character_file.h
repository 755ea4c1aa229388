// The character file: one CGPC with its body, body definition, vehicle,
// lists and inventory (save\Default<n>\pc.dat for the active character, the
// data set's pc.dat template, and the game's further character files).
//
//   KESTRELVAN1987 DATA V1
//
//   !GENERAL      BDEF: DEF: POS: SCENID:
//   !CHARACTER    NAME: TYPE: LVLXP: ... MORALE: POINTCM: FLAGS: RESIST: ... SPELLS:
//   !INVENTORY    INV: <capacity>; <id> <def> <qty>; ...   (INVEX:, CHARGES:, V:, VNAME:, SECCHECK)
//
// Lines before the first marker count as !GENERAL; words a section does not
// know are skipped with their line.
#pragma once

#include <cstdint>
#include <cstdio>

class CBList;
class CDataFile;
class CGPCResList;
class CIDString;
class CPointCounterModList;
class CVPList;
struct CGInventory;
struct CGPC;
struct CLastItem;

// Writes the character; with a scenario ID text a SCENID: line. 1 / 0.
int SavePC(const CGPC* pc, const char* path, const char* scenarioID);
int SavePCDefault(const CGPC* pc, uint16_t dataSet);  // save\Default<n>\pc.dat
// Reads the file into a character that has its body (CGPC::InitNew). The
// options' ID is the smallest inventory capacity (the number of item
// definitions); the SCENID: word goes into their text. 1 at the end of the
// file, 0 on a failure (the character then stays partly filled). The items
// read are not bound to their definitions yet.
int LoadPC(CGPC* pc, const char* path, CIDString* options);
int LoadPCDefault(CGPC* pc, uint16_t dataSet, CIDString* options);

// The lines with a list, read behind their keyword and written whole. A
// reader makes a new list and puts it in the slot only when the whole line
// was read (the old one is freed then); each prints its own error. Writers
// write nothing for an absent list. 1 / 0.
int LoadCreateBListOpenFile(CDataFile* reader, CBList** slot);  // FLAGS: <size>; <pos> <value> ...
int SaveBListOpenFile(FILE* file, const CBList* list);
int LoadPCMoraleOpenFile(CDataFile* reader, CGPC* pc);  // MORALE: <total> <count> <value> ...
int SavePCMoraleOpenFile(FILE* file, const CGPC* pc);
int LoadPCMListOpenFile(CDataFile* reader, CPointCounterModList** slot);  // POINTCM: MT <t> GR <g> PTS <p> UM <u>; ...
int SavePCMListOpenFile(FILE* file, const CPointCounterModList* list);
int LoadPCResListOpenFile(CDataFile* reader, CGPCResList** slot);  // RESIST: <source> RI <id> CH <c> ...; ...
int SavePCResListOpenFile(FILE* file, const CGPCResList* list);
// INV: <capacity> and the entries after it into a new item list of the
// inventory, at least minimum positions large.
int LoadInventoryOpenFile(CDataFile* reader, CGInventory* inventory, CLastItem* last, int minimum);
int SaveInventoryOpenFile(FILE* file, const CVPList* items);
