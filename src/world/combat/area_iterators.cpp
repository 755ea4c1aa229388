#include "world/combat/area_iterators.h"
#include "framework/utilities/checked_numbers.h"

#include <algorithm>

int CCircleIterator::Init(int startRadius, int maxRadius) {
  if (startRadius < 0 || maxRadius < 0) return 0;
  radius_ = std::min(startRadius, kMaxRadius);
  maxRadius_ = std::min(maxRadius, kMaxRadius);
  side_ = 0;  // a re-started iterator begins again with the north side
  done_ = 0;
  StartSide();
  return 1;
}

void CCircleIterator::GetCentre(int16_t* x, int16_t* y) const {
  if (x) *x = centreX_;
  if (y) *y = centreY_;
}

void CCircleIterator::StartSide() {
  sideStep_ = radius_;
  index_ = -radius_;
}

// The side step is |index|, so the depth is radius - |index| / 2. A negative
// index keeps the diagonal cell where the depth equals |index|; a
// non-negative one leaves it to the next side, so each corner comes once.
CCircleIterator::SideStep CCircleIterator::Step(int* depth) {
  if (index_ >= radius_) return SideStep::kSideEnd;
  const int d = radius_ - sideStep_ / 2;
  const int noCell = d < sideStep_ || d <= index_;
  if (!noCell && depth) *depth = d;
  sideStep_ += index_ < 0 ? -1 : 1;
  ++index_;
  return noCell ? SideStep::kNoCell : SideStep::kCell;
}

CircleStep CCircleIterator::Next(int16_t* x, int16_t* y) {
  if (done_) return CircleStep::kDone;
  int depth = 0;
  for (;;) {
    const SideStep result = Step(&depth);
    if (result == SideStep::kCell) break;
    if (result == SideStep::kNoCell) continue;
    if (side_ < 3) {
      ++side_;
    } else if (radius_ >= maxRadius_) {
      done_ = 1;
      return CircleStep::kDone;
    } else {
      ++radius_;
      side_ = 0;
    }
    StartSide();
  }
  const int j = index_ - 1;  // the index the step used
  int cx = centreX_, cy = centreY_;
  switch (side_) {
    case 0: cx += j, cy -= depth; break;
    case 1: cx += depth, cy += j; break;
    case 2: cx -= j, cy += depth; break;
    default: cx -= depth, cy -= j; break;
  }
  if (x) *x = FitCode<int16_t>(cx);
  if (y) *y = FitCode<int16_t>(cy);
  return CircleStep::kCell;
}

LineStep CSLineIterator::Next(int16_t* x, int16_t* y) {
  if (direction_ > 3) return LineStep::kFailed;
  if (count_ >= length_) return LineStep::kDone;
  static const int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const int cx = startX_ + kSteps[direction_][0] * count_;
  const int cy = startY_ + kSteps[direction_][1] * count_;
  ++count_;
  if (x) *x = FitCode<int16_t>(cx);
  if (y) *y = FitCode<int16_t>(cy);
  return LineStep::kCell;
}
