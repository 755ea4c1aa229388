// Two singly linked lists of pointers: CVPLinkedList (node positions 0-based)
// and CVPILinkedList (each node with a 16-bit ID). The lists own their nodes,
// never the items. A node handed out unlinked (GetNodeAt with unlink,
// Detach) belongs to the caller, who deletes it.
#pragma once

#include <cstdint>

struct CVPNode {
  void* item = nullptr;
  CVPNode* next = nullptr;
};

class CVPLinkedList {
 public:
  CVPLinkedList() = default;
  ~CVPLinkedList() { Clear(); }
  CVPLinkedList(const CVPLinkedList&) = delete;
  CVPLinkedList& operator=(const CVPLinkedList&) = delete;

  CVPNode* GetHead() const { return head_; }
  int AddHead(void* item);
  // A new node after the given one (in front for null). The nodes that
  // followed stay behind the new node. 1 / 0.
  int AddPos(void* item, CVPNode* after);
  // Unlinks and frees the n-th node (n <= 0: the first); its item, or null.
  void* RemoveAt(int n);
  void* GetAt(int n) const;  // null for n < 0 or past the end
  CVPNode* GetTailNode() const;
  // The n-th node (n <= 0: the first), unlinked when asked; its own link is
  // left as it was.
  CVPNode* GetNodeAt(int n, int unlink);
  // Links the node after the given one (in front for null), ahead of the
  // nodes that followed; the after-node, or the node itself when it went in front.
  CVPNode* InsertNode(CVPNode* node, CVPNode* after);
  void Clear();  // frees every node, not the items

 private:
  CVPNode* head_ = nullptr;
};

struct CVPINode {
  int16_t id = 0;
  void* item = nullptr;
  CVPINode* next = nullptr;
};

class CVPILinkedList {
 public:
  CVPILinkedList() = default;
  ~CVPILinkedList() { Clear(); }
  CVPILinkedList(const CVPILinkedList&) = delete;
  CVPILinkedList& operator=(const CVPILinkedList&) = delete;

  CVPINode* GetHead() const { return head_; }
  int Add(int16_t id, void* item);  // at the tail. 1 / 0
  // Unlinks and frees the first node with the ID; its item, or null.
  void* Remove(int16_t id);
  // The whole chain to the caller; the list is left empty.
  CVPINode* Detach();
  void Clear();

 private:
  CVPINode* head_ = nullptr;
};
