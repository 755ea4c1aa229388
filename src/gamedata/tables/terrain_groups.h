// The terrain-group capabilities of TerrainInfo.dat: for each movement class
// of 1000 or more a value per terrain, the extra cost of entering it.
#pragma once

#include <cstdint>
#include <memory>

class CDataFile;

struct CGTerrainCap {
  uint16_t terrain = 0;  // 0 = any terrain
  uint8_t value = 255;
};

struct CGTerrainGroup {
  int32_t count = 0;
  std::unique_ptr<CGTerrainCap[]> entries;
  uint16_t id = 0;  // 0 = any group
};

struct CGTerrainGroupList {
  int count = 0;
  std::unique_ptr<CGTerrainGroup[]> groups;
};

// The list of "DATA<dataSet>\TerrainInfo.dat", or null (missing file, a bad
// line or an overrun, each error printed).
CGTerrainGroupList* LoadTerrainGroupInfo(int dataSet);
// The same from an open reader (a file, or bytes in memory).
CGTerrainGroupList* LoadTerrainGroupInfo(CDataFile& reader);
// 0 for a group ID up to 999 or a terrain ID up to 99; else the value of the
// first matching entry of the first matching group, 0 when none matches.
int GetTerrainGroupValue(const CGTerrainGroupList* list, uint16_t groupID, uint16_t terrainID);
