// The game-data lines at the head of a map file: one key table, in the order
// the lines are written, drives both the reader and the writer.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/saves/save_area.h"
#include "platform/system_errors.h"

namespace {

constexpr int kStartTextBlanks = 8;  // BSTART: passes over at most this many blanks

enum class Form : uint8_t {
  kByte,        // "%d", the low byte kept
  kWord,        // "%hu", a code (an ID)
  kShort,       // "%hd", an amount
  kInt,         // "%d", an amount
  kFlagValue,   // "%d": the flag set for non-zero, cleared for 0; written with the value 1
  kFlag,        // no value: the flag set; written as the bare keyword
  kConstant,    // no value: the byte := param; written as the bare keyword
  kByteCode,    // a keyword word or a number, the low byte; written as the number
  kUpDown,      // a map ID, or 0 or an activation word; written as the word when set
  kExitMap,     // "%hu %hu %hu": exit map, x, y
  kExitObject,  // "%hu %hu": exit map, exit object
  kText,        // the rest of the line after at most 8 blanks
  kInclude,     // a file of the data set, read in place of this line; never written
};

enum class When : uint8_t { kNonZero, kNotNegative, kNonZeroNotBare, kBare, kNever };

struct GameDataKey {
  const char* keyword;
  Form form;
  size_t field;  // offset in CGMapGameData
  When when;
  int param = 0;  // the flag bit, the constant
  int (*parse)(const char*) = nullptr;
  size_t field2 = 0;  // the map ID beside an activation
};

static_assert(std::is_standard_layout_v<CGMapGameData>, "the key table addresses fields by offset");
#define FIELD(name) offsetof(CGMapGameData, name)

const GameDataKey kKeys[] = {
    {"INITDONE:", Form::kFlagValue, FIELD(flags), When::kNonZero, kMapFlagInitDone},
    {"DARK:", Form::kByte, FIELD(dark), When::kNonZero},
    {"WIND:", Form::kByte, FIELD(wind), When::kNonZero},
    {"FOOD:", Form::kShort, FIELD(food), When::kNotNegative},
    {"ENCTABLE:", Form::kWord, FIELD(encTable), When::kNonZero},
    {"EGTABLE:", Form::kByte, FIELD(egTable), When::kNonZero},
    {"TRIGGERLIST:", Form::kWord, FIELD(triggerList), When::kNonZero},
    {"STARTSCRIPT:", Form::kWord, FIELD(startScript), When::kNonZero},
    {"EXITSCRIPT:", Form::kWord, FIELD(exitScript), When::kNonZero},
    {"TURNSCRIPT:", Form::kWord, FIELD(turnScript), When::kNonZero},
    {"AIMOVETYPE:", Form::kByte, FIELD(aiMoveType), When::kNonZero},
    {"AIATTACKTYPE:", Form::kByteCode, FIELD(aiAttackType), When::kNonZero, 0, ParseAIAttackType},
    {"AIATTACKMAPVEHICLE:", Form::kByte, FIELD(aiAttackMapVehicle), When::kNonZero},
    {"RANGEDATTACK:", Form::kByte, FIELD(rangedAttack), When::kNonZero},
    {"NOVM:", Form::kByte, FIELD(noVM), When::kNonZeroNotBare},
    {"NOVM", Form::kConstant, FIELD(noVM), When::kBare, kNoVMBare},
    {"NOREPGROUP:", Form::kByte, FIELD(noRepGroup), When::kNonZero},
    {"RANGEDRETREAT", Form::kConstant, FIELD(rangedRetreat), When::kNonZero, 1},
    {"SECURITY:", Form::kByteCode, FIELD(security), When::kNonZero, 0, ParseSecurity},
    {"UPMAP:", Form::kUpDown, FIELD(upActivation), When::kNonZero, 0, nullptr, FIELD(upMap)},
    {"DOWNMAP:", Form::kUpDown, FIELD(downActivation), When::kNonZero, 0, nullptr, FIELD(downMap)},
    {"EXITMAP:", Form::kExitMap, FIELD(exitMap), When::kNonZero},
    // Written as well, so that a map reloaded from the running game keeps it.
    {"EXITOBJ:", Form::kExitObject, FIELD(exitObject), When::kNonZero},
    {"SAVE:", Form::kByte, FIELD(save), When::kNonZero},
    {"GROUP:", Form::kWord, FIELD(group), When::kNonZero},
    {"MBUFFER:", Form::kByte, FIELD(mBuffer), When::kNonZero},
    {"FBUFFER:", Form::kByte, FIELD(fBuffer), When::kNonZero},
    {"USECBUFFERING:", Form::kByte, FIELD(useCBuffering), When::kNonZero},
    {"ZMFLOOR:", Form::kWord, FIELD(zmFloor), When::kNonZero},
    {"ZMWALL:", Form::kWord, FIELD(zmWall), When::kNonZero},
    {"ZMCBACK", Form::kFlag, FIELD(flags), When::kNonZero, kMapFlagZMCBack},
    {"ZMCWOS:", Form::kByte, FIELD(zmCWOS), When::kNonZero},
    {"ZMSTARTSCRIPT:", Form::kWord, FIELD(zmStartScript), When::kNonZero},
    {"BSTART:", Form::kText, FIELD(startText), When::kNonZero},
    {"NOEXITMAPISC:", Form::kFlagValue, FIELD(flags), When::kNonZero, kMapFlagNoExitMapISC},
    // Written as well, so that a map reloaded from the running game keeps it.
    {"NOGROUPRETREAT", Form::kFlag, FIELD(flags), When::kNonZero, kMapFlagNoGroupRetreat},
    {"ENCCOUNT:", Form::kInt, FIELD(encCount), When::kNonZero},
    {"CRTURN:", Form::kShort, FIELD(crTurn), When::kNonZero},
    {"PCREP:", Form::kShort, FIELD(pcRep), When::kNonZero},
    {"DOTRIGGERS", Form::kFlag, FIELD(flags), When::kNonZero, kMapFlagDoTriggers},
    {"PARTYSPLIT:", Form::kByteCode, FIELD(partySplit), When::kNonZero, 0, ParseSplitMode},
    {"PSTTRIGGER:", Form::kWord, FIELD(psTrigger), When::kNonZero},
    {"GINCLUDE:", Form::kInclude, 0, When::kNever},
};

#undef FIELD

template <class T>
T& FieldAt(CGMapGameData* data, size_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(data) + offset);
}
template <class T>
T FieldAt(const CGMapGameData* data, size_t offset) {
  return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(data) + offset);
}

