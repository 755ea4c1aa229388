#include "gamedata/objects/object_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// (kind, index) of a cell's stack, top first.
std::vector<std::pair<int, int>> Stack(const CGQMap& map, int x, int y) {
  std::vector<std::pair<int, int>> stack;
  for (const CGQMapEntry* e = map.GetTop(x, y, 0); e; e = e->next ? map.GetEntry(e->next) : nullptr)
    stack.emplace_back(e->kind, e->index);
  return stack;
}

using Cells = std::vector<std::pair<int, int>>;

class ObjectMapTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(map_.Create(8, 6, 16), 1); }
  CGQMap map_;
};

TEST_F(ObjectMapTest, ObjectsStackTopFirst) {
  ASSERT_TRUE(map_.AddObject(2, 3, kQMapItem, 5));
  ASSERT_TRUE(map_.AddObject(2, 3, kQMapLocation, 1));
  CGQMapEntry* top = map_.AddObject(2, 3, kQMapCreature, 9);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->mark, 0);
  EXPECT_EQ(Stack(map_, 2, 3), (Cells{{1, 9}, {3, 1}, {4, 5}}));
  EXPECT_EQ(map_.IsEmpty(2, 3), 0);
  EXPECT_EQ(map_.IsEmpty(3, 3), 1);
  // Only the top entry is looked at.
  EXPECT_EQ(map_.GetTop(2, 3, kQMapCreature), top);
  EXPECT_EQ(map_.GetTop(2, 3, kQMapItem), nullptr);
}

