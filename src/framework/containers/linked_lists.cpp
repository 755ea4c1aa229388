/*
 * Builds both lists from heap nodes behind a head pointer, so a position or the tail is reached by
 * walking from the front. In CVPLinkedList, AddHead and AddPos allocate and leave the linking to
 * InsertNode, while RemoveAt has GetNodeAt unlink the node before freeing it. CVPILinkedList edits
 * its links in place. Both lists free their nodes through FreeChain.
 */
#include "framework/containers/linked_lists.h"

#include <new>

#include "framework/text/text_console.h"

namespace {

template <class Node>
void FreeChain(Node* node) {
  while (node) {
    // Read before the delete, since the node is gone afterwards.
    Node* next = node->next;
    delete node;
    node = next;
  }
}

}  // namespace

int CVPLinkedList::AddHead(void* item) {
  CVPNode* node = new (std::nothrow) CVPNode;
  if (!node) {
    TDPrintLine("ERROR (CVPLinkedList::AddHead): Could not allocate new node");
    return 0;
  }
  node->item = item;
  InsertNode(node, nullptr);
  return 1;
}

int CVPLinkedList::AddPos(void* item, CVPNode* after) {
  if (!after) return AddHead(item);
  CVPNode* node = new (std::nothrow) CVPNode;
  if (!node) return 0;
  // Still announced: callers mean to append at the tail.
  if (after->next) TDPrintLine("WARNING (CVPLinkedList::AddPos): Next exists");
  node->item = item;
  InsertNode(node, after);
  return 1;
}

void* CVPLinkedList::RemoveAt(int n) {
  CVPNode* node = GetNodeAt(n, 1);
  if (!node) return nullptr;
  void* item = node->item;
  delete node;
  return item;
}

void* CVPLinkedList::GetAt(int n) const {
  if (n < 0) return nullptr;
  CVPNode* node = head_;
  for (; node && n > 0; --n) node = node->next;
  return node ? node->item : nullptr;
}

CVPNode* CVPLinkedList::GetTailNode() const {
  CVPNode* node = head_;
  while (node && node->next) node = node->next;
  return node;
}

CVPNode* CVPLinkedList::GetNodeAt(int n, int unlink) {
  CVPNode* previous = nullptr;
  CVPNode* node = head_;
  for (; node && n > 0; --n) {
    previous = node;
    node = node->next;
  }
  // The head has no predecessor, so removing it rewrites head_; with nodes A, B, C and n = 1, A is
  // linked to C.
  if (node && unlink) (previous ? previous->next : head_) = node->next;
  return node;
}

CVPNode* CVPLinkedList::InsertNode(CVPNode* node, CVPNode* after) {
  if (!node) return after;
  if (!after) {
    node->next = head_;
    head_ = node;
    return node;
  }
  // The new node takes over the followers before the only link to them is overwritten.
  node->next = after->next;
  after->next = node;
  return after;
}

void CVPLinkedList::Clear() {
  FreeChain(head_);
  head_ = nullptr;
}

int CVPILinkedList::Add(int16_t id, void* item) {
  CVPINode* node = new (std::nothrow) CVPINode;
  if (!node) {
    TDPrintLine("ERROR (CVPILinkedList::Add): Could not allocate new node");
    return 0;
  }
  node->id = id;
  node->item = item;
  // Walks the links, not the nodes, so an empty list needs no special case: the null link found is
  // then head_ itself.
  CVPINode** link = &head_;
  while (*link) link = &(*link)->next;
  *link = node;
  return 1;
}

void* CVPILinkedList::Remove(int16_t id) {
  for (CVPINode** link = &head_; *link; link = &(*link)->next) {
    CVPINode* node = *link;
    if (node->id == id) {
      *link = node->next;
      void* item = node->item;
      delete node;
      return item;
    }
  }
  return nullptr;
}

CVPINode* CVPILinkedList::Detach() {
  CVPINode* chain = head_;
  head_ = nullptr;
  return chain;
}

void CVPILinkedList::Clear() {
  FreeChain(head_);
  head_ = nullptr;
}
