/*
 * Tests a set that keeps equally shaped cell buffers in numbered slots, each slot with an id. The
 * fixture gives its tests a fresh set, which they fill with raw malloc'd buffers or with CBArray
 * objects and read back by id or by slot. Ownership runs through the checks: a storing call that
 * returns 1 takes the buffer over, while one that returns 0 leaves it with the caller. Reserved
 * slots are filled by direct placement alone.
 */
#include "framework/containers/array_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "framework/files/image_array.h"

namespace {

// The 8 bytes are one whole 2 x 1 x 4 array of the fixture's set, and the fill value tells later
// which buffer a slot holds.
void* NewBuffer(unsigned char fill) {
  void* buffer = std::malloc(8);
  memset(buffer, fill, 8);
  return buffer;
}

// A set of 2 x 1 cells of 4 bytes, capacity 4, slot 0 reserved.
class ArraySetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(set_.Init(2, 1, 4, 4, 1), 1); }
  // Gives -1 for an absent id, which no valid slot number can equal.
  int SlotOf(int16_t id) {
    int slot = -1;
    return set_.FindId(id, &slot) ? slot : -1;
  }
  CBArraySet set_;
};

TEST_F(ArraySetTest, AutomaticPlacementSkipsReservedSlotsAndFindsAFreedOne) {
  EXPECT_EQ(set_.AddAuto(10, NewBuffer(1)), 1);
  EXPECT_EQ(set_.AddAuto(11, NewBuffer(2)), 1);
  EXPECT_EQ(set_.AddAuto(12, NewBuffer(3)), 1);
  void* extra = NewBuffer(4);
  EXPECT_EQ(set_.AddAuto(13, extra), 0);  // full: the reserved slot is never chosen
  std::free(extra);
  EXPECT_EQ(SlotOf(10), 1);
  EXPECT_EQ(SlotOf(11), 2);
  EXPECT_EQ(SlotOf(12), 3);
  EXPECT_EQ(set_.GetAt(0), nullptr);

  // Opens a gap in the middle, so the next automatic add has to come back to it: id 14 gets slot
  // 2, where id 11 stood.
  EXPECT_EQ(set_.Remove(11, 1), 1);
  EXPECT_EQ(set_.Remove(99, 1), 1);  // absent counts as done
  EXPECT_EQ(set_.AddAuto(14, NewBuffer(5)), 1);
  EXPECT_EQ(SlotOf(14), 2);
  void* buffer = nullptr;
  ASSERT_EQ(set_.GetById(14, &buffer), 1);
  EXPECT_EQ(static_cast<unsigned char*>(buffer)[0], 5);
  EXPECT_EQ(set_.Get(14), buffer);
  EXPECT_EQ(set_.GetById(15, &buffer), 0);
  EXPECT_EQ(set_.GetById(14, nullptr), 0);
}

TEST_F(ArraySetTest, SlotOperationsRefuseSlotsOutsideAndFreeWhatTheyReplace) {
  EXPECT_EQ(set_.SetAt(0, 7, NewBuffer(1)), 1);  // reserved slots take direct placement
  EXPECT_EQ(set_.SetAt(0, 8, NewBuffer(2)), 1);  // the first buffer is freed
  EXPECT_EQ(set_.GetIdAt(0), 8);
  // One buffer serves both refused calls, because a refused SetAt neither keeps nor frees it.
  void* outside = NewBuffer(3);
  EXPECT_EQ(set_.SetAt(4, 9, outside), 0);
  EXPECT_EQ(set_.SetAt(-1, 9, outside), 0);
  EXPECT_EQ(set_.RemoveAt(4, 1), 0);
  EXPECT_EQ(set_.RemoveAt(2, 1), 1);  // empty slot
  EXPECT_EQ(set_.GetAt(4), nullptr);

  // Without the free flag the buffer goes back to the caller.
  void* kept = set_.GetAt(0);
  EXPECT_EQ(set_.RemoveAt(0, 0), 1);
  EXPECT_EQ(set_.GetAt(0), nullptr);
  // The fill 2 shows that this is the second buffer, and that RemoveAt with flag 0 left its bytes
  // alone.
  EXPECT_EQ(static_cast<unsigned char*>(kept)[7], 2);
  std::free(kept);
  std::free(outside);
}

