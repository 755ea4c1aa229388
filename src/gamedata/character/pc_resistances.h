// CGPCResList: a character's resistances. ITEM entries come with a carried
// resistance item, POINTDEF entries resist for a number of points (their own,
// or drawn from a POINTPOOL entry that several POINTDEF entries share; the
// pool's item ID field counts its users). New entries go to the head.
#pragma once

#include <cstdint>

class CVPList;
struct CGItem;

inline constexpr uint8_t kResItem = 1;
inline constexpr uint8_t kResPointDef = 2;
inline constexpr uint8_t kResPointPool = 3;

struct CGResEntry {
  uint16_t resistanceID = 0;  // 0 for a pool
  uint8_t kind = 0;
  uint8_t chance = 0;
  uint16_t itemID = 0;  // ITEM: the item definition; POINTPOOL: use count
  uint16_t trid = 0;    // ITEM: the replacement item; else the script's ID
  int16_t points = 0;   // ITEM: charges; POINTDEF: per use (pooled) or own; POINTPOOL: the pool's
  CGResEntry* pool = nullptr;
  CGResEntry* next = nullptr;
};

class CGPCResList {
 public:
  CGPCResList() = default;
  ~CGPCResList() { Clear(); }
  CGPCResList(const CGPCResList&) = delete;
  CGPCResList& operator=(const CGPCResList&) = delete;

  CGResEntry* GetHead() const { return head_; }
  void Clear();
  CGResEntry* AddHead();
  CGResEntry* AddAfter(CGResEntry* entry);  // at the head for null
  CGResEntry* Find(uint16_t resistanceID) const;
  // Unlinks and frees the entry; entries that drew from it (a pool) lose
  // their pool. 0 when it is not in the list.
  int Remove(CGResEntry* entry);
  int GetIndex(const CGResEntry* entry) const;  // 1-based, 0 when absent
  CGResEntry* GetAt(int position) const;        // 1-based
  CGResEntry* AddItemEntry(uint16_t resistanceID, uint8_t chance, uint16_t itemID, int16_t charges,
                           uint16_t replacementItem);
  int RemoveItemEntries(uint16_t itemID);  // 1 when one was removed
  // A new POINTDEF entry replacing the one of the same resistance; null when
  // that one has the higher chance.
  CGResEntry* AddPointDef(uint16_t resistanceID, uint8_t chance, int16_t points, uint16_t trid, CGResEntry* pool);
  CGResEntry* AddPointPool(int16_t points);
  int RemovePoints();  // every POINTDEF and POINTPOOL entry; 1 when one was removed
  // 5 x the points of every pool-less POINTDEF and every POINTPOOL entry,
  // leaving out those of the TRID when it is not 0.
  int GetPoolPoints(uint16_t trid) const;
  void SetTRID(CGResEntry* entry, uint16_t trid);
  uint16_t GetTRID(const CGResEntry* entry) const;
  void Display() const;  // the stats listing
  void Dump() const;     // the cheat listing

 private:
  CGResEntry* head_ = nullptr;
};

int CheckCreatePCResList(CGPCResList** slot);
// A POINTDEF entry with a pool: the pool loses a user and goes with its last;
// then the entry goes.
void RemoveDecRefUsage(CGPCResList* list, CGResEntry* entry);
// The pool and every POINTDEF entry that draws from it.
void RemovePPoolAndRefs(CGPCResList* list, CGResEntry* pool);
void RemovePPoolIfEmpty(CGPCResList* list, CGResEntry* pool);
// Units drawn from a pool: 0 when available <= used, else (available - used) / 5
// capped at the maximum.
int CalcPoolUse(int used, int maximum, int available);
// Before the first units of a resistance item are added: its ITEM entries
// (one, or one per member of its resistance group).
void CheckAddItemPCRes(CGPCResList** slot, const CGItem* item, const CVPList* resistanceGroups);
// After the last unit has gone: the item's ITEM entries are removed.
void CheckRemoveItemPCRes(CGPCResList* list, const CGItem* item);
