// CDynMapBuilder: a small walled battle map drawn from the world tiles
// around a battle position, its top side towards what lies ahead of the
// party; and the choice of another side when one is walled off.
#pragma once

#include <cstdint>
#include <memory>

#include "display/maps/map.h"

struct CDynMapDefs;
struct CDynMapEntry;

// Blocked-side bits.
inline constexpr uint8_t kSideTopBit = 1, kSideRightBit = 2, kSideBottomBit = 4, kSideLeftBit = 8;

class CDynMapBuilder {
 public:
  // Fails unless the definitions are at least 3 x 3 and the world map has
  // its cells; the new map starts all tile 0. 1 / 0.
  int Init(const CDynMapDefs* defs, int dataSet, const CGMap* world);
  // Draws the map around the world cell (x, y), the party facing facing. 1 / 0.
  int Build(int x, int y, int facing);
  // Start on the side, EXIT on every edge. 1 / 0.
  int FinishMap(int side);
  std::unique_ptr<CGMap> TakeMap() { return std::move(map_); }
  // Whether side 0-3 is walled off; another side is reported, 0.
  int CheckBlocked(int side) const;
  // The world's tile, or beyond its edge what its border shows there.
  uint16_t GetWorldTile(int x, int y) const;
  uint16_t GetTile(int x, int y) const;  // of the new map; 0 outside it
  uint8_t blockedSides() const { return blocked_; }

 private:
  void SetTile(int x, int y, uint16_t tile);
  // Strips 0-3 the sides, 4 the middle row, 5 the middle column.
  void FillStrip(int strip, uint16_t tile);
  void BuildWall(int strip, uint16_t feature);

  const CDynMapDefs* defs_ = nullptr;
  const CGMap* world_ = nullptr;
  std::unique_ptr<CGMap> map_;
  int dataSet_ = 0;
  int width_ = 0, height_ = 0;
  uint8_t blocked_ = 0;
};

// With the side walled off, the first free one of up to three others: with
// an enemy (other + 2), (other + 1), (other + 3); without, (side + 1),
// (side + 3), (side + 2), all mod 4. None free: the side stays. 1 / 0
// ("Missing parameter(s)") without builder or side.
int DynamicZMAdjustPos(const CDynMapBuilder* builder, int* side, int other, int enemyExists);
