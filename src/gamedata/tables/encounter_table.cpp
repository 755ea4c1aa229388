#include "gamedata/tables/encounter_table.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "framework/files/data_file.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"

namespace {

constexpr int kKindWordSize = 64;  // an object-kind word: at most 63 characters

int32_t SaturatedSum(int32_t a, int32_t b) {
  int64_t sum = int64_t{a} + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

// An ENC: line: weight, object-kind word, object ID, each number held to its
// field. Reading stops at the first value that does not scan; a longer kind
// word is cut to 63 characters and the rest of it passed over.
// What it cannot read is named with the line's place.
void ScanEncLine(const char* text, int* weight, char (&kind)[kKindWordSize], unsigned short* id,
                 const std::string& where) {
  int used = 0;
  int64_t value = 0;
  if (!text || !ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &value, &text)) {
    NoteNumbersUnread(where, "ENC:", text, 0, 3);
    return;
  }
  StoreAmountNoted(*weight, value);
  if (sscanf(text, " %63s%n", kind, &used) != 1) {
    NoteNumbersUnread(where, "ENC:", text, 1, 3);
    return;
  }
  text += used;
  while (*text && !isspace(static_cast<unsigned char>(*text))) ++text;  // narrow: a character of a text
  if (ScanNotingPast(text, AsCode(id)) < 1) NoteNumbersUnread(where, "ENC:", text, 0, 1);
}

// The place of the ENCTABLE: head, which FindSection read and rewound past.
std::string HeadPlace(CTextCursor* cursor) {
  std::string where;
  std::string_view text;
  for (size_t start = cursor->Position(); where.empty() && cursor->TakeLine(&text); start = cursor->Position())
    if (text.substr(0, 9) == "ENCTABLE:") where = cursor->Where(start);
  cursor->Rewind();
  return where.empty() ? cursor->Where() : where;
}

}  // namespace

int CGEncTable::Init(int capacity) {
  if (capacity < 0) return 0;
  entries_.clear();
  capacity_ = capacity;
  return 1;
}

CGEncEntry* CGEncTable::AddEntry(int weight, uint16_t kind, uint16_t id) {
  if (GetEntryCount() >= capacity_) return nullptr;
  auto entry = std::make_unique<CGEncEntry>();
  total = SaturatedSum(total, weight);
  entry->chance = total;
  entry->kind = kind;
  entry->id = id;
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

CGEncEntry* CGEncTable::GetEntry(int index) const {
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

CGEncEntry* CGEncTable::Roll(int mode) {
  if (mode == kEncRollTurn) {
    if (int64_t{turnCounter} < int64_t{frequency} - 1) {
      ++turnCounter;
      return nullptr;
    }
    turnCounter = 0;
  }
  if (mode != kEncRollUnlimited && currentCount >= maxCount) return nullptr;
  if (mode == kEncRollTurn && chance < RandomInt(1, 100)) return nullptr;
  // Without any weight there is nothing to draw from.
  if (total < 1) return nullptr;
  int roll = RandomInt(1, total);
  for (const auto& entry : entries_) {
    if (entry->chance >= roll) {
      if (currentCount < INT32_MAX) ++currentCount;
      return entry.get();
    }
  }
  return nullptr;
}

void CGEncTable::DecCount() {
  if (currentCount > 0) --currentCount;
}

void CGEncTable::SetEncCount(int count) {
  if (count < 0 || count > maxCount)
    TDPrintLine("ERROR (SetEncCount): Value outside limits (%d not in 0-%d)", count, maxCount);
  currentCount = count;
}

int LoadEncTable(CGEncTable** table, const char* path) {
  DebugMsg("Loading encounter table");
  CDataFile file;
  if (!file.Open(path)) {
    DebugMsg("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  return LoadEncTable(table, file);
}

int LoadEncTable(CGEncTable** table, CDataFile& file) {
  char head[kDataFileTextSize];
  if (!FindSection(file.GetFile(), "ENCTABLE", head, sizeof head)) return 0;
  int capacity = 0, frequency = 0, chance = 0, maxCount = 0;
  // The head's line was read through to its end: its place is the line before.
  if (const int got = ScanFields(head, &capacity, &frequency, &chance, &maxCount); got < 4)
    NoteNumbersUnread(HeadPlace(file.GetFile()), "ENCTABLE:", head, got, 4);
  std::unique_ptr<CGEncTable> made(new (std::nothrow) CGEncTable);
  if (!made || !made->Init(capacity)) return 0;
  made->frequency = frequency;
  made->chance = chance;
  made->maxCount = maxCount;

  CGEncEntry* current = nullptr;
  while (const char* word = file.NextKeyword()) {
    if (strcmp(word, "ENC:") == 0) {
      int weight = 0;
      char kind[kKindWordSize] = "";
      unsigned short id = 0;
      const std::string where = file.Where();
      ScanEncLine(file.ReadLine(), &weight, kind, &id, where);
      current = made->AddEntry(weight, FitCode<uint16_t>(ParseObjectType(kind)), id);
      // A dropped entry takes no share of the rolls, and the lines after it
      // must not change the entry before it.
      if (!current) TDPrintLine("ERROR (Random encounter table loader): Could not add entry");
    } else if (strcmp(word, "TCAP:") == 0) {
      char value[kDataFileTokenSize];
      const char* rest = file.ReadLine();
      int read = rest && sscanf(rest, "%511s", value) == 1;
      if (current) current->moveClass = FitCode<uint16_t>(read ? ParseTerrainType(value) : 0);
    } else if (strcmp(word, "TEMPDEF") == 0) {
      if (current) current->flags |= kEncEntryTempDef;
    } else if (strcmp(word, "FILL") == 0) {
      made->fill = 1;
    } else if (strcmp(word, "AGRO:") == 0) {
      const char* rest = file.ReadLine();
      // An amount, held to a byte.
      int64_t aggression = 0;
      made->aggression = 0;
      if (rest && ScanNoted("AGRO:", rest, 1, &aggression) == 1) StoreAmountNoted(made->aggression, aggression);
    } else if (strcmp(word, "ENCTABLE:") != 0) {  // the head, read above
      file.NotePassedOver(word);
    }
    file.SkipLine();
  }
  if (table) *table = made.release();
  return 1;
}

int LoadEncTableFile(CGEncTable** table, int dataSet, int number) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\enctab" + std::to_string(number) + ".dat";
  return LoadEncTable(table, path.c_str());
}
