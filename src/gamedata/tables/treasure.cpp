/*
 * Reads treasure tables from a text file into a list by table ID, and rolls single entries for
 * chance and dice. LIST: makes the slots, TABLE: puts a table into one, and E: adds to the latest
 * table, so the lines must come in that order. The loader owns the list while reading: an error
 * frees it, and a load that reaches the end of the file hands it to the caller.
 */
#include "gamedata/tables/treasure.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/utilities/checked_numbers.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/rules/dice.h"

// The chance is tested first, and the dice are rolled only when it passes. With a chance of 30, a
// roll of 30 passes and 31 gives 0.
int CGTreasureEntry::Roll() const {
  int roll = RandomInt(1, 100);
  return chance >= roll ? DiceRoll(diceCount, diceSides, bonus) : 0;
}

// Drops the entries of an earlier use, so pointers to them end here. A capacity of 0 is accepted,
// but then AddEntry refuses the first entry.
int CGTreasureTable::Init(int capacity) {
  if (capacity < 0) return 0;
  entries_.clear();
  capacity_ = capacity;
  return 1;
}

// Entries are allocated one by one, so a pointer handed out stays valid while the vector grows.
int CGTreasureTable::AddEntry(CGTreasureEntry** entry) {
  if (GetCount() >= capacity_) return 0;
  entries_.push_back(std::make_unique<CGTreasureEntry>());
  if (entry) *entry = entries_.back().get();
  return 1;
}

CGTreasureEntry* CGTreasureTable::GetEntry(int index) const {
  return index >= 0 && index < GetCount() ? entries_[index].get() : nullptr;
}

void FreeTreasureList(CVPList* list) {
  if (!list) return;
  for (int index = 0; index < list->GetSize(); ++index) delete static_cast<CGTreasureTable*>(list->GetAt(index));
  delete list;
}

int LoadTreasureFile(CVPList** list, int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\treasure.dat";
  return LoadTreasureDefs(list, path.c_str());
}

namespace {

constexpr int kRestSize = 4096;

// The next word ("%s"), cut to the buffer; the rest of a longer word is passed over.
int ReadWord(CTextCursor* file, char* word) { return KeepCut(file->TakeWord(), word, kDataFileTokenSize) > 0; }

// The rest of the line ("%[^\n]"), cut to the buffer; the line end stays.
int ReadRest(CTextCursor* file, char* rest) { return KeepCut(file->TakeUntil("\n"), rest, kRestSize) > 0; }

class TreasureLoader {
 public:
  explicit TreasureLoader(CTextCursor* file) : file_(file) {}
  ~TreasureLoader() { FreeTreasureList(list_); }

  // 1 at the end of the file; 0 after the first error.
  int Run() {
    char word[kDataFileTokenSize];
    size_t start = 0;  // of the line being read
    // Captures start by reference, so notes made inside the handlers name the line being read at
    // that moment.
    CReadingPlace place([&] { return file_->Where(start); });
    while (ReadWord(file_, word)) {
      // The cursor stands behind the word, so its length is taken off again: a "TABLE:" that ends
      // at 46 started at 40.
      start = file_->Position() - strlen(word);
      int known = 0;
      for (const Line& line : kLines)
        if (strcmp(word, line.keyword) == 0) {
          if (!(this->*line.read)()) return 0;
          known = 1;
        }
      // The word's own line: the blanks and line ends before it are passed over.
      if (!known) NoteUnknownFirstWord(file_->Where(start), word);
      // ReadRest leaves the line end in place; it is passed over here for known and unknown
      // keywords alike.
      SkipRestOfLine(file_);
    }
    return 1;
  }
  CVPList* Release() {
    CVPList* list = list_;
    list_ = nullptr;
    return list;
  }

 private:
  int Fail(const char* message) {
    TDPrintLine("%s", message);
    return 0;
  }

