/*
 * Checks a list of slots that each hold a pointer and an id, where the slots before a start
 * position are left out of automatic placement. AddNext overwrites in a ring, Append stops at the
 * end, and AddAuto looks for an empty slot; SetAt reaches any slot. Lookups by id give the lowest
 * matching slot and remember it in a cache, so the tests mix lookups with stores to catch a stale
 * answer. Id 0 marks an empty slot.
 */
#include "framework/containers/vpi_list.h"

#include <cstring>
#include <gtest/gtest.h>

#include "framework/app_shell.h"

namespace {

int g_items[20];
void* Item(int i) { return &g_items[i]; }

TEST(VPIListTest, AddNextWrapsToTheStartPosition) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 1), 1);
  // Five adds go into three usable slots, so items 4 and 5 replace items 1 and 2 in slots 1 and 2.
  for (int i = 1; i <= 5; ++i) ASSERT_EQ(list.AddNext(static_cast<int16_t>(10 + i), Item(i)), 1);
  // Slots 1, 2, 3, then 1 and 2 again; the reserved slot 0 stays empty.
  struct {
    int slot;
    int16_t id;
    void* item;
  } const expected[] = {{0, 0, nullptr}, {1, 14, Item(4)}, {2, 15, Item(5)}, {3, 13, Item(3)}};
  for (const auto& e : expected) {
    EXPECT_EQ(list.GetIDAt(e.slot), e.id) << "slot " << e.slot;
    EXPECT_EQ(list.GetAt(e.slot), e.item) << "slot " << e.slot;
  }
}

TEST(VPIListTest, AppendStopsAtTheSize) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 1), 1);
  EXPECT_EQ(list.Append(1, Item(1)), 1);
  EXPECT_EQ(list.Append(2, Item(2)), 1);
  EXPECT_EQ(list.Append(3, Item(3)), 1);
  // Slots 1 to 3 are used up, and unlike AddNext this does not wrap and overwrite.
  EXPECT_EQ(list.Append(4, Item(4)), 0);
  EXPECT_EQ(list.GetAt(3), Item(3));
  // AddNext picks up from the start position again.
  EXPECT_EQ(list.AddNext(5, Item(5)), 1);
  EXPECT_EQ(list.GetIDAt(1), 5);
}

TEST(VPIListTest, NoDynamicSlotsMeansNoAutomaticPlacement) {
  CVPIList list;
  // A start position equal to the size is valid: both slots are then reserved, and only SetAt can
  // fill them.
  ASSERT_EQ(list.Init(2, 2), 1);
  EXPECT_EQ(list.AddNext(1, Item(1)), 0);
  EXPECT_EQ(list.Append(1, Item(1)), 0);
  EXPECT_EQ(list.AddAuto(1, Item(1)), 0);
  EXPECT_EQ(list.SetAt(1, 1, Item(1)), 1);

  CVPIList empty;
  EXPECT_EQ(empty.AddNext(1, Item(1)), 0);
  EXPECT_EQ(empty.GetByID(1), nullptr);
  EXPECT_EQ(empty.FindPos(1, nullptr), 0);
}

TEST(VPIListTest, InitRefusesAStartOutsideTheSlots) {
  CVPIList list;
  EXPECT_EQ(list.Init(4, 5), 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Init(-1, 0), 0);
  // The error text is a global that the latest failure fills, so it names the second refused call
  // and not the first.
  EXPECT_STREQ(g_lastErrorText, "CVPIList::Init: Invalid size -1 or start position 0");
}

TEST(VPIListTest, AddAutoTakesTheNextEmptySlotAndWrapsToTheStart) {
  CVPIList list;
  ASSERT_EQ(list.Init(5, 2), 1);
  ASSERT_EQ(list.SetAt(3, 30, Item(3)), 1);
  // Cursor at 2: slot 2 is free, then 3 is taken, so the second goes to 4.
  EXPECT_EQ(list.AddAuto(21, Item(1)), 1);
  EXPECT_EQ(list.AddAuto(22, Item(2)), 1);
  EXPECT_EQ(list.GetIDAt(2), 21);
  EXPECT_EQ(list.GetIDAt(4), 22);
  // Full from the start position on: nothing is overwritten.
  EXPECT_EQ(list.AddAuto(23, Item(4)), 0);
  // Slot 0 is empty but lies before the start position 2, so the failed AddAuto must not have used
  // it.
  EXPECT_EQ(list.GetIDAt(0), 0);
  // A slot emptied behind the cursor is found after the wrap.
  ASSERT_EQ(list.RemoveAt(2), 1);
  EXPECT_EQ(list.AddAuto(24, Item(5)), 1);
  EXPECT_EQ(list.GetIDAt(2), 24);
  EXPECT_EQ(list.GetByID(24), Item(5));
}