TEST_F(ArraySetTest, TakingAnArrayOverLeavesItEmptyOnlyWhenTheSetTookIt) {
  CBArray array;
  ASSERT_EQ(array.Create(2, 1, 4), 1);
  unsigned char* block = array.GetBuffer();
  ASSERT_EQ(set_.AddArray(20, &array, 0), 1);
  EXPECT_EQ(array.GetBuffer(), nullptr);
  EXPECT_EQ(set_.Get(20), block);

  CBArray wrongSize;
  // Both shapes take 8 bytes, so a comparison of byte counts alone would let this array in.
  ASSERT_EQ(wrongSize.Create(1, 2, 4), 1);  // same bytes, other shape
  EXPECT_EQ(set_.AddArray(21, &wrongSize, 0), 0);
  EXPECT_EQ(set_.SetArrayAt(0, 21, &wrongSize), 0);
  EXPECT_NE(wrongSize.GetBuffer(), nullptr);

  CBArray empty;
  EXPECT_EQ(set_.AddArray(22, &empty, 0), 0);
  EXPECT_EQ(set_.SetArrayAt(0, 22, &empty), 0);

  // A full set gives the buffer back to its owner instead of losing it.
  for (int16_t id = 23; id <= 24; ++id) {
    CBArray more;
    more.Create(2, 1, 4);
    ASSERT_EQ(set_.AddArray(id, &more, 0), 1);
  }
  // Ids 20, 23 and 24 fill slots 1 to 3; only the reserved slot 0 is open, and AddArray does not
  // choose it.
  CBArray refused;
  refused.Create(2, 1, 4);
  unsigned char* refusedBlock = refused.GetBuffer();
  EXPECT_EQ(set_.AddArray(25, &refused, 0), 0);
  EXPECT_EQ(refused.GetBuffer(), refusedBlock);

  EXPECT_EQ(set_.SetArrayAt(0, 25, &refused), 1);
  EXPECT_EQ(refused.GetBuffer(), nullptr);
  EXPECT_EQ(set_.GetAt(0), refusedBlock);
}

TEST_F(ArraySetTest, AppendingFillsFromTheCursorAndStopsAtTheEnd) {
  for (int16_t id = 1; id <= 3; ++id) {
    CBArray frame;
    frame.Create(2, 1, 4);
    // The last argument 1 selects appending. The cursor starts behind the reserved slot, so ids 1
    // to 3 land in slots 1 to 3.
    ASSERT_EQ(set_.AddArray(id, &frame, 1), 1);
    EXPECT_EQ(SlotOf(id), id);
  }
  CBArray last;
  last.Create(2, 1, 4);
  EXPECT_EQ(set_.AddArray(4, &last, 1), 0);
  EXPECT_NE(last.GetBuffer(), nullptr);
  EXPECT_EQ(set_.AddAuto(4, nullptr), 0);  // the cursor has reached the end
}

TEST_F(ArraySetTest, GetArrayAtLendsTheBufferToAnEmptyArrayOnly) {
  ASSERT_EQ(set_.SetAt(1, 30, NewBuffer(9)), 1);
  {
    CBArray view;
    ASSERT_EQ(set_.GetArrayAt(1, &view), 1);
    int width, height, depth;
    view.GetSize(&width, &height, &depth);
    // Checks the three sizes in one number: 2 * 100 + 1 * 10 + 4 = 214.
    EXPECT_EQ(width * 100 + height * 10 + depth, 214);
    EXPECT_EQ(view.GetBuffer(), set_.GetAt(1));
    EXPECT_EQ(set_.GetArrayAt(1, &view), 0);  // already holds a buffer
    unsigned char cell[4] = {1, 2, 3, 4};
    // Cell (1, 0) begins at byte 1 * 4 = 4, so that byte of the set's own buffer must change from
    // 9 to 1.
    view.SetCell(cell, 1, 0);
  }  // the view does not free the set's buffer
  EXPECT_EQ(static_cast<unsigned char*>(set_.GetAt(1))[4], 1);

  CBArray holding;
  holding.Create(2, 1, 4);
  EXPECT_EQ(set_.GetArrayAt(1, &holding), 0);
  CBArray view;
  EXPECT_EQ(set_.GetArrayAt(2, &view), 0);  // empty slot
  EXPECT_EQ(set_.GetArrayAt(4, &view), 0);
}

TEST(ArraySetInitTest, InitChecksItsSizes) {
  CBArraySet set;
  EXPECT_EQ(set.Init(0, 1, 4, 4, 0), 0);
  EXPECT_EQ(set.Init(1, 1, 4, 0, 0), 0);
  // With 4 slots, a reserved count of 4 is refused and 3 is the largest accepted, which leaves
  // slot 3 for automatic placement.
  EXPECT_EQ(set.Init(1, 1, 4, 4, 4), 0);
  EXPECT_EQ(set.Init(1, 1, 4, 4, -1), 0);
  EXPECT_EQ(set.Init(1, 1, 4, 4, 3), 1);
  EXPECT_EQ(set.AddAuto(1, std::malloc(4)), 1);
  int slot = -1;
  set.FindId(1, &slot);
  EXPECT_EQ(slot, 3);
}

}  // namespace
