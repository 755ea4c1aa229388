// CGEncTable: a map's random-encounter table from DATA<n>\enctab<e>.dat,
// rolled by the turn cycle. Each entry carries the running total of the
// weights up to it, so a roll of 1..total picks an entry by its share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/utilities/life_marks.h"

class CDataFile;

// CGEncEntry::flags
inline constexpr uint8_t kEncEntryTempDef = 1;

struct CGEncEntry {
  int32_t chance = 0;  // cumulative: this entry's weight and every earlier one
  uint16_t kind = 0;   // CREATURE 1, VEHICLE 2, LOCATION 3, ITEM 4, TRIGGER 5, SCRIPT 6
  uint16_t id = 0;     // definition, trigger or script ID
  uint16_t moveClass = 0;  // TCAP:
  uint8_t flags = 0;       // TEMPDEF 1
};

// The roll's modes.
inline constexpr int kEncRollTurn = 0;       // a normal turn: frequency, maximum and chance apply
inline constexpr int kEncRollForced = 1;     // turns and chance skipped
inline constexpr int kEncRollUnlimited = 2;  // the maximum skipped as well

class CGEncTable {
 public:
  // Room for capacity entries. 0 for a negative capacity.
  int Init(int capacity);
  // Appends an entry of the weight (added to the total). Null when the table is full.
  CGEncEntry* AddEntry(int weight, uint16_t kind, uint16_t id);

  // The entry the roll picks, or null; an entry given raises the current count.
  CGEncEntry* Roll(int mode);
  void DecCount();  // by one while above 0
  // Stores the count; outside 0..maximum it prints an error and stores it all the same.
  void SetEncCount(int count);
  int GetEncCount() const { return currentCount; }
  int GetMaxCount() const { return maxCount; }

  int GetCapacity() const { return capacity_; }
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  CGEncEntry* GetEntry(int index) const;  // 0-based; null outside

  int32_t turnCounter = 0;
  int32_t frequency = 0;  // a roll every frequency-th turn
  int32_t maxCount = 0;
  int32_t currentCount = 0;  // encounters given and not yet ended
  int32_t chance = 0;        // percent chance on a rolled turn
  int32_t total = 0;         // sum of the weights
  uint8_t fill = 0;
  uint8_t aggression = 0;

 private:
  std::vector<std::unique_ptr<CGEncEntry>> entries_;
  int capacity_ = 0;
  CLifeMark life_{this};  // a script may replace the map's table (Util -ENCTABLE)
};

// Reads the table file into a new table handed out in *table (the caller
// deletes it). 1 / 0 (no file, no "ENCTABLE: " line).
int LoadEncTable(CGEncTable** table, const char* path);
// The same from an open reader (a file, or bytes in memory).
int LoadEncTable(CGEncTable** table, CDataFile& file);
// DATA<dataSet>\enctab<number>.dat.
int LoadEncTableFile(CGEncTable** table, int dataSet, int number);
