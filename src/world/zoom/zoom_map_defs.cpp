// zoommapdef<m>.dat: one keyword table drives the entry fields.
#include "world/zoom/zoom_map_defs.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "display/maps/map.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/rules/dice.h"
#include "gamedata/rules/facing.h"

namespace {

// Parses keyword lines into a table of entries, picks one entry for a given fight, and separately
// gives a map its start and exit borders. The loader turns each field keyword into a row of a
// constant table, and that row's form decides how the rest of the line is parsed and which member
// of the newest entry receives it. DEFS: has to come before E:, and E: before the fields, since
// each relies on what the former created. The search only reads the finished table, so file order
// decides which of several fitting entries wins.
enum class Form { kWord, kTerrain, kByte, kChance, kFlag };

// The form decides which member pointer is used: word for kWord and kTerrain, byte for the rest.
// ReadField follows that pointer unchecked, so a row with the wrong one null would crash.
struct CDefField {
  const char* keyword;
  Form form;
  uint16_t CZoomMapDef::*word;
  uint8_t CZoomMapDef::*byte;
  uint8_t flag;
};

// A new row is enough to have a field loaded, but a new condition also needs its test in
// FindZoomMapDef. Keywords must match whole, colon included; EBMCOL has none.
constexpr CDefField kFields[] = {
    {"PTERRAIN:", Form::kTerrain, &CZoomMapDef::partyTerrain, nullptr, 0},
    {"ETERRAIN:", Form::kTerrain, &CZoomMapDef::enemyTerrain, nullptr, 0},
    {"PTILE:", Form::kWord, &CZoomMapDef::partyTile, nullptr, 0},
    {"ETILE:", Form::kWord, &CZoomMapDef::enemyTile, nullptr, 0},
    {"TTILE:", Form::kWord, &CZoomMapDef::targetTile, nullptr, 0},
    {"EDEF:", Form::kWord, &CZoomMapDef::enemyDef, nullptr, 0},
    {"MAP:", Form::kWord, &CZoomMapDef::map, nullptr, 0},
    {"DEDEF:", Form::kWord, &CZoomMapDef::groupDef, nullptr, 0},
    {"VTYPE:", Form::kByte, nullptr, &CZoomMapDef::vehicleType, 0},
    {"ETYPE:", Form::kByte, nullptr, &CZoomMapDef::enemyType, 0},
    {"RANDOM:", Form::kChance, nullptr, &CZoomMapDef::chance, 0},
    {"EBMCOL", Form::kFlag, nullptr, &CZoomMapDef::flags, kZoomDefEnemyBlocked},
};

const CDefField* FindField(const char* keyword) {
  for (const CDefField& field : kFields)
    if (strcmp(field.keyword, keyword) == 0) return &field;
  return nullptr;
}

// The field's value, from the rest of its line, into the entry. 0 when
// the line gives no value.
int ReadField(const char* rest, const CDefField& field, CZoomMapDef* entry) {
  // Handled before the null test because a flag has no value: the keyword alone sets its bit, and
  // the OR keeps bits set earlier.
  if (field.form == Form::kFlag) {
    entry->*field.byte |= field.flag;
    return 1;
  }
  if (!rest) return 0;
  if (field.form == Form::kTerrain) {
    char word[64];
    // The width of 63 leaves room in the buffer for the terminating null.
    if (sscanf(rest, "%63s", word) != 1) return 0;
    entry->*field.word = FitCode<uint16_t>(ParseTerrainType(word));
    return 1;
  }
  // A word names a tile, a definition or a map: one past its field names
  // none and the line is not taken. A byte code (a type) is the low byte of
  // its number; a chance is a percent held to its byte (256 is 255, never the
  // 0 that means "always").
  int64_t value = 0;
  if (ScanNoted("", rest, 1, &value) != 1) return 0;
  if (field.form == Form::kWord) return FitNameNoted(value, &(entry->*field.word));
  if (field.form == Form::kChance) StoreAmountNoted(entry->*field.byte, value);
  else StoreCodeNoted(entry->*field.byte, value);
  return 1;
}

}  // namespace

std::unique_ptr<CZoomMapDefTable> LoadZoomMapDefs(int dataSet, int fileNumber) {
  const std::string path = "DATA" + std::to_string(dataSet) + "\\zoommapdef" + std::to_string(fileNumber) + ".dat";
  CDataFile file;
  if (!file.Open(path.c_str())) return nullptr;
  return LoadZoomMapDefs(file);
}

