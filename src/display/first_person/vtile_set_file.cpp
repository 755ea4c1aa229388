// VTSET.dat: the vector tile set (TS:), its tiles (T:), their frame rows (P:)
// and view conditions (CDEF:, C:); and the loading of both vector sets of a
// data set.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "display/first_person/line_scan.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"

namespace {

// The keyword of the line being read, for the messages about its values.
const char* g_keyword = "";

// A tile's frame table stays within a 16-bit count of cells.
constexpr size_t kMaxTableCells = kVMaxCount;

struct Reader {
  CDataFile* file;
  CVPIList* set = nullptr;
  int cursor = 0;  // the set's next position
  CVTile* tile = nullptr;
  int condCursor = 0;

  int NewSet(int capacity) {
    CVPIList* made = NewVSet(capacity);
    if (!made) return 0;
    // A set read earlier in this file that nobody holds any more.
    FreeVTileSet(set);
    set = made;
    cursor = 0;
    tile = nullptr;
    return 1;
  }

  // At the next position, after the last slot the first again; a tile
  // pushed out of its slot is deleted.
  int AddTile(uint16_t id, CVTile* made) {
    if (!set || set->GetSize() == 0) return 0;
    delete static_cast<CVTile*>(set->GetAt(cursor));
    set->SetAt(cursor, FitCode<int16_t>(id), made);
    cursor = (cursor + 1) % set->GetSize();
    return 1;
  }
};

using LineReader = int (*)(Reader&, const char* text);

int ReadTileSet(Reader& r, const char* text) {
  int32_t capacity;
  if (ScanNoted(g_keyword, text, 1, &capacity) != 1) return 0;
  if (capacity < 0 || capacity > kVMaxCount) NotePastFieldHere(capacity);
  return r.NewSet(capacity);
}

int ReadTile(Reader& r, const char* text) {
  if (!r.set) return 0;
  // Each text field is at most as long as the line.
  size_t size = std::strlen(text) + 1;
  std::vector<char> block(size), terrain(size), name(size, 0);
  uint16_t id, value;
  int32_t rows, columns;
  int used = 0;
  // The numbers each held to their fields, the words and the name between them.
  if (ScanNotedFrom(g_keyword, &text, 3, AsName(&id), &rows, &columns) != 3 ||
      std::sscanf(text, "%s %s%n", block.data(), terrain.data(), &used) != 2)
    return 0;
  text += used;
  if (ScanNotedFrom(g_keyword, &text, 1, AsCode(&value)) != 1) return 0;
  if (std::sscanf(text, " \"%[^\";\n]", name.data()) != 1) name[0] = 0;
  // Each side on its own too: an empty table of a billion rows would be
  // harmless only until a copy adds a column.
  if (rows < 0 || columns < 0 || static_cast<size_t>(rows) > kMaxTableCells ||
      static_cast<size_t>(columns) > kMaxTableCells ||
      static_cast<size_t>(rows) * static_cast<size_t>(columns) > kMaxTableCells)
    return 0;
  std::unique_ptr<CVTile> made(new (std::nothrow) CVTile);
  if (!made || !made->Create(rows, columns) || !made->SetName(name.data())) return 0;
  made->blockState = FitCode<uint8_t>(ParseBlockState(block.data()));
  made->terrain = FitCode<uint16_t>(ParseTerrainType(terrain.data()));
  made->value = value;
  CVTile* tile = made.get();
  if (!r.AddTile(id, made.release())) {
    delete tile;
    return 0;
  }
  r.tile = tile;
  r.condCursor = 0;
  return 1;
}

int ReadFrameRow(Reader& r, const char* text) {
  int32_t row;
  uint16_t first;
  if (!r.tile || ScanNotedFrom(g_keyword, &text, 2, &row, AsName(&first)) != 2) return 0;
  if (!r.tile->SetFrame(row, 0, first)) {
    NoteHere("row " + std::to_string(row) + " is past the tile's frame table");
    return 0;
  }
  CLineWords words(text);
  std::string word;
  // Each further frame ID as atoi reads it; one past 16 bits names no frame.
  for (int column = 1; words.Next(&word); ++column) {
    uint16_t frame = 0;
    if (!FitNameNoted(ParseInt64(word.c_str()), &frame)) return 0;
    if (!r.tile->SetFrame(row, column, frame)) {
      NoteHere("column " + std::to_string(column) + " is past the tile's frame table");
      return 0;
    }
  }
  return 1;
}

int ReadCondTable(Reader& r, const char* text) {
  // Read whole, so that a count past its range is named once, as written.
  int64_t count;
  if (!r.tile || ScanNotedFrom(g_keyword, &text, 1, &count) != 1) return 0;
  if (count < 0 || count > kVMaxCount) {
    NotePastFieldHere(count);
    return 0;
  }
  CLineWords words(text);
  std::string word;
  uint8_t condDefault = r.tile->condDefault;
  if (words.Next(&word) && !ParseCondDefault(word.c_str(), &condDefault)) return 0;
  if (!r.tile->ResetConds(static_cast<int>(count))) return 0;
  r.tile->condDefault = condDefault;
  r.condCursor = 0;
  return 1;
}

// A slot: a number past a byte names none.
int ReadSlot(CLineWords& words, uint8_t* out) {
  std::string word;
  return words.Next(&word) && ScanNoted(g_keyword, word.c_str(), 1, AsName(out)) == 1;
}

int ReadCond(Reader& r, const char* text) {
  int64_t row;
  if (!r.tile || ScanNotedFrom(g_keyword, &text, 1, &row) != 1) return 0;
  CVTileCond* cond = r.tile->GetCond(r.condCursor);
  if (!cond) return 0;
  cond->row = LowByte(row);  // the row is the low byte of its number
  CLineWords words(text);
  std::string word;
  while (words.Next(&word)) {
    if (word == "POS") {
      if (!ReadSlot(words, &cond->slot)) return 0;
    } else if (word == "DIS") {
      std::string range;
      if (!words.Next(&range)) return 0;
      if (range == "ALL") {
        cond->distMode = kVTDistAny;
        continue;
      }
      // low-high, or one number for an exact distance: amounts, each held
      // to its byte (a distance of 300 is 255, never 44).
      uint8_t low = 0, high = 0;
      int fits = 1;
      if (!ParseFieldRange<FieldRule::kAmount>(range.c_str(), &low, &high, &fits)) return 0;
      if (!fits) NoteHere(range + " is past the range of its field");
      cond->lowDist = low;
      if (low < high) {
        cond->distMode = kVTDistRange;
        cond->highDist = high;
      } else {
        cond->distMode = kVTDistExact;
      }
    } else if (word == "DIR") {
      while (words.Next(&word)) {
        if (!ParseDirFlag(word.c_str(), &cond->facingMask)) {
          words.PutBack(word);
          break;
        }
      }
    }
  }
  ++r.condCursor;
  return 1;
}

struct Keyword {
  const char* word;
  LineReader read;
};
constexpr Keyword kKeywords[] = {
    {"TS:", ReadTileSet}, {"T:", ReadTile}, {"P:", ReadFrameRow}, {"CDEF:", ReadCondTable}, {"C:", ReadCond},
};

}  // namespace

