// Position generators over an area of the map: the rings of a circle around
// a centre, in the fixed order the area effects and the area power share, and
// a straight line in one of the four directions. Neither knows the map: the
// cells they give may lie beyond its edges, and the caller clips or wraps them.
#pragma once

#include <cstdint>

#include "framework/utilities/life_marks.h"

// CCircleIterator::Next results.
inline constexpr int kCircleCell = 1;
inline constexpr int kCircleDone = 3;
// CSLineIterator::Next results.
inline constexpr int kLineCell = 1;
inline constexpr int kLineDone = 2;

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
  // kCircleCell with the next cell (each out optional), kCircleDone after
  // the last ring, and on every call after that.
  int Next(int16_t* x, int16_t* y);
  int GetRadius() const { return radius_; }

 private:
  void StartSide();
  // 1 with the depth of the side's next cell, 2 for an index that gives none,
  // 3 at the side's end.
  int Step(int* depth);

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
  // kLineCell with the next cell (each out optional), kLineDone when the
  // length is used up, 0 for a direction above 3.
  int Next(int16_t* x, int16_t* y);

 private:
  uint8_t direction_ = 0;  // 0 north, 1 east, 2 south, 3 west
  int16_t length_ = 0;
  int16_t count_ = 0;
  int16_t startX_ = 0;
  int16_t startY_ = 0;

 public:
  CLifeMark life{this};  // references to it know when it is gone
};