std::unique_ptr<CZoomMapDefTable> LoadZoomMapDefs(CDataFile& file) {
  std::unique_ptr<CZoomMapDefTable> table;
  while (const char* word = file.NextKeyword()) {
    // A second DEFS: starts a new table and drops the entries read so far. Without any DEFS: the
    // result is null.
    if (strcmp(word, "DEFS:") == 0) {
      int slots = 0;
      if (!file.ReadCount("LoadZoomMapDefs", "DEFS:", kMaxIdListCount, &slots)) return nullptr;
      table.reset(new (std::nothrow) CZoomMapDefTable);
      if (!table) return nullptr;
      table->slots = slots;
    } else if (strcmp(word, "E:") == 0) {
      if (!table) {
        TDPrintLine("ERROR (LoadZoomMapDefs): Main object has not been defined");
      } else {
        // An entry too many discards the whole load: after a count of 2, the third E: returns
        // null. Fewer entries than slots are accepted.
        if (static_cast<int>(table->entries.size()) >= table->slots) return nullptr;
        table->entries.emplace_back();
      }
    } else if (const CDefField* field = FindField(word)) {
      // Takes the value of a field that has no entry yet, so that its line is still read and
      // parsed like any other.
      CZoomMapDef scratch;
      const bool have = table && !table->entries.empty();
      const char* rest = file.ReadLine();
      // A value missing at the very end of the file ends the load.
      if (!ReadField(rest, *field, have ? &table->entries.back() : &scratch) && file.IsEOF()) return nullptr;
      if (!have) TDPrintLine("ERROR (LoadZoomMapDefs): Entry object has not been defined");
    } else {
      file.NotePassedOver(word);
    }
    file.SkipLine();
  }
  return table;
}

// The result points into the table's vector, so it holds only while the table lives and its
// entries are not changed.
const CZoomMapDef* FindZoomMapDef(const CZoomMapDefTable* table, const CZoomMatch& match) {
  if (!table) return nullptr;
  auto holds = [](uint16_t condition, uint16_t value) { return condition == 0 || condition == value; };
  for (const CZoomMapDef& entry : table->entries) {
    if (!holds(entry.partyTerrain, match.partyTerrain) || !holds(entry.enemyTerrain, match.enemyTerrain) ||
        !holds(entry.partyTile, match.partyTile) || !holds(entry.enemyTile, match.enemyTile) ||
        !holds(entry.targetTile, match.targetTile) || !holds(entry.enemyDef, match.enemyDef) ||
        !holds(entry.vehicleType, match.vehicleType) || !holds(entry.enemyType, match.enemyType))
      continue;
    // The flag works one way: an entry without it also fits a blocked enemy.
    if ((entry.flags & kZoomDefEnemyBlocked) && !match.enemyBlocked) continue;
    // Kept last so that entries failing a condition use up no draw. A failed draw moves on to
    // later entries, which can thus serve as fallbacks.
    if (entry.chance != 0 && !PercentCheck(entry.chance)) continue;
    return &entry;
  }
  return nullptr;
}

// Halves round down: a 16 by 12 map gives 8,1 for north, 14,6 for east, 8,10 for south and 1,6 for
// west. For another side x and y stay untouched, and either pointer may be null.
int GetZMSideStart(int width, int height, int side, int* x, int* y) {
  int column = 0, row = 0;
  switch (side) {
    case kFacingNorth: column = width / 2, row = 1; break;
    case kFacingEast: column = width - 2, row = height / 2; break;
    case kFacingSouth: column = width / 2, row = height - 2; break;
    case kFacingWest: column = 1, row = height / 2; break;
    default: return 0;
  }
  if (x) *x = column;
  if (y) *y = row;
  return 1;
}

int PrepareStaticZoomMap(CGMap* map, int side) { return SetZMStartAndExits(map, side, 0); }

int SetZMStartAndExits(CGMap* map, int side, int replace) {
  if (!map || !map->GetArray()) return 0;
  // One negative coordinate counts as no start, and both are then rewritten. When the start is
  // kept, side is never looked at, so even an invalid one succeeds.
  if (replace || map->startX < 0 || map->startY < 0) {
    int x = 0, y = 0;
    if (!GetZMSideStart(map->GetWidth(), map->GetHeight(), side, &x, &y)) return 0;
    map->startX = FitCode<int16_t>(x);
    map->startY = FitCode<int16_t>(y);
  }
  auto* border = new (std::nothrow) CGBorder;
  // A start set above remains although 0 is returned here.
  if (!border) return 0;
  border->action = kCrossExit;
  map->SetAllBorders(border);
  return 1;
}
