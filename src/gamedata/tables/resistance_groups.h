// The resistance groups of resistance.dat: per damage type a percent chance
// to resist it (100 = immune). A group is a CCountedArray of CResistanceEntry
// at the position of its group ID in a CVPList; free the list with
// FreeCountedArrayList.
#pragma once

#include <cstdint>

class CDataFile;
class CVPList;

struct CResistanceEntry {
  uint16_t type = 0;  // damage type
  uint8_t percent = 0;
};

// Entries one group may declare: far more damage types than a scenario uses,
// and few enough that a short file of many "RG:" lines stays small in memory.
inline constexpr int kMaxResistanceGroupSize = 1024;

// "DATA<dataSet>\resistance.dat", see LoadResistanceList.
CVPList* LoadScenarioResistanceList(int dataSet);
// The groups of the file, or null: any bad line prints its error and
// "ERROR (LoadResistanceList): Failed" and frees what was read.
CVPList* LoadResistanceList(const char* path);
// The same from an open reader (a file, or bytes in memory).
CVPList* LoadResistanceList(CDataFile& reader);
// The first entry of the type in the group; null for a null list, group or
// type 0, or an absent group.
const CResistanceEntry* FindResistance(const CVPList* list, uint16_t groupID, uint16_t type);
// 0 without entry; 1 for 100 percent without a roll; else a percent check.
int CheckResist(const CResistanceEntry* entry);
// "%d: %d" per entry joined by ", ", then the line end. 1; 0 for a null list
// or an absent group (group 0 prints nothing).
int PrintResistanceGroup(const CVPList* list, uint16_t groupID);
