// treasureex.dat and the inline tables of the map files: one set of entry
// lines (E:, A:, S:, END) read and written here.
#include <cstdio>
#include <memory>
#include <string>

#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/tables/treasure_ex.h"

namespace {

struct EntryForm {
  const char* keyword;
  uint8_t kind;
};

constexpr EntryForm kEntryForms[] = {
    {"E:", kTreasureEntryItem},
    {"A:", kTreasureEntryAmount},
    {"S:", kTreasureEntryTable},
};

const EntryForm* FindEntryForm(const char* keyword) {
  for (const EntryForm& form : kEntryForms)
    if (std::string(keyword) == form.keyword) return &form;
  return nullptr;
}

// The text after its first count numbers.
const char* SkipNumbers(const char* text, int count) {
  int64_t value = 0;
  for (int i = 0; i < count; ++i) ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &value, &text);
  return text;
}

// The values of an entry line into the entry, each held to its field;
// values not given stay 0, and a word where a number stands, or a line
// short of its values, is named at the line.
void ScanEntry(const char* keyword, const char* text, CGTreasureExEntry* entry) {
  entry->id = 0;
  entry->amount = 0;
  entry->chance = 0;
  if (entry->kind == kTreasureEntryAmount) {
    ScanNoted(keyword, text, 2, AsCode(&entry->id), AsAmount(&entry->amount));
    return;
  }
  entry->diceCount = 0;
  entry->diceSides = 0;
  ScanNoted(keyword, text, 5, AsAmount(&entry->chance), AsCode(&entry->id), AsAmount(&entry->diceCount), AsAmount(&entry->diceSides),
            AsAmount(&entry->amount));
}

// A new table of the declared size and type word (IND when none); null after
// its message.
std::unique_ptr<CGTreasureExTable> MakeTable(int size, const char* typeWord) {
  auto table = std::make_unique<CGTreasureExTable>();
  if (!table->Init(size)) {
    TDPrintLine("ERROR (LoadTreasureExDefs): Could not init table");
    return nullptr;
  }
  uint8_t type = typeWord[0] ? FitCode<uint8_t>(ParseTreasureTableType(typeWord)) : kTreasureTableInd;
  if (type == 0) {
    TDPrintLine("ERROR (LoadTreasureExDefs): Invalid table type: %s", typeWord);
    return nullptr;
  }
  table->type = type;
  return table;
}

// One TABLE: line: the table is filed in the list and becomes current. 1 / 0.
int ReadTableLine(CDataFile* reader, CVPList* list, CGTreasureExTable** current) {
  if (!list) {
    TDPrintLine("ERROR (LoadTreasureExDefs): List not defined");
    return 0;
  }
  const char* rest = reader->ReadLine();
  int64_t id = 0;
  int size = 0;
  char typeWord[512] = "";
  if (!rest) NoteHere("TABLE: line too short: 0 of 2 values");
  if (!rest || ScanNoted("TABLE:", rest, 2, &id, &size) < 2) return 0;
  // A table is filed under a 16-bit ID and holds one entry or more.
  if (id < 1 || id > UINT16_MAX) NotePastFieldHere(id);
  if (size < 1) NotePastFieldHere(size);
  if (id < 1 || id > UINT16_MAX || size < 1) return 0;
  sscanf(SkipNumbers(rest, 2), "%511s", typeWord);
  std::unique_ptr<CGTreasureExTable> table = MakeTable(size, typeWord);
  if (!table) return 0;
  if (id > list->GetSize()) {
    TDPrintLine("ERROR (LoadTreasureExDefs): Could not add table to list");
    return 0;
  }
  const int slot = static_cast<int>(id);  // 1..65535, checked above
  // A table given twice: the later one replaces the earlier, which is freed.
  delete static_cast<CGTreasureExTable*>(list->GetAt(slot - 1));
  *current = table.release();
  list->Set(slot, *current);
  return 1;
}

// One E:, A: or S: line into the next slot of the current table. 1 / 0.
int ReadEntryLine(CDataFile* reader, const EntryForm& form, CGTreasureExTable* current, int* nextSlot) {
  if (!current) {
    TDPrintLine("ERROR (LoadTreasureExDefs): Table not defined");
    return 0;
  }
  auto entry = std::make_unique<CGTreasureExEntry>();
  entry->kind = form.kind;
  const char* rest = reader->ReadLine();
  if (!rest) {
    NoteHere(std::string(form.keyword) + " line too short");
    TDPrintLine("ERROR (LoadTreasureExDefs): Invalid syntax for entry");
    return 0;
  }
  ScanEntry(form.keyword, rest, entry.get());
  if (entry->kind == kTreasureEntryTable && entry->HighestAmount() > kMaxTreasureRepeat) {
    // Refused alone: the rest of the file still loads.
    TDPrintLine("ERROR (LoadTreasureExDefs): Repeat count %lld of table %d past the limit of %d",
                static_cast<long long>(entry->HighestAmount()), entry->id, kMaxTreasureRepeat);
    return 1;
  }
  int slot = (*nextSlot)++;
  // Once stored the table owns the entry, even when Add refuses its chance.
  CGTreasureExEntry* raw = entry.release();
  int added = current->Add(slot, raw);
  if (current->GetEntry(slot) != raw) delete raw;
  return added;
}

