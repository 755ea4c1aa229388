// Number rules: percentages, averages, distances, levels and comparisons.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/rules/rule_utilities.h"

uint16_t GetPercent(int a, int b) {
  if (a < 0 || b <= 0) return 0;
  // In whole numbers: 29 of 100 is 29 percent, not the 28 that a/b x 100.0 gives.
  return FitAmount<uint16_t>(int64_t{a} * 100 / b);
}

int ScaleByHalf(int count, int sides, int bonus) {
  int half = sides / 2;
  return ClampToInt32(AddWide(bonus, MultiplyWide(count, half > 1 ? half : 1)));
}

int ApproxDistance(int64_t dx, int64_t dy) {
  // In 64 bits: |INT_MIN| and the sums do not fit an int; held to its range.
  const int64_t a = dx == INT64_MIN ? INT64_MAX : std::abs(dx), b = dy == INT64_MIN ? INT64_MAX : std::abs(dy);
  return ClampToInt32(a > b ? a + b / 2 : b + a / 2);
}

namespace {

// The low byte of factor x (k + 1), at least 1: the rule of the steps
// themselves, worked out from numbers already held, not a number read.
int StepCost(float factor, int64_t k) {
  double product = static_cast<double>(factor) * static_cast<double>(k + 1);
  int64_t whole = std::isfinite(product) && std::fabs(product) < 9.0e18 ? static_cast<int64_t>(product) : 0;
  int cost = FitCode<uint8_t>(whole);
  return cost > 0 ? cost : 1;
}

}  // namespace

int LevelFromPoints(int points, float factor) {
  if (points < 0) return 0;
  int64_t spent = 0;
  int64_t level = 1;
  for (; level < kMaxPointsLevel; ++level) {
    spent += StepCost(factor, level);
    if (spent > points) break;
  }
  return static_cast<int>(level);
}

ValueTest CompareValueOp(int value, const char* op, int low, int high) {
  int holds;
  if (!op || strcmp(op, "==") == 0)
    holds = low <= value && value <= high;
  else if (strcmp(op, "!=") == 0)
    holds = value < low || value > high;
  else if (strcmp(op, ">") == 0)
    holds = value > high;
  else if (strcmp(op, ">=") == 0)
    holds = value >= high;
  else if (strcmp(op, "<") == 0)
    holds = value < low;
  else if (strcmp(op, "<=") == 0)
    holds = value <= low;
  else
    return ValueTest::kUnknownOperator;
  return holds ? ValueTest::kHolds : ValueTest::kFails;
}
