/*
 * Checks a list whose slots, counted from 1, hold an item together with a type number. SetAt
 * writes a chosen slot, and Add takes the first empty one and reports its position. A slot counts
 * as empty when its item is null, whatever its type.
 */
#include "framework/containers/vpt_list.h"

#include <gtest/gtest.h>

namespace {

int g_items[8];
void* Item(int i) { return &g_items[i]; }

TEST(VPTListTest, SlotsHoldAnItemAndAType) {
  CVPTList list;
  EXPECT_EQ(list.GetAt(1), nullptr);
  ASSERT_EQ(list.Init(3), 1);
  EXPECT_EQ(list.SetAt(2, Item(2), 7), 1);
  EXPECT_EQ(list.SetAt(0, Item(0), 1), 0);
  EXPECT_EQ(list.SetAt(4, Item(0), 1), 0);
  int position = 0;
  // Slot 2 is already taken, so the two adds go to 1 and 3 and the next one finds the list full.
  EXPECT_EQ(list.Add(&position, Item(1), 24), 1);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(list.Add(&position, Item(3), 9), 1);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(list.Add(&position, Item(4), 9), 0);

  struct {
    int position;
    void* item;
    uint16_t type;
  } const expected[] = {{0, nullptr, 0}, {1, Item(1), 24}, {2, Item(2), 7}, {3, Item(3), 9}, {4, nullptr, 0}};
  for (const auto& e : expected) {
    EXPECT_EQ(list.GetAt(e.position), e.item) << e.position;
    EXPECT_EQ(list.GetTypeAt(e.position), e.type) << e.position;
  }
}

// A slot emptied again, or filled with no item, is the next one Add takes.
TEST(VPTListTest, AddTakesTheFirstEmptySlotAfterSlotsAreEmptied) {
  CVPTList list;
  ASSERT_EQ(list.Init(4), 1);
  int position = 0;
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(list.Add(&position, Item(i), 1), 1);
  ASSERT_EQ(list.SetAt(2, nullptr, 0), 1);
  EXPECT_EQ(list.Add(&position, Item(5), 2), 1);
  EXPECT_EQ(position, 2);
  // A null item is stored at position 4 but does not occupy it, so the following Add gets 4 again.
  EXPECT_EQ(list.Add(&position, nullptr, 3), 1);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(list.Add(&position, Item(6), 4), 1);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(list.Add(&position, Item(7), 4), 0);
  ASSERT_EQ(list.SetAt(1, nullptr, 0), 1);
  EXPECT_EQ(list.Add(&position, Item(7), 4), 1);
  EXPECT_EQ(position, 1);
  // A new Init must also restart the search for empty slots at position 1.
  ASSERT_EQ(list.Init(2), 1);
  EXPECT_EQ(list.Add(&position, Item(1), 1), 1);
  EXPECT_EQ(position, 1);
}

}  // namespace
