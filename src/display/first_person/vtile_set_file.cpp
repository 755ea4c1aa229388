// VTSET.dat: the vector tile set (TS:), its tiles (T:), their frame rows (P:)
// and view conditions (CDEF:, C:); and the loading of both vector sets of a
// data set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "display/first_person/line_scan.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/definitions/keyword_tables.h"

namespace {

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
    set->SetAt(cursor, static_cast<int16_t>(id), made);
    cursor = (cursor + 1) % set->GetSize();
    return 1;
  }
};

using LineReader = int (*)(Reader&, const char* text);

int ReadTileSet(Reader& r, const char* text) {
  int capacity;
  return std::sscanf(text, "%d", &capacity) == 1 && r.NewSet(capacity);
}

int ReadTile(Reader& r, const char* text) {
  if (!r.set) return 0;
  // Each text field is at most as long as the line.
  size_t size = std::strlen(text) + 1;
  std::vector<char> block(size), terrain(size), name(size, 0);
  unsigned short id, value;
  int rows, columns;
  int read = std::sscanf(text, "%hu %d %d %s %s %hu \"%[^\";\n]", &id, &rows, &columns, block.data(),
                         terrain.data(), &value, name.data());
  if (read < 6) return 0;
  if (read < 7) name[0] = 0;
  // Each side on its own too: an empty table of a billion rows would be
  // harmless only until a copy adds a column.
  if (rows < 0 || columns < 0 || static_cast<size_t>(rows) > kMaxTableCells ||
      static_cast<size_t>(columns) > kMaxTableCells ||
      static_cast<size_t>(rows) * static_cast<size_t>(columns) > kMaxTableCells)
    return 0;
  std::unique_ptr<CVTile> made(new (std::nothrow) CVTile);
  if (!made || !made->Create(rows, columns) || !made->SetName(name.data())) return 0;
  made->blockState = static_cast<uint8_t>(ParseBlockState(block.data()));
  made->terrain = static_cast<uint16_t>(ParseTerrainType(terrain.data()));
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
  int row, used = 0;
  unsigned short first;
  if (!r.tile || std::sscanf(text, "%d %hu%n", &row, &first, &used) != 2) return 0;
  if (!r.tile->SetFrame(row, 0, first)) return 0;
  CLineWords words(text + used);
  std::string word;
  for (int column = 1; words.Next(&word); ++column)
    if (!r.tile->SetFrame(row, column, static_cast<uint16_t>(std::strtol(word.c_str(), nullptr, 10)))) return 0;
  return 1;
}

int ReadCondTable(Reader& r, const char* text) {
  int count, used = 0;
  if (!r.tile || std::sscanf(text, "%d%n", &count, &used) != 1) return 0;
  if (count < 0 || count > kVMaxCount) return 0;
  CLineWords words(text + used);
  std::string word;
  uint8_t condDefault = r.tile->condDefault;
  if (words.Next(&word) && !ParseCondDefault(word.c_str(), &condDefault)) return 0;
  if (!r.tile->ResetConds(count)) return 0;
  r.tile->condDefault = condDefault;
  r.condCursor = 0;
  return 1;
}

int ReadNumber(CLineWords& words, unsigned short* out) {
  std::string word;
  return words.Next(&word) && std::sscanf(word.c_str(), "%hu", out) == 1;
}

int ReadCond(Reader& r, const char* text) {
  unsigned short row;
  int used = 0;
  if (!r.tile || std::sscanf(text, "%hu%n", &row, &used) != 1) return 0;
  CVTileCond* cond = r.tile->GetCond(r.condCursor);
  if (!cond) return 0;
  cond->row = static_cast<uint8_t>(row);
  CLineWords words(text + used);
  std::string word;
  while (words.Next(&word)) {
    if (word == "POS") {
      unsigned short slot;
      if (!ReadNumber(words, &slot)) return 0;
      cond->slot = static_cast<uint8_t>(slot);
    } else if (word == "DIS") {
      std::string range;
      if (!words.Next(&range)) return 0;
      unsigned short low, high;
      if (range == "ALL") {
        cond->distMode = kVTDistAny;
        continue;
      }
      int got = std::sscanf(range.c_str(), "%hu-%hu", &low, &high);
      if (got < 1) return 0;
      cond->lowDist = static_cast<uint8_t>(low);
      if (got == 2 && low < high) {
        cond->distMode = kVTDistRange;
        cond->highDist = static_cast<uint8_t>(high);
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
    for (const Keyword& keyword : kKeywords) {
      if (std::strcmp(keyword.word, word) != 0) continue;
      const char* line = file.ReadLine();
      if (!keyword.read(reader, line ? line : "")) {
        FreeVTileSet(reader.set);
        TDPrintLine("ERROR (LoadCreateVTileSet): Failed");
        return nullptr;
      }
      break;
    }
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
