#include "gamedata/tables/terrain_file.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/files/data_count.h"
#include "framework/containers/counted_array.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"

namespace {

// The most values one "TG:" line keeps; further ones are ignored.
constexpr int kMaxGroupValues = 256;

// "<group> <value> <value> ...": the non-zero values as a counted array, or
// null for a line without a group number or a non-zero value. What is no
// number is named at the file's place.
std::unique_ptr<CCountedArray> ReadGroup(char* line, uint16_t* group) {
  if (!line) {
    NoteHere("TG: line too short: 0 of 2 values");
    return nullptr;
  }
  char* rest = nullptr;
  char* word = strtok_r(line, " ", &rest);
  if (ScanNoted("TG:", word, 2, AsCode(group)) != 1) return nullptr;
  uint16_t values[kMaxGroupValues];
  int count = 0;
  while ((word = strtok_r(nullptr, " ", &rest)) && count < kMaxGroupValues) {
    NoteUnlessNumber(word);
    const int64_t written = ParseInt64(word);
    if (written < 0 || written > UINT16_MAX) NotePastFieldHere(written);
    // As atoi reads it, held to a terrain ID: a value held at 0 is no
    // terrain and is dropped like a 0.
    const uint16_t value = FitAmount<uint16_t>(ParseNumberIn(word, 0, UINT16_MAX));
    if (value != 0) values[count++] = value;
  }
  if (count == 0) {
    NoteHere("TG: line too short: no terrain of the group");
    return nullptr;
  }
  auto array = std::unique_ptr<CCountedArray>(new (std::nothrow) CCountedArray);
  if (!array || !array->Create(count, sizeof(uint16_t))) return nullptr;
  memcpy(array->GetData(), values, count * sizeof(uint16_t));
  return array;
}

}  // namespace

CVPIList* LoadTerrainDefs(const char* path) {
  DebugMsg("Loading terrain definitions");
  CDataFile file;
  if (!file.Open(path)) return nullptr;
  return LoadTerrainDefs(file);
}

CVPIList* LoadTerrainDefs(CDataFile& file) {
  int count = 0;
  if (!file.FindList() || !file.ReadCount("LoadTerrainDefs", "LIST:", kMaxIdListCount, &count)) return nullptr;
  std::unique_ptr<CVPIList> list(new (std::nothrow) CVPIList);
  if (!list || !list->Init(count, 0)) return nullptr;
  file.SkipLine();
  int added = 0;
  while (const char* keyword = file.NextKeyword()) {
    if (strcmp(keyword, "TG:") == 0) {
      uint16_t group = 0;
      std::unique_ptr<CCountedArray> values = ReadGroup(file.ReadLine(), &group);
      if (!values || list->GetSize() == 0) {
        FreeCountedArrayIList(std::move(list));
        return nullptr;
      }
      // The slot the list fills next: once it wraps, the group there is replaced.
      delete static_cast<CCountedArray*>(list->GetAt(added++ % list->GetSize()));
      list->AddNext(FitCode<int16_t>(group), values.release());
    } else {
      file.NotePassedOver(keyword);
    }
    file.SkipLine();
  }
  return list.release();
}

CVPIList* LoadScenarioTerrainDefs(int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\Terrain.dat";
  return LoadTerrainDefs(path.c_str());
}