CVPIList* LoadCreateVTileSet(const char* directory, const char* fileName) {
  std::string path = std::string(directory ? directory : "") + "\\" + (fileName ? fileName : "");
  CDataFile file;
  if (!file.Open(path.c_str())) return nullptr;
  Reader reader{&file};
  while (const char* word = file.NextKeyword()) {
    int known = 0;
    for (const Keyword& keyword : kKeywords) {
      if (std::strcmp(keyword.word, word) != 0) continue;
      known = 1;
      const char* line = file.ReadLine();
      g_keyword = keyword.word;
      const int named = UnreadLineNotes();
      if (!keyword.read(reader, line ? line : "")) {
        // The set is refused whole; the line that refused it is named.
        if (UnreadLineNotes() == named)
          NoteHere(std::string(keyword.word) + " " + (line ? line : "") + ": past the tile set's limits");
        FreeVTileSet(reader.set);
        TDPrintLine("ERROR (LoadCreateVTileSet): Failed");
        return nullptr;
      }
      break;
    }
    if (!known) file.NotePassedOver(word);
    file.SkipLine();
  }
  return reader.set;
}

int LoadVFSetVTSet(CVPIList** tiles, CVPIList** frames, int dataSet) {
  if (!tiles || !frames) return 0;
  *tiles = nullptr;
  *frames = nullptr;
  std::string directory = "DATA" + std::to_string(dataSet);
  CVPIList* frameSet = LoadCreateVFrameSet(directory.c_str(), "VFSET.dat");
  if (!frameSet) return 0;
  CVPIList* tileSet = LoadCreateVTileSet(directory.c_str(), "VTSET.dat");
  if (!tileSet) {
    FreeVFrameSet(frameSet);
    return 0;
  }
  *tiles = tileSet;
  *frames = frameSet;
  return 1;
}