TEST(VPIListTest, GetByIDGivesTheLowestSlotAndZeroGivesNothing) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 0), 1);
  // The higher slot is filled first, so an answer by order of insertion would give Item(2) instead
  // of Item(1).
  list.SetAt(2, 7, Item(2));
  list.SetAt(1, 7, Item(1));
  EXPECT_EQ(list.GetByID(7), Item(1));
  EXPECT_EQ(list.GetByID(8), nullptr);
  EXPECT_EQ(list.GetByID(0), nullptr);
  int slot = -1;
  EXPECT_EQ(list.FindPos(7, &slot), 1);
  EXPECT_EQ(slot, 1);
}

// Every store that could leave the cache pointing at a replaced item drops it.
TEST(VPIListTest, CacheNeverReturnsAReplacedItem) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 1), 1);
  list.SetAt(2, 5, Item(1));
  // This lookup is what fills the cache; without it the stores below would have nothing stale to
  // expose.
  ASSERT_EQ(list.GetByID(5), Item(1));

  list.SetAt(2, 5, Item(2));  // same slot, new item
  EXPECT_EQ(list.GetByID(5), Item(2));

  list.SetAt(0, 5, Item(3));  // the ID now stands in a lower slot
  EXPECT_EQ(list.GetByID(5), Item(3));

  list.SetAt(0, 6, Item(4));  // the cached slot takes another ID
  // Slot 0 now holds id 6, so the search has to go on to slot 2, which still holds Item(2).
  EXPECT_EQ(list.GetByID(5), Item(2));

  // SetAt has not moved the cursor, so the first AddNext uses the start position 1.
  list.AddNext(5, Item(5));  // lands in slot 1, below the cached slot 2
  EXPECT_EQ(list.GetByID(5), Item(5));

  list.RemoveAt(1);
  EXPECT_EQ(list.GetByID(5), Item(2));
  list.RemoveAt(2);
  EXPECT_EQ(list.GetByID(5), nullptr);
}

TEST(VPIListTest, RemoveAtEmptiesTheSlot) {
  CVPIList list;
  ASSERT_EQ(list.Init(2, 0), 1);
  list.SetAt(0, 3, Item(1));
  EXPECT_EQ(list.RemoveAt(0), 1);
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.GetIDAt(0), 0);
  // Emptying an empty slot succeeds; only a slot outside the list is refused.
  EXPECT_EQ(list.RemoveAt(0), 1);
  EXPECT_EQ(list.RemoveAt(2), 0);
  EXPECT_EQ(list.RemoveAt(-1), 0);
  EXPECT_EQ(list.GetIDAt(5), 0);
}

TEST(VPIListTest, LinearSearchesInBothDirections) {
  CVPIList list;
  ASSERT_EQ(list.Init(6, 0), 1);
  list.SetAt(1, 9, Item(1));
  list.SetAt(4, 9, Item(4));
  struct Case {
    int forward;  // 1 forward, 0 backward
    int start;
    int result;
    int slot;
  } const cases[] = {
      {1, 0, 1, 1}, {1, 2, 1, 4}, {1, 5, 0, -1}, {1, 6, 0, -1}, {1, -1, 0, -1},
      {0, 5, 1, 4}, {0, 3, 1, 1}, {0, 0, 0, -1}, {0, 6, 0, -1}, {0, -1, 0, -1},
  };
  // Id 9 stands in slots 1 and 4. Forward from 2 finds 4 and backward from 3 finds 1; a start
  // outside 0 to 5 fails in either direction.
  for (const Case& c : cases) {
    int slot = -1;
    int result = c.forward ? list.GetPosLSForward(9, &slot, c.start) : list.GetPosLSBackward(9, &slot, c.start);
    EXPECT_EQ(result, c.result) << c.forward << " from " << c.start;
    // On failure the output must still be -1, so a search that finds nothing may not write to it.
    EXPECT_EQ(slot, c.slot) << c.forward << " from " << c.start;
  }
  EXPECT_EQ(list.GetPosLSForward(9, nullptr, 2), 1);
}

TEST(VPIListTest, GrowKeepsTheSlots) {
  CVPIList list;
  ASSERT_EQ(list.Init(2, 0), 1);
  list.SetAt(1, 4, Item(1));
  ASSERT_EQ(list.GetByID(4), Item(1));
  ASSERT_EQ(list.Grow(3), 1);
  EXPECT_EQ(list.GetSize(), 5);
  // The id was looked up before the growth, so this also covers a cached answer used after the
  // slots were extended from 2 to 5.
  EXPECT_EQ(list.GetByID(4), Item(1));
  EXPECT_EQ(list.GetIDAt(4), 0);
  EXPECT_EQ(list.SetAt(4, 8, Item(4)), 1);
}

}  // namespace