const GameDataKey* FindKey(const char* keyword) {
  for (const GameDataKey& key : kKeys)
    if (strcmp(key.keyword, keyword) == 0) return &key;
  return nullptr;
}

// CLIST:, LLIST:, VLIST:, ILIST: (any first character) start the object lists.
int EndsGameData(const char* keyword) { return keyword[0] && strcmp(keyword + 1, "LIST:") == 0; }

// The first word of the text, cut to the buffer. 1 / 0 (no word).
int ScanWord(const char* text, char (&word)[kDataFileTokenSize]) { return sscanf(text, "%511s", word) == 1; }

int IsWritten(When when, long value) {
  switch (when) {
    case When::kNonZero:
      return value != 0;
    case When::kNotNegative:
      return value >= 0;
    case When::kNonZeroNotBare:
      return value != 0 && value != kNoVMBare;
    case When::kBare:
      return value == kNoVMBare;
    case When::kNever:
      break;
  }
  return 0;
}

// Up to count numbers from the text, each read whole; the number read.
// Up to count numbers; a word where one stands, or fewer than wanted, is
// named at the line.
int ScanNumbers(const char* keyword, const char* text, int64_t* values, int count, int wanted) {
  const char* start = text;
  int got = 0;
  while (got < count && ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &values[got], &text)) ++got;
  if (got < count) NoteScanStop(keyword, start, got, wanted);
  return got;
}

void ReadUpDown(const GameDataKey& key, const char* text, CGMapGameData* data) {
  char word[kDataFileTokenSize];
  if (!ScanWord(text, word)) return;
  const int64_t number = ParseInt64(word);
  if (number != 0)
    StoreCode(FieldAt<uint16_t>(data, key.field2), number);
  else
    FieldAt<uint8_t>(data, key.field) = FitCode<uint8_t>(ParseActivation(word));
}

