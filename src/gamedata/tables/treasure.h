// The simple treasure tables of treasure.dat: per entry a percent chance, an
// item definition and a dice roll for the amount. The tables live in a
// CVPList at the position of their table ID; the list owns them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CVPList;

struct CGTreasureEntry {
  // A roll of 1..100; when the chance is at least the roll, the dice
  // (count, sides, bonus), else 0.
  int Roll() const;

  int32_t chance = 0;
  int32_t itemID = 0;
  int32_t diceCount = 0;
  int32_t diceSides = 0;
  int32_t bonus = 0;
};

class CGTreasureTable {
 public:
  // Room for capacity entries (none are made yet). 0 for a negative capacity.
  int Init(int capacity);
  // A zeroed entry in the next slot, handed out; 0 when every declared slot is filled.
  int AddEntry(CGTreasureEntry** entry);
  int GetCapacity() const { return capacity_; }
  int GetCount() const { return static_cast<int>(entries_.size()); }
  CGTreasureEntry* GetEntry(int index) const;  // 0-based; null outside

 private:
  std::vector<std::unique_ptr<CGTreasureEntry>> entries_;
  int capacity_ = 0;
};

// treasure.dat of the data set; see LoadTreasureDefs.
int LoadTreasureFile(CVPList** list, int dataSet);
// Reads the tables into a new list handed out in *list (null when the file
// has no LIST: line). The first bad line stops the load: 0 and no list. A
// missing file is no error for the game, but gives 0 with a debug line.
int LoadTreasureDefs(CVPList** list, const char* path);
// Deletes every table and the list (null: nothing).
void FreeTreasureList(CVPList* list);
