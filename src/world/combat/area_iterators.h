// Position generators over an area of the map: the rings of a circle around
// a centre, in the fixed order the area effects and the area power share, and
// a straight line in one of the four directions. Neither knows the map: the
// cells they give may lie beyond its edges, and the caller clips or wraps them.
#pragma once

#include <cstdint>

#include "framework/utilities/life_marks.h"

// What CCircleIterator::Next came to: a cell, or the last ring passed.
enum class [[nodiscard]] CircleStep { kCell, kDone };
// What CSLineIterator::Next came to: a cell, the length used up, or a
// direction that is none of the four.
enum class [[nodiscard]] LineStep { kFailed, kCell, kDone };

// The rings run outward from the start radius; ring r holds the offsets with
// max(|dx|, |dy|) + min(|dx|, |dy|) / 2 = r, each once. Within a ring the
// sides come north, east, south, west, each clockwise from its western,
// northern, eastern or southern end. The centre itself is never given.
class CCircleIterator {
 public:
  // The largest ring: past it a side's index would no longer fit the signed
  // byte the ring counts in, so larger radii are taken as this one.
  static constexpr int kMaxRadius = 126;

  CCircleIterator() = default;
  // Rings from start to maximum inclusive (the start ring always, even when
  // the maximum lies below it). A maximum above kMaxRadius is taken as
  // kMaxRadius. 0 for a negative start or maximum, else 1.
  int Init(int startRadius, int maxRadius);
  void SetCentre(int16_t x, int16_t y) {
    centreX_ = x;
    centreY_ = y;
  }
  void GetCentre(int16_t* x, int16_t* y) const;
  // kCell with the next cell (each out optional), kDone after the last
  // ring, and on every call after that.
  [[nodiscard]] CircleStep Next(int16_t* x, int16_t* y);
  int GetRadius() const { return radius_; }

 private:
  void StartSide();
  // kCell with the depth of the side's next cell, kNoCell for an index that
  // gives none, kSideEnd at the side's end.
  enum class [[nodiscard]] SideStep { kCell, kNoCell, kSideEnd };
  SideStep Step(int* depth);

  int radius_ = 0;
  int sideStep_ = 0;
  int index_ = 0;
  uint8_t side_ = 0;  // 0 north, 1 east, 2 south, 3 west
  int16_t centreX_ = 0;
  int16_t centreY_ = 0;
  int maxRadius_ = 0;
  uint8_t done_ = 0;

 public:
  CLifeMark life{this};  // references to it know when it is gone
};

// A line of cells from a start in one of the four directions, the start first.
class CSLineIterator {
 public:
  CSLineIterator() = default;
  int Init(uint8_t direction, int16_t length) {
    direction_ = direction;
    length_ = length;
    count_ = 0;
    return 1;
  }
  void SetStart(int16_t x, int16_t y) {
    startX_ = x;
    startY_ = y;
  }
  // kCell with the next cell (each out optional), kDone when the length is
  // used up, kFailed for a direction above 3.
  [[nodiscard]] LineStep Next(int16_t* x, int16_t* y);

 private:
  uint8_t direction_ = 0;  // 0 north, 1 east, 2 south, 3 west
  int16_t length_ = 0;
  int16_t count_ = 0;
  int16_t startX_ = 0;
  int16_t startY_ = 0;

 public:
  CLifeMark life{this};  // references to it know when it is gone
};
