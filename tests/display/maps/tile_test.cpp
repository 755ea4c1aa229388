#include "display/maps/tile.h"

#include <gtest/gtest.h>

namespace {

CTile* NewTile(uint16_t frame) {
  auto* tile = new CTile;
  tile->InitFrames(1);
  tile->SetFrame(0, frame);
  return tile;
}

TEST(TileTest, FramesAnimateByCounter) {
  CTile tile;
  uint16_t frame = 99;
  EXPECT_EQ(tile.GetFrame(0, &frame), 0);  // no frames yet
  EXPECT_EQ(tile.InitFrames(0), 0);
  ASSERT_EQ(tile.InitFrames(3), 1);
  EXPECT_EQ(tile.InitFrames(3), 0);
  for (int i = 0; i < 3; ++i) tile.SetFrame(i, static_cast<uint16_t>(10 + i));
  EXPECT_EQ(tile.SetFrame(3, 1), 0);
  EXPECT_EQ(tile.SetFrame(-1, 1), 0);
  ASSERT_EQ(tile.GetFrame(23, &frame), 1);
  EXPECT_EQ(frame, 12);
  EXPECT_EQ(tile.GetFrame(-1, &frame), 0);
  EXPECT_EQ(tile.GetFrame(1, nullptr), 0);
}

TEST(TileTest, CopyIntoAnEmptyTileOnly) {
  CTile source;
  source.InitFrames(2);
  source.SetFrame(0, 4);
  source.SetFrame(1, 5);
  source.SetName("Lava");
  source.blockState = kBlockBlocked;
  source.terrain = 6;
  source.value = 9;
  CTile copy;
  ASSERT_EQ(copy.Copy(source), 1);
  uint16_t frame;
  copy.GetFrame(1, &frame);
  EXPECT_EQ(frame, 5);
  EXPECT_STREQ(copy.GetName(), "Lava");
  EXPECT_NE(copy.GetName(), source.GetName());
  EXPECT_EQ(copy.blockState, kBlockBlocked);
  EXPECT_EQ(copy.terrain, 6);
  EXPECT_EQ(copy.value, 9);
  EXPECT_EQ(copy.Copy(source), 0);
  EXPECT_EQ(copy.SetName(nullptr), 1);
  EXPECT_EQ(copy.GetName(), nullptr);
}

TEST(TileSetTest, InitRefusesBadSizes) {
  CTileSet set;
  EXPECT_EQ(set.Init(0, 0, 0), 0);
  EXPECT_EQ(set.Init(4, 4, 0), 0);
  EXPECT_EQ(set.Init(4, -1, 0), 0);
  EXPECT_EQ(set.Init(4, 3, 0), 1);
}

TEST(TileSetTest, FindFallsBackToTheDefaultAndCachesIt) {
  CTileSet set;
  ASSERT_EQ(set.Init(4, 0, 7), 1);
  CTile* seven = NewTile(70);
  CTile* eight = NewTile(80);
  set.Add(7, seven);
  set.Add(8, eight);
  EXPECT_EQ(set.GetHighestId(), 8);
  EXPECT_EQ(set.Find(8), eight);
  EXPECT_EQ(set.Find(500), seven);
  EXPECT_EQ(set.Find(500), seven);  // from the cache
  // Removing the default tile clears the cache that held it.
  ASSERT_EQ(set.Remove(7, 1), 1);
  EXPECT_EQ(set.Find(500), nullptr);
  EXPECT_EQ(set.Remove(7, 1), 1);  // not held: done
  EXPECT_EQ(set.Find(0), nullptr);
}

// A tile added under an ID that was looked up before is found, not the
// default tile cached for that ID.
TEST(TileSetTest, AddedTileReplacesACachedDefault) {
  CTileSet set;
  ASSERT_EQ(set.Init(4, 0, 1), 1);
  CTile* fallback = NewTile(1);
  set.Add(1, fallback);
  EXPECT_EQ(set.Find(42), fallback);
  CTile* made = NewTile(42);
  ASSERT_EQ(set.AddInFreeSlot(42, made), 1);
  EXPECT_EQ(set.Find(42), made);
}

TEST(TileSetTest, AddStopsAtCapacity) {
  CTileSet set;
  ASSERT_EQ(set.Init(2, 0, 0), 1);
  EXPECT_EQ(set.Add(1, NewTile(1)), 1);
  EXPECT_EQ(set.Add(2, NewTile(2)), 1);
  CTile* extra = NewTile(3);
  EXPECT_EQ(set.Add(3, extra), 0);
  delete extra;
}

// Once Add has moved the cursor to the capacity, free slots are not searched.
TEST(TileSetTest, AddInFreeSlotNeedsTheCursorInsideTheSet) {
  CTileSet set;
  ASSERT_EQ(set.Init(3, 0, 0), 1);
  for (uint16_t id = 1; id <= 3; ++id) set.Add(id, NewTile(1));
  set.RemoveAt(0, 1);
  CTile* tile = NewTile(1);
  EXPECT_EQ(set.AddInFreeSlot(9, tile), 0);
  delete tile;
}

TEST(TileSetTest, AddInFreeSlotFromCursorNine) {
  CTileSet set;
  ASSERT_EQ(set.Init(10, 4, 0), 1);
  // Slots 4..8 filled through the cursor, 4 then emptied, 9 taken below.
  for (int slot = 4; slot < 9; ++slot) set.Add(static_cast<uint16_t>(100 + slot), NewTile(1));
  set.RemoveAt(4, 1);
  ASSERT_EQ(set.SetAt(9, 109, NewTile(1)), 1);
  // The cursor stands at 9: slot 9 is taken, the search wraps to slot 4.
  CTile* tile = NewTile(1);
  ASSERT_EQ(set.AddInFreeSlot(55, tile), 1);
  EXPECT_EQ(set.GetAt(4), tile);
  EXPECT_EQ(set.GetIdAt(4), 55);
  // The cursor was left at 5: the next free slot found is the next empty one from there.
  set.RemoveAt(6, 1);
  set.RemoveAt(5, 1);
  CTile* next = NewTile(1);
  ASSERT_EQ(set.AddInFreeSlot(56, next), 1);
  EXPECT_EQ(set.GetAt(5), next);
}

TEST(TileSetTest, SetAtAndRemoveAt) {
  CTileSet set;
  ASSERT_EQ(set.Init(3, 0, 0), 1);
  EXPECT_EQ(set.SetAt(3, 1, nullptr), 0);
  CTile* first = NewTile(1);
  ASSERT_EQ(set.SetAt(1, 600, first), 1);
  EXPECT_EQ(set.GetHighestId(), 600);
  EXPECT_EQ(set.Find(600), first);
  ASSERT_EQ(set.SetAt(1, 601, NewTile(2)), 1);  // destroys the first, clears the cache
  EXPECT_EQ(set.Find(600), nullptr);
  EXPECT_EQ(set.RemoveAt(5, 1), 0);
  EXPECT_EQ(set.RemoveAt(0, 1), 1);  // empty slot
  CTile* kept = set.GetAt(1);
  ASSERT_EQ(set.RemoveAt(1, 0), 1);
  EXPECT_EQ(set.GetIdAt(1), 0);
  delete kept;
  EXPECT_EQ(set.GetHighestId(), 601);  // never lowered
}

}  // namespace