TEST_F(ObjectMapTest, OffTheMap) {
  for (auto [x, y] : Cells{{-1, 0}, {0, -1}, {8, 0}, {0, 6}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(map_.IsEmpty(x, y), 0);
    EXPECT_EQ(map_.GetTop(x, y, 0), nullptr);
    EXPECT_EQ(map_.GetTrigger(x, y), 0);
    EXPECT_EQ(map_.AddObject(x, y, kQMapItem, 1), nullptr);
    EXPECT_EQ(map_.Pop(x, y, 1), 0);
    int depth = 7;
    EXPECT_EQ(map_.RemoveObject(&depth, x, y, 0, 1, 1), 0);
    EXPECT_EQ(depth, 7);
  }
  // A failed placement leaves no entry behind.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(map_.AddObject(0, 0, kQMapItem, static_cast<uint16_t>(i + 1)));
  EXPECT_EQ(map_.GetEntryCapacity(), 16);
}

TEST_F(ObjectMapTest, RemoveByEntryKindAndIndex) {
  map_.AddObject(1, 1, kQMapItem, 4);
  CGQMapEntry* middle = map_.AddObject(1, 1, kQMapVehicle, 4);
  map_.AddObject(1, 1, kQMapCreature, 2);
  int depth = -1;
  int number = map_.RemoveEntry(&depth, 1, 1, middle, 0);
  EXPECT_NE(number, 0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(Stack(map_, 1, 1), (Cells{{1, 2}, {4, 4}}));
  EXPECT_EQ(map_.GetEntry(number), middle);  // kept without delete
  EXPECT_EQ(map_.RemoveEntry(&depth, 1, 1, middle, 1), 0);  // no longer in the stack
  EXPECT_EQ(depth, 0);

  map_.Push(1, 1, number, nullptr);  // back on top, looked up by number
  EXPECT_EQ(Stack(map_, 1, 1), (Cells{{2, 4}, {1, 2}, {4, 4}}));
  // Kind 0 takes the first entry of the index from the top, any kind.
  EXPECT_EQ(map_.RemoveObject(&depth, 1, 1, 0, 4, 1), number);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(map_.RemoveObject(&depth, 1, 1, kQMapCreature, 4, 1), 0);
  int item = map_.RemoveObject(&depth, 1, 1, kQMapItem, 4, 1);
  EXPECT_NE(item, 0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(Stack(map_, 1, 1), (Cells{{1, 2}}));
  // Deleted entries free their slots: the next entry takes the first of them.
  int reused = 0;
  map_.NewEntry(&reused, kQMapItem, 1);
  EXPECT_EQ(reused, std::min(number, item));
}

TEST_F(ObjectMapTest, PopWithAndWithoutDelete) {
  map_.AddObject(4, 4, kQMapItem, 1);
  map_.AddObject(4, 4, kQMapItem, 2);
  int kept = map_.Pop(4, 4, 0);
  ASSERT_NE(kept, 0);
  ASSERT_TRUE(map_.GetEntry(kept));
  EXPECT_EQ(map_.GetEntry(kept)->index, 2);
  EXPECT_EQ(Stack(map_, 4, 4), (Cells{{4, 1}}));
  // Moved to another cell.
  EXPECT_EQ(map_.Push(5, 4, kept, map_.GetEntry(kept)), 1);
  EXPECT_EQ(Stack(map_, 5, 4), (Cells{{4, 2}}));
  EXPECT_EQ(map_.DeleteTop(4, 4), 1);
  EXPECT_EQ(map_.DeleteTop(4, 4), 0);
  EXPECT_EQ(map_.IsEmpty(4, 4), 1);
}

// Objects are taken off their cells by kind and index: the top entry of a
// cell may be another object (an item dropped on a creature's cell, a stack
// reordered by the stack-order file).
TEST_F(ObjectMapTest, AnObjectMovesByKindAndIndexWhateverLiesOnIt) {
  ASSERT_TRUE(map_.AddObject(2, 2, kQMapCreature, 3));
  ASSERT_TRUE(map_.AddObject(2, 2, kQMapItem, 3));  // same index, other kind, on top
  ASSERT_TRUE(map_.AddObject(2, 2, kQMapItem, 8));
  int number = 0;
  CGQMapEntry* creature = map_.FindObject(2, 2, kQMapCreature, 3, &number);
  ASSERT_TRUE(creature);
  EXPECT_EQ(map_.MoveObject(2, 2, 3, 2, kQMapCreature, 3), number);
  EXPECT_EQ(Stack(map_, 2, 2), (Cells{{4, 8}, {4, 3}}));
  EXPECT_EQ(Stack(map_, 3, 2), (Cells{{1, 3}}));
  EXPECT_EQ(map_.GetEntry(number), creature);  // the same entry, mark and all
  EXPECT_EQ(map_.FindObject(2, 2, kQMapCreature, 3, nullptr), nullptr);

  // Moving onto a cell that holds objects puts the mover on top; moving back
  // leaves the item that came in between where it is.
  ASSERT_TRUE(map_.AddObject(3, 2, kQMapItem, 5));
  EXPECT_EQ(map_.MoveObject(3, 2, 2, 2, kQMapCreature, 3), number);
  EXPECT_EQ(Stack(map_, 3, 2), (Cells{{4, 5}}));
  EXPECT_EQ(Stack(map_, 2, 2), (Cells{{1, 3}, {4, 8}, {4, 3}}));

  // Refused, and nothing changes: not on that cell, no kind, a target off the map.
  EXPECT_EQ(map_.MoveObject(3, 2, 4, 2, kQMapCreature, 3), 0);
  EXPECT_EQ(map_.MoveObject(2, 2, 4, 2, 0, 3), 0);
  EXPECT_EQ(map_.MoveObject(2, 2, 8, 2, kQMapCreature, 3), 0);
  EXPECT_EQ(Stack(map_, 2, 2), (Cells{{1, 3}, {4, 8}, {4, 3}}));
  EXPECT_EQ(map_.IsEmpty(4, 2), 1);

  // An item taken from under the creature.
  int depth = -1;
  EXPECT_NE(map_.RemoveObject(&depth, 2, 2, kQMapItem, 3, 1), 0);
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(Stack(map_, 2, 2), (Cells{{1, 3}, {4, 8}}));
}

TEST_F(ObjectMapTest, AnEntryOnAStackIsNotPushedAgain) {
  ASSERT_TRUE(map_.AddObject(1, 1, kQMapItem, 1));
  int number = 0;
  ASSERT_TRUE(map_.NewEntry(&number, kQMapCreature, 2));
  ASSERT_EQ(map_.Push(1, 1, number, nullptr), 1);
  // Pushed twice on its own cell it would point at itself; on another cell
  // it would join the two stacks.
  EXPECT_EQ(map_.Push(1, 1, number, nullptr), 0);
  EXPECT_EQ(map_.Push(5, 5, number, nullptr), 0);
  EXPECT_EQ(Stack(map_, 1, 1), (Cells{{1, 2}, {4, 1}}));
  EXPECT_EQ(map_.IsEmpty(5, 5), 1);
  // Once taken off, it goes anywhere.
  ASSERT_EQ(map_.Pop(1, 1, 0), number);
  EXPECT_EQ(map_.Push(5, 5, number, nullptr), 1);
  int item = map_.RemoveObject(nullptr, 1, 1, kQMapItem, 1, 0);
  ASSERT_NE(item, 0);
  EXPECT_EQ(map_.Push(5, 5, item, nullptr), 1);
  EXPECT_EQ(Stack(map_, 5, 5), (Cells{{4, 1}, {1, 2}}));
}

TEST_F(ObjectMapTest, TriggerRectangles) {
  struct Case {
    int x1, y1, x2, y2;
    int result;
    std::vector<std::pair<int, int>> set;
  } cases[] = {
      {2, 3, -1, -1, 1, {{2, 3}}},
      {2, 3, 3, -1, 1, {{2, 3}, {3, 3}}},
      {2, 3, -1, 4, 1, {{2, 3}, {2, 4}}},
      {2, 3, 1, 5, 1, {}},
      {2, 3, 8, 5, 0, {}},
      {-1, 3, 2, 5, 0, {}},
      {6, 4, 7, 5, 1, {{6, 4}, {7, 4}, {6, 5}, {7, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    map_.ClearTriggers();
    EXPECT_EQ(map_.SetTriggerRect(7, c.x1, c.y1, c.x2, c.y2), c.result);
    std::vector<std::pair<int, int>> set;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        if (map_.GetTrigger(x, y)) set.emplace_back(x, y);
    EXPECT_EQ(set, c.set);
  }
  map_.AddObject(6, 4, kQMapItem, 3);
  EXPECT_EQ(map_.ClearTriggers(), 1);
  EXPECT_EQ(map_.GetTriggerFast(6, 4), 0);
  EXPECT_EQ(Stack(map_, 6, 4), (Cells{{4, 3}}));
}

TEST(ObjectMapGrowth, FullCapacityFirstThenStepsOfAtMost256) {
  CGQMap map;
  ASSERT_EQ(map.Create(4, 4, 300), 1);
  EXPECT_EQ(map.GetEntryCapacity(), 300);
  EXPECT_EQ(map.GetGrowthStep(), 256);
  int number = 0;
  for (int i = 1; i <= 300; ++i) ASSERT_TRUE(map.AddObject(i % 4, 0, kQMapItem, static_cast<uint16_t>(i)));
  EXPECT_EQ(map.GetEntryCapacity(), 300);
  ASSERT_TRUE(map.NewEntry(&number, kQMapItem, 301));
  EXPECT_EQ(number, 301);
  EXPECT_EQ(map.GetEntryCapacity(), 556);

  CGQMap small;
  ASSERT_EQ(small.Create(2, 2, 2), 1);
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(small.AddObject(0, 0, kQMapItem, static_cast<uint16_t>(i)));
  EXPECT_EQ(small.GetEntryCapacity(), 4);
  EXPECT_EQ(Stack(small, 0, 0), (Cells{{4, 3}, {4, 2}, {4, 1}}));
}

TEST(ObjectMapCreate, RefusesBadSizes) {
  CGQMap map;
  EXPECT_EQ(map.Create(0, 5, 10), 0);
  EXPECT_EQ(map.Create(5, 5, -1), 0);
  EXPECT_EQ(map.IsEmpty(0, 0), 0);
  EXPECT_EQ(map.ClearTriggers(), 1);
  int width = -1, height = -1;
  ASSERT_EQ(map.Create(5, 3, 10), 1);
  map.GetSize(&width, &height);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
}

}  // namespace
