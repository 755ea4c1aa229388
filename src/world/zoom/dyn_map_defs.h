// dynmapdef<m>.dat of the data set: how a battle map is built on the spot
// for the first-person view (its size, floor and wall, and per world tile
// what the centre or a side of the battle map shows).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDataFile;

// Kinds of a world tile (DTYPE:); any other value acts as a wall.
inline constexpr uint8_t kDynCentreFeature = 1, kDynWall = 2, kDynCorridor = 3, kDynSquare = 4, kDynOpen = 5;

struct CDynMapEntry {
  uint16_t worldTile = 0;    // TILE:
  uint16_t featureTile = 0;  // DTILE:
  uint8_t kind = 0;          // DTYPE:
  uint16_t size = 0;         // WPARAM: half side of a square
  uint16_t floor = 0;        // EFLOOR:, 0 = the definitions' floor
};

struct CDynMapDefs {
  int slots = 0;
  std::vector<CDynMapEntry> entries;
  uint16_t width = 0, height = 0;
  uint16_t floor = 0, wall = 0;
};

// "DATA%d\dynmapdef%d.dat"; none when missing or when a line ends the load.
std::unique_ptr<CDynMapDefs> LoadDynamicMapDefs(int dataSet, int fileNumber);
std::unique_ptr<CDynMapDefs> LoadDynamicMapDefs(CDataFile& file);
// The first entry of the world tile; none when absent.
const CDynMapEntry* FindDynMapEntry(const CDynMapDefs* defs, uint16_t worldTile);