int ReadTables(CDataFile* reader, CVPList* list, CGTreasureExTable* current) {
  int nextSlot = 0;
  while (const char* keyword = reader->NextKeyword()) {
    std::string word = keyword;
    if (word == "END") return 1;
    if (word == "TABLE:") {
      if (!ReadTableLine(reader, list, &current)) return 0;
      nextSlot = 0;
    } else if (const EntryForm* form = FindEntryForm(word.c_str())) {
      if (!ReadEntryLine(reader, *form, current, &nextSlot)) return 0;
    } else {
      // Any other word is passed over alone: the next word is read as a keyword.
      reader->NotePassedOver(keyword);
    }
  }
  return 1;
}

}  // namespace

int ReadTreasureExTables(CDataFile* reader, CVPList* list, CGTreasureExTable* current) {
  if (reader && ReadTables(reader, list, current)) return 1;
  TDPrintLine("ERROR (LoadTreasureExDefs): Failed");
  FreeTreasureExList(list);
  return 0;
}

CVPList* LoadTreasureExDefs(const char* path) {
  DebugMsg("Loading treasure (Ex) definitions");
  CDataFile reader;
  if (!reader.Open(path)) {
    DebugMsg("WARNING: Could not open file: %s", path ? path : "");
    return nullptr;
  }
  std::unique_ptr<CVPList> list = reader.ReadVPList(0, "LoadTreasureExDefs");
  if (!list) {
    TDPrintLine("ERROR (LoadTreasureExDefs): Could not get list");
    return nullptr;
  }
  CVPList* tables = list.release();
  if (!ReadTreasureExTables(&reader, tables, nullptr)) return nullptr;  // the list is freed
  return tables;
}

CVPList* LoadTreasureExFile(int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\treasureex.dat";
  return LoadTreasureExDefs(path.c_str());
}

CGTreasureExTable* LoadTreasureExTable(CDataFile* reader) {
  if (!reader) {
    TDPrintLine("ERROR (LoadTreasureExTable): Missing parameter(s)");
    return nullptr;
  }
  const char* rest = reader->ReadLine();
  int size = 0;
  char typeWord[512] = "";
  if (!rest || ScanFields(rest, &size) < 1 || size < 1) return nullptr;
  sscanf(SkipNumbers(rest, 1), "%511s", typeWord);
  std::unique_ptr<CGTreasureExTable> table = MakeTable(size, typeWord);
  if (!table || !ReadTreasureExTables(reader, nullptr, table.get())) return nullptr;
  return table.release();
}

int SaveTreasureExTable(FILE* file, const CGTreasureExTable* table, const char* keyword) {
  if (!file || !table) {
    TDPrintLine("ERROR (SaveTreasureExTable): Missing parameter(s)");
    return 0;
  }
  if (table->GetSize() <= 0) {
    TDPrintLine("ERROR (SaveTreasureExTable): Invalid table; size is %d", table->GetSize());
    return 0;
  }
  int select = table->type == kTreasureTableSelect;
  fprintf(file, "%s: %d%s", keyword ? keyword : "TABLE", table->GetSize(), select ? " SELECT\n" : "\n");
  int previousTotal = 0;
  for (int slot = 0; slot < table->GetSize(); ++slot) {
    const CGTreasureExEntry* entry = table->GetEntry(slot);
    if (!entry) continue;
    // A SELECT entry holds its running total; its own weight is what reads back to it.
    int chance = entry->chance;
    if (select) {
      chance = entry->chance - previousTotal;
      previousTotal = entry->chance;
    }
    if (entry->kind == kTreasureEntryAmount)
      fprintf(file, "A: %d %d\n", entry->id, entry->amount);
    else
      fprintf(file, "%s: %d %d %d %d %d\n", entry->kind == kTreasureEntryTable ? "S" : "E", chance, entry->id,
              entry->diceCount, entry->diceSides, entry->amount);
  }
  fprintf(file, "END\n");
  return ferror(file) ? 0 : 1;
}
