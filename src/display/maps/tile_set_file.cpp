// The tile-set half of <prefix>TILESET.dat: the TS: line sizes the set, each
// T: line defines a tile: "T: id [frames...] ; block terrain value "name"".
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "display/first_person/line_scan.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"

namespace {

constexpr int kMaxTileFrames = 256;

// The first words of the file's lines: both sets', comments and the header.
bool IsTileSetKeyword(const char* word) {
  for (const char* known : {"T:", "TS:", "F:", "FS:", "END"})
    if (std::strcmp(word, known) == 0) return true;
  return word[0] == '#' || std::strncmp(word, kDataFileHeader, std::strlen(word)) == 0;
}

// The rest of a T: line after the tile ID.
int ReadTileDef(CLineScan& scan, CTile* tile, uint16_t tileId) {
  uint16_t frames[kMaxTileFrames];
  int count = 0;
  char word[256];
  while (scan.Skip(" ") && scan.Take(" ;", word, sizeof word)) {
    // 65537 names no frame rather than frame 1: the word is dropped.
    uint16_t frame = 0;
    int64_t number = 0;
    const char* end = word;
    if (!ParseBoundedNumber(word, INT64_MIN, INT64_MAX, &number, &end) || *end) NoteHere(std::string(word) + " is not a number");
    if (!FitName(ParseInt64(word), &frame)) {
      TDPrintLine("ERROR (ReadTileSetFile): Invalid frame ID %s", word);
      if (ParseBoundedNumber(word, INT64_MIN, INT64_MAX, &number)) NoteHere(std::string(word) + " is past the range of its field");
      continue;
    }
    // The first word always counts, later zeros do not.
    if (count < kMaxTileFrames && (count == 0 || frame != 0)) frames[count++] = frame;
  }
  if (count == 0) frames[count++] = tileId;
  if (!tile->InitFrames(count)) return 0;
  for (int i = 0; i < count; ++i) tile->SetFrame(i, frames[i]);

  char block[256], terrain[256], name[256] = "";
  uint16_t value = 0;
  int read = 0;
  if (scan.Skip(" ;") && scan.Word(block, sizeof block)) {
    read = 1;
    if (scan.Word(terrain, sizeof terrain)) {
      read = 2;
      int written = 0;
      if (scan.Skip(" ") && scan.Int(&written)) {
        if (!FitsField<uint16_t>(written)) NoteHere(std::to_string(written) + " is past the range of its field");
        StoreCode(value, written);
        read = 3;
        if (scan.Skip(" ") && scan.Peek() == '"') {
          scan.SkipOne();
          if (scan.Take("\";", name, sizeof name)) read = 4;
        }
      }
    }
  }
  if (read < 4) NoteHere("T: line too short: " + std::to_string(read) + " of 4 values after the frames");
  if (read == 0) return 1;
  tile->SetName(name);
  tile->blockState = FitCode<uint8_t>(ParseBlockState(block));
  tile->terrain = read >= 2 ? FitCode<uint16_t>(ParseTerrainType(terrain)) : 0;
  tile->value = read >= 3 ? value : 0;
  return 1;
}

void ReadTileLine(CLineScan& scan, CTileSet* tiles) {
  uint16_t id = 0;
  const CLineScan::Named named = scan.Name(&id);
  if (named == CLineScan::Named::kRefused) {
    TDPrintLine("ERROR (ReadTileSetFile): Invalid tile ID %s", scan.RefusedText());
    NoteHere(std::string(scan.RefusedText()) + " is past the range of its field");
  } else if (named == CLineScan::Named::kNone) {
    NoteScanStop("T:", scan.Rest(), 0, 1);
  }
  if (named != CLineScan::Named::kRead || id == 0) return;
  DebugMsgNoNL(" %d", id);
  auto* tile = new (std::nothrow) CTile;
  if (!tile) return;
  // A tile that does not fit is dropped.
  if (!ReadTileDef(scan, tile, id) || !tiles->Add(id, tile)) delete tile;
}

}  // namespace

