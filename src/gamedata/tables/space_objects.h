// The space objects of space.dat: named places in three coordinates for
// space travel, in a CVPList in file order.
#pragma once

#include <cstdint>

class CDataFile;
class CVPList;

struct CSpaceObject {
  CSpaceObject() = default;
  ~CSpaceObject();
  CSpaceObject(const CSpaceObject&) = delete;
  CSpaceObject& operator=(const CSpaceObject&) = delete;

  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  char* name = nullptr;  // owned; empty when not given, null for "<NULL>"
  uint16_t kind = 0;
  uint16_t id = 0;
};

// "DATA<dataSet>\space.dat", see LoadSpaceList.
CVPList* LoadScenarioSpaceList(int dataSet);
// LIST: <count>, then E: <x> <y> <z> <kind> "<name>" <id> lines; a line with
// fewer than four numbers is dropped. Null for a missing file or LIST: line,
// or when the list is full (what was read is freed).
CVPList* LoadSpaceList(const char* path);
// The same from an open reader (a file, or bytes in memory).
CVPList* LoadSpaceList(CDataFile& reader);
CSpaceObject* FindSpaceObjectByID(const CVPList* list, uint16_t id);
CSpaceObject* FindSpaceObjectAt(const CVPList* list, int32_t x, int32_t y, int32_t z);
void FreeSpaceList(CVPList* list);  // every object and the list (null: nothing)
