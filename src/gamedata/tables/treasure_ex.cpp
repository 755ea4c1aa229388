/*
 * Holds a treasure table's entries and makes its random decisions: whether an entry applies, how
 * much it gives and which one a weighted pick takes. Init must precede Add, since a new table has
 * no slots. Add then builds the running totals that Select searches.
 */
#include "gamedata/tables/treasure_ex.h"

#include <cstdint>
#include <new>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/rules/dice.h"
#include "gamedata/definitions/keyword_tables.h"

int CGTreasureExEntry::RollChance() const {
  if (chance == 0) return 1;
  return RandomInt(1, 100) <= chance ? 1 : 0;
}

int CGTreasureExEntry::RollAmount() const {
  if (diceCount != 0) return DiceRoll(diceCount, diceSides, amount);
  return amount != 0 ? amount : 1;
}

int64_t CGTreasureExEntry::HighestAmount() const {
  // Widened before multiplying: 255 dice of 255 sides plus a large amount can pass the 32-bit
  // range.
  if (diceCount != 0) return int64_t{diceCount} * diceSides + amount;
  return amount != 0 ? amount : 1;
}

int CGTreasureExTable::Init(int size) {
  if (size < 0 || size > INT16_MAX) return 0;
  std::unique_ptr<std::unique_ptr<CGTreasureExEntry>[]> slots(new (std::nothrow)
                                                                  std::unique_ptr<CGTreasureExEntry>[size]);
  // A failed allocation leaves the old entries, size and total untouched.
  if (!slots) return 0;
  entries_ = std::move(slots);
  size_ = FitAmount<int16_t>(size);
  total_ = 0;
  return 1;
}

int CGTreasureExTable::Add(int slot, CGTreasureExEntry* entry) {
  if (slot < 0 || slot >= size_) {
    TDPrintLine("ERROR (Add): Too many entries (increase table size)");
    return 0;
  }
  if (!entry) return 0;
  entries_[slot].reset(entry);
  if (type != kTreasureTableSelect) return 1;
  // The running total is 16-bit: a weight it cannot hold is refused like a non-positive one.
  if (entry->chance < 1 || total_ + entry->chance > INT16_MAX) {
    TDPrintLine("ERROR (Add): Invalid chance for SELECT");
    return 0;
  }
  total_ = FitAmount<int16_t>(total_ + entry->chance);
  // Weights 10, 30 and 60 become 10, 40 and 100; filling slots in ascending order keeps the totals
  // rising.
  entry->chance = total_;
  return 1;
}

CGTreasureExEntry* CGTreasureExTable::GetEntry(int slot) const {
  return slot >= 0 && slot < size_ ? entries_[slot].get() : nullptr;
}

CGTreasureExEntry* CGTreasureExTable::Select() const {
  if (total_ < 1) return nullptr;
  int roll = RandomInt(1, total_);
  for (int slot = 0; slot < size_; ++slot) {
    CGTreasureExEntry* entry = entries_[slot].get();
    // With totals 10, 40 and 100, a roll of 25 passes the first entry and takes the second, which
    // wins on 11 to 40.
    if (entry && entry->chance >= roll) return entry;
  }
  return nullptr;
}

int ParseTreasureTableType(const char* word) {
  static constexpr KeywordCode kTypes[] = {{"IND", kTreasureTableInd}, {"SELECT", kTreasureTableSelect}};
  return LookupKeyword(word, kTypes);
}

void FreeTreasureExList(CVPList* list) {
  if (!list) return;
  // Positions without a table hold null, which delete ignores.
  for (int index = 0; index < list->GetSize(); ++index) delete static_cast<CGTreasureExTable*>(list->GetAt(index));
  delete list;
}
