// The table of predefined battle maps, zoommapdef<m>.dat of the data set:
// which map a fight is fought on, chosen by what stands under the party and
// the enemy, the party's vehicle and the enemy; and the start and borders a
// static battle map is given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDataFile;
class CGMap;

// Bit of CZoomMapDef::flags: the enemy must stand on terrain that blocks it.
inline constexpr uint8_t kZoomDefEnemyBlocked = 1;

// One entry; 0 in a condition means "any".
struct CZoomMapDef {
  uint16_t partyTerrain = 0;  // PTERRAIN:
  uint16_t enemyTerrain = 0;  // ETERRAIN:
  uint16_t partyTile = 0;     // PTILE:
  uint16_t enemyTile = 0;     // ETILE:
  uint16_t targetTile = 0;    // TTILE:
  uint16_t enemyDef = 0;      // EDEF:
  uint8_t vehicleType = 0;    // VTYPE:
  uint8_t enemyType = 0;      // ETYPE:
  uint8_t flags = 0;          // EBMCOL
  uint8_t chance = 0;         // RANDOM:, 0 = always
  uint16_t map = 0;           // MAP:, 0 = none
  uint16_t groupDef = 0;      // DEDEF:, 0 = the enemy's own
};

// The entries in file order within the slots DEFS: gave.
struct CZoomMapDefTable {
  int slots = 0;
  std::vector<CZoomMapDef> entries;
};

// What the choice of a battle map looks at.
struct CZoomMatch {
  uint16_t partyTerrain = 0, enemyTerrain = 0;
  uint16_t partyTile = 0, enemyTile = 0, targetTile = 0;
  uint16_t enemyDef = 0;
  uint8_t vehicleType = 0, enemyType = 0;
  uint8_t enemyBlocked = 0;
};

// "DATA%d\zoommapdef%d.dat"; none when the file is missing (silently) or a
// line ends the load.
std::unique_ptr<CZoomMapDefTable> LoadZoomMapDefs(int dataSet, int fileNumber);
std::unique_ptr<CZoomMapDefTable> LoadZoomMapDefs(CDataFile& file);
// The first entry, in table order, whose non-zero conditions all hold and
// whose RANDOM: chance passes (one draw for each entry that gets that far);
// none when no entry matches.
const CZoomMapDef* FindZoomMapDef(const CZoomMapDefTable* table, const CZoomMatch& match);

// The middle of a side one cell in: 0 top, 1 right, 2 bottom, 3 left. 1 / 0
// for another side.
int GetZMSideStart(int width, int height, int side, int* x, int* y);
// A map without a start gets the start on the side; every edge crossing
// becomes EXIT. 1 / 0.
int PrepareStaticZoomMap(CGMap* map, int side);
// The start on the side (also over a start the map has, with replace) and
// EXIT on every edge: how every battle map is left. 1 / 0.
int SetZMStartAndExits(CGMap* map, int side, int replace);
