#include "world/game/saves/save_dat.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/inventory_order.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/saves/save_area.h"
#include "world/game/game.h"
#include "world/game/terrain_effect_counts.h"
#include "world/turns/border_move.h"
#include "world/turns/light.h"
#include "world/turns/turn_timers.h"

std::string SaveDatPath(const CGame* game) { return FormatSaveFilePath(game->dataSet, "save.dat"); }

namespace {

// The keyword of the line being read, for the messages about its values.
const char* g_keyword = "";

// The rest of the keyword's line, or "" when nothing is left on it.
const char* RestOfLine(CDataFile& reader) {
  const char* line = reader.ReadLine();
  return line ? line : "";
}

int WriteOK(FILE* file) { return ferror(file) ? 0 : 1; }

// The writer writes every value of a line: a line of the file that holds
// fewer numbers (a word where one stands, or the line cut short) is damage,
// and the load fails on it. A number past its field is a number still, and
// its field's own rule takes it.
int HoldsNumbers(const char* text, int wanted) {
  int got = 0;
  int64_t value = 0;
  while (got < wanted && ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &value, &text)) ++got;
  return got == wanted;
}

// ---- One function pair per line -------------------------------------------------

int WriteDataID(FILE* file, const CGame& game) {
  fprintf(file, "DATAID: %d\n", game.dataSet);
  return WriteOK(file);
}
int ReadNothing(CDataFile&, CGame&) { return 1; }

template <int Index>
int WriteExitMap(FILE* file, const CGame& game) {
  static const char* const kForms[] = {"EXITMAP: %d %d %d\n", "EXITMAP2: %d %d %d\n", "EXITMAP3: %d %d %d\n"};
  const CExitPoint& exit = game.exitPoints[Index];
  if (exit.map != 0) fprintf(file, kForms[Index], exit.map, exit.column, exit.row);
  return WriteOK(file);
}
template <int Index>
int ReadExitMap(CDataFile& reader, CGame& game) {
  // The map and its cell name a place: a line with a number past its field,
  // or map 0 (which the writer never writes: no line stands for none),
  // names none and is damage.
  CExitPoint read = game.exitPoints[Index];
  const char* rest = RestOfLine(reader);
  if (ScanNoted(g_keyword, rest, 3, AsName(&read.map), AsName(&read.column), AsName(&read.row)) != 3 ||
      read.map == 0)
    return 0;
  game.exitPoints[Index] = read;
  return 1;
}

int WriteLight(FILE* file, const CGame& game) {
  if (game.lightPoints != 0) fprintf(file, "LIGHT: %d %d\n", game.lightPoints, game.lightStrength);
  return WriteOK(file);
}
int ReadLight(CDataFile& reader, CGame& game) {
  int16_t points = game.lightPoints, strength = game.lightStrength;
  const char* rest = RestOfLine(reader);
  ScanNoted(g_keyword, rest, 2, AsAmount(&points), AsAmount(&strength));
  if (!HoldsNumbers(rest, 2)) return 0;
  RestoreLightSource(&game, points, strength);
  return 1;
}

int WriteLightTimer(FILE* file, const CGame& game) {
  if (game.lightTimer != 0) fprintf(file, "LIGHTTIMER: %d\n", game.lightTimer);
  return WriteOK(file);
}
int ReadLightTimer(CDataFile& reader, CGame& game) {
  int64_t value = 0;
  if (ScanNoted(g_keyword, RestOfLine(reader), 1, &value) != 1) return 0;
  RestoreLightTimer(&game, FitAmount<uint8_t>(value));
  return 1;
}

int WriteFood(FILE* file, const CGame& game) {
  if (game.foodCounter != 0) fprintf(file, "FOOD: %d %d\n", game.foodPeriodOnMap, game.foodCounter);
  return WriteOK(file);
}
int ReadFood(CDataFile& reader, CGame& game) {
  int16_t periodOnMap = game.foodPeriodOnMap, counter = game.foodCounter;
  const char* rest = RestOfLine(reader);
  ScanNoted(g_keyword, rest, 2, AsAmount(&periodOnMap), AsAmount(&counter));
  if (!HoldsNumbers(rest, 2)) return 0;
  RestoreFood(&game, periodOnMap, counter);
  return 1;
}