// Stores what the rest of the line gives for the key; a value that does not
// scan leaves the field as it was. 1 when the line holds every value the
// writer writes for the key, else 0. An 8-bit field keeps the low byte and a
// "%hu" field its bits (each a code: a level, a table, a script, a tile); a
// "%hd" or "%d" field is an amount (food, a turn, a reputation), held to its
// range.
int ReadKey(const GameDataKey& key, const char* text, CGMapGameData* data) {
  const char* rest = text ? text : "";
  int64_t number[3] = {};
  char code[kDataFileTokenSize];
  switch (key.form) {
    case Form::kByte:
      if (!ScanNumbers(key.keyword, rest, number, 1, 1)) return 0;
      StoreCodeNoted(FieldAt<uint8_t>(data, key.field), number[0]);
      return 1;
    case Form::kWord:
      if (!ScanNumbers(key.keyword, rest, number, 1, 1)) return 0;
      StoreCodeNoted(FieldAt<uint16_t>(data, key.field), number[0]);
      return 1;
    case Form::kShort:
      if (!ScanNumbers(key.keyword, rest, number, 1, 1)) return 0;
      StoreAmountNoted(FieldAt<int16_t>(data, key.field), number[0]);
      return 1;
    case Form::kInt:
      if (!ScanNumbers(key.keyword, rest, number, 1, 1)) return 0;
      StoreAmountNoted(FieldAt<int32_t>(data, key.field), number[0]);
      return 1;
    case Form::kFlagValue:
      if (!ScanNumbers(key.keyword, rest, number, 1, 1)) return 0;
      SetFlagBits(&data->flags, FitCode<uint8_t>(key.param), number[0] != 0);
      return 1;
    case Form::kFlag:
      data->flags |= FitCode<uint8_t>(key.param);
      return 1;
    case Form::kConstant:
      FieldAt<uint8_t>(data, key.field) = FitCode<uint8_t>(key.param);
      return 1;
    case Form::kByteCode:
      if (!ScanWord(rest, code)) return 0;
      FieldAt<uint8_t>(data, key.field) = FitCode<uint8_t>(key.parse(code));
      return 1;
    case Form::kUpDown:
      if (!ScanWord(rest, code)) return 0;
      ReadUpDown(key, rest, data);
      return 1;
    case Form::kExitMap: {
      int got = ScanNumbers(key.keyword, rest, number, 3, 1);
      if (got >= 1) StoreCodeNoted(data->exitMap, number[0]);
      if (got >= 2) StoreCodeNoted(data->exitX, number[1]);
      if (got >= 3) StoreCodeNoted(data->exitY, number[2]);
      return got == 3;
    }
    case Form::kExitObject: {
      int got = ScanNumbers(key.keyword, rest, number, 2, 1);
      if (got >= 1) StoreCodeNoted(data->exitMap, number[0]);
      if (got >= 2) StoreCodeNoted(data->exitObject, number[1]);
      return got == 2;
    }
    case Form::kText:
      if (text) {
        SkipSpaces(&rest, kStartTextBlanks);
        UpdateAllocString(&data->startText, rest);
      }
      return 1;
    case Form::kInclude:
      break;
  }
  return 1;
}

// The value of a numeric field (kByte, kByteCode, kWord, kShort, kInt), widened.
int NumberAt(const GameDataKey& key, const CGMapGameData* data) {
  switch (key.form) {
    case Form::kWord:
      return FieldAt<uint16_t>(data, key.field);
    case Form::kShort:
      return FieldAt<int16_t>(data, key.field);
    case Form::kInt:
      return FieldAt<int32_t>(data, key.field);
    default:
      return FieldAt<uint8_t>(data, key.field);
  }
}

void WriteKey(FILE* file, const GameDataKey& key, const CGMapGameData* data) {
  const char* keyword = key.keyword;
  switch (key.form) {
    case Form::kByte:
    case Form::kByteCode:
    case Form::kWord:
    case Form::kShort:
    case Form::kInt: {
      int value = NumberAt(key, data);
      if (IsWritten(key.when, value)) fprintf(file, "%s %d\n", keyword, value);
      break;
    }
    case Form::kFlagValue:
      if (data->flags & key.param) fprintf(file, "%s 1\n", keyword);
      break;
    case Form::kFlag:
      if (data->flags & key.param) fprintf(file, "%s\n", keyword);
      break;
    case Form::kConstant:
      if (IsWritten(key.when, FieldAt<uint8_t>(data, key.field))) fprintf(file, "%s\n", keyword);
      break;
    case Form::kUpDown: {
      int activation = FieldAt<uint8_t>(data, key.field);
      int map = FieldAt<uint16_t>(data, key.field2);
      const char* name = activation ? ActivationName(activation) : nullptr;
      if (name)
        fprintf(file, "%s %s\n", keyword, name);
      else if (map)
        fprintf(file, "%s %d\n", keyword, map);
      break;
    }
    case Form::kExitMap:
      if (data->exitMap) fprintf(file, "%s %d %d %d\n", keyword, data->exitMap, data->exitX, data->exitY);
      break;
    case Form::kExitObject:
      if (data->exitObject) fprintf(file, "%s %d %d\n", keyword, data->exitMap, data->exitObject);
      break;
    case Form::kText:
      if (data->startText) fprintf(file, "%s %s\n", keyword, data->startText);
      break;
    case Form::kInclude:
      break;
  }
}