  int List() {
    char rest[kRestSize];
    // Read wider than int, so an oversized count meets the range check as written, before it is
    // narrowed.
    long long count = 0;
    if (!ReadRest(file_, rest) || ScanNoted("LIST:", rest, 1, &count) != 1)
      return Fail("ERROR (LoadTreasureDefs): Invalid syntax in LIST command");
    if (!CheckCountRange("LoadTreasureDefs", "LIST:", count, 0, kMaxIdListCount)) {
      return 0;
    }
    FreeTreasureList(list_);  // a second LIST: starts over
    // The table it pointed to went with the old list. E: lines are refused until the next TABLE:.
    current_ = nullptr;
    list_ = new CVPList;
    if (!list_->Init(static_cast<int>(count))) return Fail("ERROR (LoadTreasureDefs): Could not init list");
    return 1;
  }

  int Table() {
    if (!list_) return Fail("ERROR (LoadTreasureDefs): List not defined");
    auto table = std::make_unique<CGTreasureTable>();
    char rest[kRestSize];
    if (!ReadRest(file_, rest)) return Fail("ERROR (LoadTreasureDefs): Invalid syntax in TABLE command");
    unsigned short id = 0;
    int capacity = 0;
    // The result is not tested, because the starting zeros cover a short line: a missing ID fails
    // the range check below, and a missing capacity gives a table that takes no entries.
    ScanNoted("TABLE:", rest, 2, AsCode(&id), AsAmount(&capacity));
    if (!table->Init(capacity)) return Fail("ERROR (LoadTreasureDefs): Could not init table");
    if (id < 1 || id > list_->GetSize()) return Fail("ERROR (LoadTreasureDefs): Could not add table to list");
    // A table given twice: the later one replaces the earlier, which is freed.
    delete static_cast<CGTreasureTable*>(list_->GetAt(id - 1));
    // Released from the unique_ptr only after the checks, so a refused table is freed on return.
    current_ = table.release();
    list_->Set(id, current_);
    return 1;
  }

  int Entry() {
    if (!current_) return Fail("ERROR (LoadTreasureDefs): Table not defined");
    CGTreasureEntry* entry = nullptr;
    // The entry joins the table before its numbers are read, so a full table fails without looking
    // at the line.
    if (!current_->AddEntry(&entry)) return Fail("ERROR (LoadTreasureDefs): Could not add entry to table");
    char rest[kRestSize];
    if (!ReadRest(file_, rest)) {
      NoteHere("E: line too short: 0 of 6 values");
      return Fail("ERROR (LoadTreasureDefs): Could not read entry");
    }
    // The second number is read only to reach those behind it. "E: 50 7 312 2 6 1" stores chance
    // 50, item 312, dice count 2, sides 6 and bonus 1, and drops the 7.
    unsigned short notKept = 0;
    ScanNoted("E:", rest, 6, AsAmount(&entry->chance), AsCode(&notKept), AsCode(&entry->itemID), AsAmount(&entry->diceCount),
              AsAmount(&entry->diceSides), AsAmount(&entry->bonus));
    return 1;
  }

  struct Line {
    const char* keyword;
    int (TreasureLoader::*read)();
  };
  static constexpr Line kLines[] = {
      {"LIST:", &TreasureLoader::List}, {"TABLE:", &TreasureLoader::Table}, {"E:", &TreasureLoader::Entry}};

  CTextCursor* file_;
  CVPList* list_ = nullptr;  // owned until handed out
  CGTreasureTable* current_ = nullptr;
};

}  // namespace

int LoadTreasureDefs(CVPList** list, const char* path) {
  DebugMsg("Loading treasure definitions");
  CTextCursor file;
  if (!file.OpenText(path)) {
    DebugMsg("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  TreasureLoader loader(&file);
  if (!loader.Run()) return 0;
  // On failure *list is left untouched. A file without any keyword lines still returns 1, with
  // *list set to null.
  if (list) *list = loader.Release();
  return 1;
}
