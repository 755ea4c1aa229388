// The make-up of an encounter group: an entry list (creature definition and
// count per kind) within a fixed number of slots; CZMEncInfo, the survivors
// of a group kept with the group's first total; and the ZM encounter list,
// a CVPILinkedList of CZMEncInfo keyed by the overland creature's list
// index. Whoever holds a list frees it with FreeZMEncList.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CVPILinkedList;

struct CZMEncSpec {
  uint16_t defID = 0;
  int16_t count = 0;
};

class CZMEncSpecList {
 public:
  explicit CZMEncSpecList(int slots) : slots_(static_cast<size_t>(slots > 0 ? slots : 0)) {}
  int GetSize() const { return static_cast<int>(slots_.size()); }
  // Slot 1 to GetSize(); none for an empty slot or outside.
  CZMEncSpec* GetAt(int position) const;
  // Into the first free slot; none when every slot is taken.
  CZMEncSpec* Add(uint16_t defID, int16_t count);
  // The list gains slots at its end.
  void Grow(int extra) { slots_.resize(slots_.size() + static_cast<size_t>(extra > 0 ? extra : 0)); }
  int GetUsed() const;
  int Total() const;  // the sum of the counts

 private:
  std::vector<std::unique_ptr<CZMEncSpec>> slots_;
};

struct CZMEncInfo {
  std::unique_ptr<CZMEncSpecList> specs;  // may be none
  int16_t initialTotal = 0;
};

// Every info, every node and the list object. Null is passed over.
void FreeZMEncList(CVPILinkedList* list);
// The first node of the ID unlinked and its info deleted. 1 / 0 (none there).
int RemoveZMEncInfo(CVPILinkedList* list, int16_t id);
// "List:", then "Empty" or per node "%d:", "Orig Total: %d" and "Spec %d: %d".
void PrintZMEncList(const CVPILinkedList* list);