// A byte written with "%d" and read back as the low byte of its number.
template <uint8_t CGame::*Field>
int ReadByteField(CDataFile& reader, CGame& game) {
  int64_t value = 0;
  if (ScanNoted(g_keyword, RestOfLine(reader), 1, &value) != 1) return 0;
  game.*Field = LowByte(value);
  return 1;
}

int WriteExtraTurns(FILE* file, const CGame& game) {
  if (game.extraTurns != 0) fprintf(file, "XTURNS: %d\n", game.extraTurns);
  return WriteOK(file);
}
int WriteWon(FILE* file, const CGame& game) {
  if (game.won != 0) fprintf(file, "WON: %d\n", game.won);
  return WriteOK(file);
}

int WriteBorderDir(FILE* file, const CGame& game) {
  fprintf(file, "BORDERDIR: %d\n", game.borderDirection);
  return WriteOK(file);
}
int ReadBorderDir(CDataFile& reader, CGame& game) {
  int64_t value = 0;
  if (ScanNoted(g_keyword, RestOfLine(reader), 1, &value) != 1) return 0;
  SetBorderDirection(&game, LowByte(value));
  return 1;
}

int ReadExtraTurns(CDataFile& reader, CGame& game) {
  int64_t value = 0;
  if (ScanNoted(g_keyword, RestOfLine(reader), 1, &value) != 1) return 0;
  SetExtraTurns(&game, FitAmount<uint8_t>(value));
  return 1;
}

int WriteTES(FILE* file, const CGame& game) {
  if (game.terrainEffectDelay != 0) fprintf(file, "TES: %d\n", game.terrainEffectDelay);
  return WriteOK(file);
}
int ReadTES(CDataFile& reader, CGame& game) {
  int64_t value = 0;
  if (ScanNoted(g_keyword, RestOfLine(reader), 1, &value) != 1) return 0;
  RestoreTerrainEffectDelay(&game, FitAmount<uint8_t>(value));
  return 1;
}

int WriteTESPoints(FILE* file, const CGame& game) {
  if (game.terrainEffectID != 0)
    fprintf(file, "TESPOINTS: %d %d %d %d\n", game.terrainEffectID, game.terrainEffect.bankedDelay,
            game.terrainEffect.frequency, game.terrainEffect.rate);
  return WriteOK(file);
}
int ReadTESPoints(CDataFile& reader, CGame& game) {
  // The effect's ID as a name (one past its field names none and ends the
  // line), the three bytes amounts, each held to its byte.
  CTerrainEffectCounts kept = game.terrainEffect;
  uint8_t* const counts[3] = {&kept.bankedDelay, &kept.frequency, &kept.rate};
  int64_t rates[3] = {};
  uint16_t effectID = game.terrainEffectID;
  const char* rest = RestOfLine(reader);
  const int read = ScanNoted(g_keyword, rest, 4, AsName(&effectID), &rates[0], &rates[1], &rates[2]);
  if (!HoldsNumbers(rest, 4)) return 0;
  RestoreTerrainEffectID(&game, effectID);
  for (int i = 0; i + 1 < read && i < 3; ++i) *counts[i] = FitAmount<uint8_t>(rates[i]);
  RestoreTerrainEffectCounts(&game, kept);
  return 1;
}

int WriteInvOrder(FILE* file, const CGame& game) {
  if (!(game.saveBits & kSaveBitInvOrder) || !game.invOrder) return 1;
  if (WriteSizedWordArraySW(file, game.invOrder, kInvOrderWriteKeyword)) return 1;
  TDPrintLine("ERROR (SaveGameDat): Failed to write user inventory order");
  return 0;
}
int ReadInvOrder(CDataFile& reader, CGame& game) {
  if (game.invOrder) {
    TDPrintLine("WARNING (LoadGameDat): Inventory order already defined; deleting existing list");
    delete game.invOrder;
    game.invOrder = nullptr;
  }
  game.invOrder = LoadInvOrder(reader.GetFile(), game.itemDefs);
  game.saveBits |= kSaveBitInvOrder;
  if (game.invOrder) return 1;
  // The writer writes only a whole order: one that cannot be read is damage.
  TDPrintLine("ERROR (LoadGameDat): Failed to load inventory order");
  return 0;
}