void IncludeGameData(CDataFile* file, const char* rest, int dataSet) {
  char name[kDataFileTokenSize] = "";
  if (rest) ScanWord(rest, name);
  // The include line goes first: the included file's first line must not be skipped.
  file->SkipLine();
  if (!IsNameInsideDirectory(name)) {
    TDPrintLine("ERROR (LoadMapGameDat): Invalid include name: %s", name);
    return;
  }
  file->IncludeFromDataSet(dataSet, name);
}

std::string DataSetPath(int dataSet, const std::string& name) { return "DATA" + std::to_string(dataSet) + "\\" + name; }

// Map IDs and data sets are 16-bit.
std::string SaveMapPath(int dataSet, int mapID) {
  return FormatSaveMapPath(FitCode<uint16_t>(dataSet), FitCode<uint16_t>(mapID));
}

}  // namespace

std::unique_ptr<CGMapGameData> LoadMapGameDat(const char* path, int dataSet, std::string* damage) {
  DebugMsg("Loading map game data");
  CDataFile file;
  if (!file.Open(path)) return nullptr;
  std::unique_ptr<CGMapGameData> data(new (std::nothrow) CGMapGameData);
  if (!data) return nullptr;
  while (const char* keyword = file.NextKeyword()) {
    if (EndsGameData(keyword)) break;
    const GameDataKey* key = FindKey(keyword);
    if (!key) file.NotePassedOver(keyword);
    const char* rest = file.ReadLine();
    if (key && key->form == Form::kInclude) {
      IncludeGameData(&file, rest, dataSet);
      continue;
    }
    // The line is named where it stands by the scan; in a save it is damage.
    if (key && !ReadKey(*key, rest, data.get()) && damage) {
      *damage = std::string("a damaged ") + key->keyword + " line";
      return nullptr;
    }
    file.SkipLine();
  }
  return data;
}

std::unique_ptr<CGMapGameData> LoadMapGameDatDataMap(int dataSet, int mapID) {
  return LoadMapGameDat(DataSetPath(dataSet, "map" + std::to_string(mapID) + ".dat").c_str(), dataSet);
}

std::unique_ptr<CGMapGameData> LoadMapGameDatNamed(int dataSet, const char* name) {
  if (!IsNameInsideDirectory(name)) {
    TDPrintLine("ERROR (LoadMapGameDatNamed): Invalid map data name: %s", name ? name : "");
    return nullptr;
  }
  return LoadMapGameDat(DataSetPath(dataSet, std::string(name) + ".dat").c_str(), dataSet);
}

std::unique_ptr<CGMapGameData> LoadMapGameDatSaveMap(int dataSet, int mapID, std::string* damage) {
  return LoadMapGameDat(SaveMapPath(dataSet, mapID).c_str(), dataSet, damage);
}

int SaveMapGameDat(const CGMapGameData* data, const char* path) {
  if (!data) {
    TDPrintLine("ERROR (SaveMapGameDat): Missing parameter(s)");
    return 0;
  }
  CAtomicFile output;  // the old file stays until the new one is whole
  if (!output.Open(path)) {
    TDPrintLine("ERROR (SaveMapGameDat): Could not open file: %s", ShownSavePath(path ? path : "").c_str());
    return 0;
  }
  WriteMapGameDat(output.Get(), data);
  if (!output.Commit()) {
    TDPrintLine("ERROR (SaveMapGameDat): Could not write file: %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  return 1;
}

int WriteMapGameDat(FILE* file, const CGMapGameData* data) {
  if (!file || !data) return 0;
  fprintf(file, "%s\n\n", kDataFileHeader);
  for (const GameDataKey& key : kKeys) WriteKey(file, key, data);
  fprintf(file, "\n");
  return !ferror(file);
}

int SaveMapGameDatSaveMap(const CGMapGameData* data, int dataSet, int mapID) {
  return SaveMapGameDat(data, SaveMapPath(dataSet, mapID).c_str());
}
