/*
 * Checks the number rules at their edges: percentages, scaling, distance, levels from points and
 * comparison with a range. Each function depends on its arguments alone, so the tests are mostly
 * tables that need no setup.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "gamedata/rules/rule_utilities.h"

namespace {

// 29 and 57 of 100 catch a calculation that truncates a binary fraction, as 0.29 * 100 comes out
// just below 29. Results are held at 65535, and a negative value or a divisor of 0 or less gives
// 0.
TEST(GetPercent, WholePercentTruncated) {
  struct Case {
    int a, b, percent;
  } cases[] = {{0, 10, 0},   {10, 10, 100}, {1, 3, 33},  {2, 3, 66},       {15, 10, 150},
               {29, 100, 29}, {57, 100, 57}, {7, 25, 28}, {INT32_MAX, 1, 65535}, {-1, 10, 0},
               {5, -10, 0},   {5, 0, 0},     {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetPercent(c.a, c.b), c.percent) << c.a << "/" << c.b;
}

TEST(ScaleAndDistance, AveragesAndEstimates) {
  // The first number times half the second, plus the third: 3 * 3 + 2.
  EXPECT_EQ(ScaleByHalf(3, 6, 2), 11);
  EXPECT_EQ(ScaleByHalf(2, 1, 0), 2);  // a half below 1 counts as 1
  EXPECT_EQ(ScaleByHalf(0, 8, -1), -1);
  // The longer side plus half the shorter, cut to a whole number: 4 + 1.
  EXPECT_EQ(ApproxDistance(3, -4), 5);
  EXPECT_EQ(ApproxDistance(-7, 2), 8);
  EXPECT_EQ(ApproxDistance(0, 0), 0);
  // Past the 32 bits the estimate is held at their edge.
  EXPECT_EQ(ApproxDistance(INT32_MIN, 0), INT32_MAX);
  EXPECT_EQ(ApproxDistance(INT32_MIN, INT32_MIN), INT32_MAX);
  EXPECT_EQ(ApproxDistance(INT32_MAX, -INT32_MAX), INT32_MAX);
  EXPECT_EQ(ApproxDistance(-1073741824, 0), 1073741824);
}

// At factor 1 the steps from level 1 cost 2, 3 and 4, so levels 2, 3 and 4 begin at 2, 5 and 9
// points. Negative points give level 0.
TEST(LevelFromPoints, StepsCostFactorTimesStepPlusOne) {
  struct Case {
    int points;
    float factor;
    int level;
  } cases[] = {
      {-1, 1.0f, 0},  {0, 1.0f, 1},   {1, 1.0f, 1},    {2, 1.0f, 2},   {4, 1.0f, 2},   {5, 1.0f, 3},
      {9, 1.0f, 4},   {199, 1.0f, 19}, {200, 1.0f, 19}, {209, 1.0f, 20}, {600, 1.0f, 34},
      // Factor 100: steps cost 200, then the low byte of 300 (44), 400 (144).
      {199, 100.0f, 1}, {200, 100.0f, 2}, {243, 100.0f, 2}, {244, 100.0f, 3}, {388, 100.0f, 4},
      // Costs below 1 count as 1 point a step.
      {0, 0.0f, 1},   {3, 0.0f, 4},   {3, 0.2f, 4},
      // A huge total stops at the highest level instead of stepping billions of times.
      {kMaxPointsLevel - 2, 0.0f, kMaxPointsLevel - 1}, {kMaxPointsLevel - 1, 0.0f, kMaxPointsLevel},
      {INT_MAX, 0.0f, kMaxPointsLevel}, {INT_MAX, 255.0f, kMaxPointsLevel},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelFromPoints(c.points, c.factor), c.level) << c.points << " points, factor " << c.factor;
}

// Without an operator the value must lie in the range, as with "==". The others use one edge: ">"
// and ">=" compare with the high end, "<" and "<=" with the low one, so 4 fails ">=" against 3..5.
// An unknown operator has its own result, apart from a failed test.
TEST(CompareValueOp, OperatorsAgainstARange) {
  constexpr ValueTest kHolds = ValueTest::kHolds, kFails = ValueTest::kFails, kUnknown = ValueTest::kUnknownOperator;
  struct Case {
    int value;
    const char* op;
    int low, high;
    ValueTest result;
  } cases[] = {
      {4, nullptr, 3, 5, kHolds}, {6, nullptr, 3, 5, kFails}, {3, "==", 3, 5, kHolds}, {2, "==", 3, 5, kFails},
      {4, "!=", 3, 5, kFails},    {6, "!=", 3, 5, kHolds},    {2, "!=", 3, 5, kHolds}, {5, ">", 3, 5, kFails},
      {6, ">", 3, 5, kHolds},     {5, ">=", 3, 5, kHolds},    {4, ">=", 3, 5, kFails}, {3, "<", 3, 5, kFails},
      {2, "<", 3, 5, kHolds},     {3, "<=", 3, 5, kHolds},    {4, "<=", 3, 5, kFails}, {4, "=<", 3, 5, kUnknown},
      {4, "", 3, 5, kUnknown},    {4, "=", 3, 5, kUnknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareValueOp(c.value, c.op, c.low, c.high), c.result)
        << c.value << " " << (c.op ? c.op : "null") << " " << c.low << ".." << c.high;
}

}  // namespace