int ReadTileSetFile(CTextCursor* file, CTileSet** tiles, const char* /*directory*/) {
  char header[256];
  if (!file || !tiles || !FindSection(file, "TS", header, sizeof header)) return 0;
  CLineScan scan(header);
  uint16_t unused, defaultId = 0;
  // Read whole, so that a count past its range is named once, as written.
  long long capacity = 0;
  // The header's last field: refused or absent, the default tile stays 0.
  if (scan.UShort(&unused) && scan.Fit(&capacity)) (void)scan.Name(&defaultId);
  // Tiles are filed under 16-bit IDs.
  // A count refused is named at the head line (looked up only then).
  CReadingPlace headPlace([file] { return SectionWhere(file, "TS"); });
  if (!CheckCountRange("ReadTileSetFile", "TS:", capacity, 0, kMaxIdListCount)) return 0;

  std::unique_ptr<CTileSet> set(new (std::nothrow) CTileSet);
  if (!set || !set->Init(static_cast<int>(capacity), 0, defaultId)) return 0;

  DebugMsgNoNL("DBG: Creating tiles:");
  std::string line;
  size_t start = file->Position();
  CReadingPlace place([&] { return file->Where(start); });
  for (; file->ReadLine(&line); start = file->Position()) {
    CLineScan words(line.c_str());
    char word[256];
    if (!words.Word(word, sizeof word)) continue;
    if (std::strcmp(word, "T:") == 0)
      ReadTileLine(words, set.get());
    else if (!IsTileSetKeyword(word))  // the frame set's lines are read by its own reader
      NoteUnknownKeyword(file->Where(start), word);
  }
  DebugNewLine();
  file->Rewind();
  *tiles = set.release();
  return 1;
}

namespace {

int OpenTileSetFile(CTextCursor* file, const char* directory, const char* prefix, const char* loading,
                    const char* warning) {
  char path[1024];
  snprintf(path, sizeof path, "%s\\%sTILESET.dat", directory ? directory : "", prefix ? prefix : "");
  DebugMsg("%s%s", loading, path);
  if (file->OpenText(path)) return 1;
  DebugMsg("%s%s", warning, path);
  return 0;
}

void DataSetDirectory(char* directory, int size, int dataSet) { snprintf(directory, size, "DATA%d", dataSet); }

}  // namespace

int LoadCreateTS(CTileSet** tiles, const char* directory, const char* prefix) {
  CTextCursor file;
  if (!OpenTileSetFile(&file, directory, prefix, "Loading TileSet: ", "WARNING (LoadCreateTS): Could not open file: "))
    return 0;
  return ReadTileSetFile(&file, tiles, directory);
}

int LoadCreateFSTS(CTileSet** tiles, CBArraySet** frames, const char* directory, const char* prefix) {
  if (!tiles || !frames) return 0;
  CTextCursor file;
  if (!OpenTileSetFile(&file, directory, prefix, "Loading TileSet: ", "WARNING: Could not open file: ")) return 0;
  CBArraySet* frameSet = nullptr;
  CTileSet* tileSet = nullptr;
  int ok = ReadFrameSetFile(&file, &frameSet, directory, prefix) && ReadTileSetFile(&file, &tileSet, directory);
  if (!ok) {
    // The frame set read before a failed tile set is not handed out.
    delete frameSet;
    return 0;
  }
  *frames = frameSet;
  *tiles = tileSet;
  return 1;
}

int LoadScenarioTS(CTileSet** tiles, int dataSet, const char* prefix) {
  char directory[32];
  DataSetDirectory(directory, sizeof directory, dataSet);
  return LoadCreateTS(tiles, directory, prefix);
}

int LoadScenarioFSTS(CTileSet** tiles, CBArraySet** frames, int dataSet, const char* prefix) {
  char directory[32];
  DataSetDirectory(directory, sizeof directory, dataSet);
  return LoadCreateFSTS(tiles, frames, directory, prefix);
}
