// The extended treasure tables: independent tables (IND, every entry rolls
// for itself) and select tables (SELECT, one entry chosen by weight), whose
// entries give items (E: with dice, A: a fixed amount) or further tables
// (S:). treasureex.dat holds a CVPList of them at the position of their
// table ID; a CONTAINER item carries one inline in the map files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

class CDataFile;
class CVPList;

inline constexpr uint8_t kTreasureTableInd = 1;
inline constexpr uint8_t kTreasureTableSelect = 2;

inline constexpr uint8_t kTreasureEntryItem = 1;    // E:
inline constexpr uint8_t kTreasureEntryAmount = 2;  // A:
inline constexpr uint8_t kTreasureEntryTable = 3;   // S:

// The most times a sub-table entry (S:) may apply its table: its amount, or
// its dice's highest roll. A treasure is given at once, with no safety stop
// between the applications, so a count from the file is held here.
inline constexpr int kMaxTreasureRepeat = 1000;

struct CGTreasureExEntry {
  // Chance 0: 1 without a roll; else 1 when a roll of 1..100 is at most the chance.
  int RollChance() const;
  // With dice: the roll with the amount as bonus; without: the amount, 1 for 0.
  int RollAmount() const;
  // The largest amount RollAmount can give, worked out wide.
  int64_t HighestAmount() const;

  uint8_t kind = kTreasureEntryItem;
  // IND: percent, 0 = always. SELECT: after Add the running total of the
  // weights up to and including this entry.
  int16_t chance = 0;
  uint16_t id = 0;  // item definition (E, A) or table (S)
  int32_t amount = 0;
  uint8_t diceCount = 0;  // 0 = no dice
  uint8_t diceSides = 0;
};

class CGTreasureExTable {
 public:
  CGTreasureExTable() = default;
  CGTreasureExTable(const CGTreasureExTable&) = delete;
  CGTreasureExTable& operator=(const CGTreasureExTable&) = delete;

  int Init(int size);  // size empty slots (0..32767); the old entries are freed. 1 / 0
  // Stores the entry in the slot, which then owns it. Beyond the size: an
  // error and 0, and the entry is not stored (the caller still owns it). In a
  // SELECT table the chance becomes the running total; a chance below 1 (or
  // one the total cannot hold) is refused with 0, the entry staying stored.
  int Add(int slot, CGTreasureExEntry* entry);
  int GetSize() const { return size_; }
  CGTreasureExEntry* GetEntry(int slot) const;  // null outside or for an empty slot
  // A roll of 1..total; the first filled slot whose running total reaches it.
  CGTreasureExEntry* Select() const;

  int16_t GetTotal() const { return total_; }
  uint8_t type = kTreasureTableInd;  // any other non-zero number behaves as IND

 private:
  std::unique_ptr<std::unique_ptr<CGTreasureExEntry>[]> entries_;
  int16_t size_ = 0;
  int16_t total_ = 0;
};

// IND 1, SELECT 2 (exact), else the word as a number.
int ParseTreasureTableType(const char* word);

// treasureex.dat of the data set, or null.
CVPList* LoadTreasureExFile(int dataSet);
// The LIST: count, then the tables; null when the file cannot be opened or
// any line fails (what was read is freed).
CVPList* LoadTreasureExDefs(const char* path);
// TABLE:, E:, A:, S: and END up to END or the end of the file, into the list
// (a TABLE: line needs one) or into the given current table. On a failure
// "ERROR (LoadTreasureExDefs): Failed", the list is freed and 0.
int ReadTreasureExTables(CDataFile* reader, CVPList* list, CGTreasureExTable* current);
// An inline table: the rest of the keyword's line "<entries> [type]", then its
// entry lines up to END. Null on any failure.
CGTreasureExTable* LoadTreasureExTable(CDataFile* reader);
// "<keyword>: <size>[ SELECT]", one line per filled slot, "END". The keyword
// defaults to TABLE. 1 / 0.
int SaveTreasureExTable(FILE* file, const CGTreasureExTable* table, const char* keyword);
// Deletes every table and the list (null: nothing).
void FreeTreasureExList(CVPList* list);