struct CSaveDatLine {
  const char* keyword;
  int (*write)(FILE* file, const CGame& game);
  int (*read)(CDataFile& reader, CGame& game);
};

const CSaveDatLine kLines[] = {
    {"DATAID:", WriteDataID, ReadNothing},
    {"EXITMAP:", WriteExitMap<0>, ReadExitMap<0>},
    {"EXITMAP2:", WriteExitMap<1>, ReadExitMap<1>},
    {"EXITMAP3:", WriteExitMap<2>, ReadExitMap<2>},
    {"LIGHT:", WriteLight, ReadLight},
    {"LIGHTTIMER:", WriteLightTimer, ReadLightTimer},
    {"FOOD:", WriteFood, ReadFood},
    {"XTURNS:", WriteExtraTurns, ReadExtraTurns},
    {"WON:", WriteWon, ReadByteField<&CGame::won>},
    {"BORDERDIR:", WriteBorderDir, ReadBorderDir},
    {"TES:", WriteTES, ReadTES},
    {"TESPOINTS:", WriteTESPoints, ReadTESPoints},
    {kInvOrderKeyword, WriteInvOrder, ReadInvOrder},
};

}  // namespace

int SaveGameDat(CGame* game) {
  if (!game) return 0;
  const std::string path = SaveDatPath(game);
  CAtomicFile output;
  if (!output.Open(path.c_str())) {
    TDPrintLine("ERROR (SaveGameDat): Could not open file: %s", ShownSavePath(path).c_str());
    return 0;
  }
  FILE* file = output.Get();
  fputs("KESTRELVAN1987 DATA V1\n\n", file);
  for (const CSaveDatLine& line : kLines)
    if (!line.write(file, *game)) return 0;  // the old save.dat stays
  if (!output.Commit()) {
    TDPrintLine("ERROR (SaveGameDat): Could not write file: %s", ShownSavePath(path).c_str());
    return 0;
  }
  return 1;
}

int LoadGameDat(CGame* game) {
  if (!game) return 0;
  const std::string path = SaveDatPath(game);
  CDataFile reader;
  if (!reader.Open(path.c_str())) return ReportBadSaveFile(path.c_str(), nullptr);
  if (IsCutInsideALine(reader)) return ReportBadSaveFile(path.c_str(), "cut short inside its last line");
  return LoadGameDat(game, reader);
}

int LoadGameDat(CGame* game, CDataFile& reader) {
  if (!game) return 1;
  const std::string path = SaveDatPath(game);
  // The lines the writer writes whatever the game holds: a file without
  // them is cut short, empty or no save.dat, and its defaults would stand
  // in for the game's light, exits and border.
  int dataID = 0, borderDir = 0;
  while (const char* keyword = reader.NextKeyword()) {
    const CSaveDatLine* known = nullptr;
    for (const CSaveDatLine& line : kLines)
      if (!known && strcmp(keyword, line.keyword) == 0) known = &line;
    if (known) {
      g_keyword = known->keyword;
      dataID |= known->read == ReadNothing;
      borderDir |= known->read == ReadBorderDir;
      if (!known->read(reader, *game))
        return ReportBadSaveFile(path.c_str(), (std::string("a damaged ") + known->keyword + " line").c_str());
    } else {
      reader.NotePassedOver(keyword);
    }
    reader.SkipLine();
  }
  if (!dataID) return ReportBadSaveFile(path.c_str(), "no DATAID: line");
  if (!borderDir) return ReportBadSaveFile(path.c_str(), "no BORDERDIR: line");
  return 1;
}
