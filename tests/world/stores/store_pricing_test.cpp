// Prices of goods, of what stores buy back and of repairs, and the buyer's
// price factor: rounding, the minimum of 1, and bases too large for 32 bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "gamedata/stores/stores.h"
#include "world/stores/store_fixture.h"
#include "world/stores/store_visit.h"

namespace {

// Checks store and repair prices against worked numbers, then the price factor that feeds them.
// Buying multiplies the base by the modifier and the factor, selling takes the store's percentage
// and divides by them, and both round to the nearest whole number.
TEST(StorePricing, PricesFollowTheFactorTheModifierAndTheSellPercentage) {
  struct Row {
    const char* what;
    uint8_t useFactor;
    float modifier;
    uint8_t sellPercent;
    float factor;
    int64_t base;
    int64_t buy;
    int64_t sell;
  };
  const Row rows[] = {
      {"factor 0.93 used", 1, 1.0f, 50, 0.93f, 10, 9, 5},  // 9.3 + 0.5; 10 x 50 / 93 = 5.38
      {"factor not used", 0, 1.0f, 50, 0.93f, 10, 10, 5},
      {"a cheap good costs at least 1", 1, 1.0f, 50, 0.4f, 1, 1, 1},
      {"a free good stays free", 1, 1.0f, 50, 0.93f, 0, 0, 0},
      {"the store's modifier", 1, 1.5f, 100, 1.0f, 10, 15, 7},  // 10 x 100 / 150 = 6.67
      {"a base beyond 32 bits does not wrap", 0, 4.0f, 100, 1.0f, 2000000000, 8000000000, 500000000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGStore store;
    store.pricing.usePriceFactor = row.useFactor;
    store.pricing.priceModifier = row.modifier;
    store.sellPercent = row.sellPercent;
    // The last argument picks the direction: 0 for what the buyer pays, 1 for what the store pays
    // back.
    EXPECT_EQ(store.GetPrice(row.base, row.factor, 0), row.buy);
    EXPECT_EQ(store.GetPrice(row.base, row.factor, 1), row.sell);
  }
}

TEST(StorePricing, ARepairPriceIsTheBaseScaledAndRounded) {
  CGPricing pricing;
  pricing.priceModifier = 0.75f;
  EXPECT_EQ(pricing.GetPrice(30, 1.0f), 23);  // 22.5 + 0.5
  EXPECT_EQ(pricing.GetPrice(30, 0.9f), 20);  // 20.25
  pricing.usePriceFactor = 0;
  // With the factor switched off the 0.5 is ignored, so 22.5 is rounded up to 23 again.
  EXPECT_EQ(pricing.GetPrice(30, 0.5f), 23);
  EXPECT_EQ(pricing.GetPrice(int64_t{40000} * 40000, 1.0f), 1200000000);
}

using PriceFactorTest = StoreTest;

// The factor is 1 less the average of attributes 3 and 5 over 200: 10 and 12 average 11, which
// gives 1 - 0.055 = 0.945. A percent of 50 halves that 0.055 to 0.0275.
TEST_F(PriceFactorTest, IntelligenceAndCharismaSetThePriceFactor) {
  struct Row {
    int16_t intelligence, charisma, attribMod;
    uint8_t percent;
    float factor;
  };
  const Row rows[] = {
      {10, 12, 0, 0, 0.945f},
      {10, 12, 2, 0, 0.935f},          // PCATTRIBMOD adds to the average
      {10, 12, 0, 50, 0.9725f},        // half of the reduction
  };
  for (const Row& row : rows) {
    pc->attributes[3] = row.intelligence;
    pc->attributes[5] = row.charisma;
    game->pcAttribMod = row.attribMod;
    EXPECT_FLOAT_EQ(GetPriceFactor(game, row.percent), row.factor) << row.intelligence << " " << row.charisma;
  }
}

}  // namespace
