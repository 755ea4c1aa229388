/*
 * Checks two linked lists of untyped pointers, one plain and one whose nodes also carry an id. The
 * items are addresses in a static array, so tests compare identity and own nothing. Many checks
 * walk the chain from the head into a vector and compare the whole order, which exposes a lost or
 * misplaced node. A node that was unlinked or detached belongs to the test until it is inserted
 * again or deleted.
 */
#include "framework/containers/linked_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int g_items[10];
void* Item(int i) { return &g_items[i]; }

std::vector<void*> Items(const CVPLinkedList& list) {
  std::vector<void*> items;
  for (CVPNode* node = list.GetHead(); node; node = node->next) items.push_back(node->item);
  return items;
}

TEST(VPLinkedListTest, PositionsCountFromTheHead) {
  CVPLinkedList list;
  ASSERT_EQ(list.AddHead(Item(3)), 1);
  ASSERT_EQ(list.AddHead(Item(1)), 1);
  // The second argument 0 leaves the node linked, so it can serve as the insertion point; 1, used
  // further down, takes it out of the list.
  ASSERT_EQ(list.AddPos(Item(2), list.GetNodeAt(0, 0)), 1);
  EXPECT_EQ(Items(list), (std::vector<void*>{Item(1), Item(2), Item(3)}));
  EXPECT_EQ(list.GetAt(0), Item(1));
  EXPECT_EQ(list.GetAt(2), Item(3));
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetTailNode()->item, Item(3));
  // A negative position gives the head node here, whereas GetAt(-1) gives null.
  EXPECT_EQ(list.GetNodeAt(-4, 0)->item, Item(1));
}

// A node added after one that has a successor goes in between; nothing is lost.
TEST(VPLinkedListTest, AddPosKeepsTheNodesThatFollowed) {
  CVPLinkedList list;
  list.AddHead(Item(3));
  list.AddHead(Item(1));
  ASSERT_EQ(list.AddPos(Item(2), list.GetHead()), 1);
  EXPECT_EQ(Items(list), (std::vector<void*>{Item(1), Item(2), Item(3)}));
  ASSERT_EQ(list.AddPos(Item(4), list.GetTailNode()), 1);
  // With no node to follow, the item becomes the new head.
  ASSERT_EQ(list.AddPos(Item(0), nullptr), 1);
  EXPECT_EQ(Items(list), (std::vector<void*>{Item(0), Item(1), Item(2), Item(3), Item(4)}));
}

TEST(VPLinkedListTest, RemoveAtUnlinksAndGivesTheItem) {
  CVPLinkedList list;
  for (int i = 4; i >= 1; --i) list.AddHead(Item(i));
  struct {
    int n;
    void* item;
    std::vector<void*> left;
  } const cases[] = {
      {2, Item(3), {Item(1), Item(2), Item(4)}},
      {-1, Item(1), {Item(2), Item(4)}},  // a negative n removes the first node
      {5, nullptr, {Item(2), Item(4)}},
      {1, Item(4), {Item(2)}},
      {0, Item(2), {}},
      {0, nullptr, {}},
  };
  // The cases share one list and depend on their order: each starts from what the one before left,
  // 1 2 3 4, then 1 2 4, then 2 4.
  for (const auto& c : cases) {
    EXPECT_EQ(list.RemoveAt(c.n), c.item) << c.n;
    EXPECT_EQ(Items(list), c.left) << c.n;
  }
}

TEST(VPLinkedListTest, UnlinkedNodesCanBeInsertedAgain) {
  CVPLinkedList list;
  for (int i = 3; i >= 1; --i) list.AddHead(Item(i));
  // Unlinking does not delete the node, so the test holds it until InsertNode puts it back.
  CVPNode* node = list.GetNodeAt(1, 1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->item, Item(2));
  EXPECT_EQ(Items(list), (std::vector<void*>{Item(1), Item(3)}));

  // Back at the head: the result is the node itself.
  EXPECT_EQ(list.InsertNode(node, nullptr), node);
  EXPECT_EQ(Items(list), (std::vector<void*>{Item(2), Item(1), Item(3)}));

  CVPNode* first = list.GetNodeAt(0, 1);
  // Has to be read after the unlinking above, when the head is Item(1); inserting behind it
  // restores 1 2 3.
  CVPNode* after = list.GetHead();
  // Given a node to follow, InsertNode returns that node and not the inserted one.
  EXPECT_EQ(list.InsertNode(first, after), after);
  EXPECT_EQ(Items(list), (std::vector<void*>{Item(1), Item(2), Item(3)}));

  list.Clear();
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(list.GetTailNode(), nullptr);
  EXPECT_EQ(list.GetNodeAt(0, 1), nullptr);
}

std::vector<int> Ids(const CVPILinkedList& list) {
  std::vector<int> ids;
  for (CVPINode* node = list.GetHead(); node; node = node->next) ids.push_back(node->id);
  return ids;
}

TEST(VPILinkedListTest, AddAppendsAndRemoveTakesTheFirstMatch) {
  CVPILinkedList list;
  ASSERT_EQ(list.Add(5, Item(1)), 1);
  ASSERT_EQ(list.Add(6, Item(2)), 1);
  ASSERT_EQ(list.Add(5, Item(3)), 1);
  EXPECT_EQ(Ids(list), (std::vector<int>{5, 6, 5}));

  EXPECT_EQ(list.Remove(9), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{5, 6, 5}));
  EXPECT_EQ(list.Remove(5), Item(1));
  EXPECT_EQ(Ids(list), (std::vector<int>{6, 5}));
  EXPECT_EQ(list.Remove(5), Item(3));
  EXPECT_EQ(Ids(list), (std::vector<int>{6}));
}

TEST(VPILinkedListTest, DetachHandsOverTheChain) {
  CVPILinkedList list;
  list.Add(1, Item(1));
  list.Add(2, Item(2));
  CVPINode* chain = list.Detach();
  EXPECT_EQ(list.GetHead(), nullptr);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->id, 1);
  ASSERT_NE(chain->next, nullptr);
  EXPECT_EQ(chain->next->item, Item(2));
  // The detached nodes are the caller's to delete, and each successor must be read before its node
  // goes.
  while (chain) {
    CVPINode* next = chain->next;
    delete chain;
    chain = next;
  }
  CVPINode fresh;
  EXPECT_EQ(fresh.id, 0);
  EXPECT_EQ(fresh.item, nullptr);
  EXPECT_EQ(fresh.next, nullptr);
}

}  // namespace
