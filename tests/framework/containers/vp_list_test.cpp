/*
 * Checks a list of pointer slots that can be addressed in two ways: Set, Get and the reported
 * position count from 1, while GetAt counts from 0. The tests fill slots directly or through Add,
 * then change the size and check which items remain. Position 0 is never a slot, so it can stand
 * for "not placed".
 */
#include "framework/containers/vp_list.h"

#include <gtest/gtest.h>

namespace {

int g_items[20];
void* Item(int i) { return &g_items[i]; }

TEST(VPListTest, PositionsAreOneBasedAndIndexesZeroBased) {
  CVPList list;
  ASSERT_EQ(list.Init(3), 1);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.Set(1, Item(1)), 1);
  EXPECT_EQ(list.Set(3, Item(3)), 1);
  EXPECT_EQ(list.Set(0, Item(0)), 0);
  EXPECT_EQ(list.Set(4, Item(0)), 0);

  EXPECT_EQ(list.Get(1), Item(1));
  EXPECT_EQ(list.Get(3), Item(3));  // position == size is the last slot
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(4), nullptr);
  EXPECT_EQ(list.GetAt(0), Item(1));
  EXPECT_EQ(list.GetAt(2), Item(3));
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.CountUsed(), 2);
}

TEST(VPListTest, AddTakesTheFirstEmptySlotAndFailsWhenFull) {
  CVPList list;
  ASSERT_EQ(list.Init(3), 1);
  list.Set(1, Item(1));
  int position = 0;
  EXPECT_EQ(list.Add(&position, Item(2)), 1);
  EXPECT_EQ(position, 2);
  // The position may be left out by a caller who does not need it.
  EXPECT_EQ(list.Add(nullptr, Item(3)), 1);
  EXPECT_EQ(list.Get(3), Item(3));
  // Cleared first, so that a write by the failing Add would show.
  position = 0;
  EXPECT_EQ(list.Add(&position, Item(4)), 0);
  EXPECT_EQ(position, 0);

  CVPList empty;
  EXPECT_EQ(empty.Add(&position, Item(1)), 0);
  EXPECT_EQ(empty.CountUsed(), 0);
}

TEST(VPListTest, AddGrowExtendsAFullList) {
  CVPList list;
  ASSERT_EQ(list.Init(10), 1);
  for (int i = 1; i <= 10; ++i) list.Set(i, Item(i));
  int position = 0;
  // A growth of 0 makes a full list fail just as Add does.
  EXPECT_EQ(list.AddGrow(&position, Item(11), 0), 0);
  EXPECT_EQ(list.GetSize(), 10);
  // The 10 full slots grow by 4 to 14, and the item takes the first new one, position 11.
  EXPECT_EQ(list.AddGrow(&position, Item(11), 4), 1);
  EXPECT_EQ(position, 11);
  EXPECT_EQ(list.GetSize(), 14);
  EXPECT_EQ(list.Get(5), Item(5));
  EXPECT_EQ(list.Get(11), Item(11));
  EXPECT_EQ(list.CountUsed(), 11);
  // Room left: no further growth.
  EXPECT_EQ(list.AddGrow(&position, Item(12), 4), 1);
  EXPECT_EQ(position, 12);
  EXPECT_EQ(list.GetSize(), 14);
}

TEST(VPListTest, ResizeKeepsTheLeadingSlots) {
  CVPList list;
  ASSERT_EQ(list.Init(4), 1);
  for (int i = 1; i <= 4; ++i) list.Set(i, Item(i));
  ASSERT_EQ(list.Resize(2), 1);
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.Get(2), Item(2));
  // Growing again must not bring back items 3 and 4, which the shrink to 2 dropped.
  ASSERT_EQ(list.Resize(5), 1);
  EXPECT_EQ(list.Get(1), Item(1));
  EXPECT_EQ(list.Get(3), nullptr);
  EXPECT_EQ(list.CountUsed(), 2);
}

TEST(VPListTest, InitReplacesTheSlotsAndRefusesANegativeSize) {
  CVPList list;
  ASSERT_EQ(list.Init(2), 1);
  list.Set(1, Item(1));
  ASSERT_EQ(list.Init(3), 1);
  EXPECT_EQ(list.CountUsed(), 0);
  // A refused size still discards the old slots: the size goes from 3 to 0.
  EXPECT_EQ(list.Init(-1), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Init(0), 1);
  EXPECT_EQ(list.Get(1), nullptr);
}

}  // namespace
