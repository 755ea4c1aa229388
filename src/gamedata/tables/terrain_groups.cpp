/*
 * Loads terrain values per group into arrays sized up front, and looks a value up by group and
 * terrain. The list count sizes the group array, each T: line sizes its own entries, and the E:
 * lines after it fill them in order. A line beyond either size fails the load. In a lookup an ID
 * of 0 in the data matches anything, so the order of the file decides which value is found.
 */
#include "gamedata/tables/terrain_groups.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "framework/utilities/checked_numbers.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"

namespace {

class TerrainInfoLoader {
 public:
  explicit TerrainInfoLoader(CDataFile* reader) : reader_(reader) {}

  std::unique_ptr<CGTerrainGroupList> Run() {
    uint16_t count = 0;
    if (!reader_->FindList() || !reader_->ReadUShort(&count)) return nullptr;
    reader_->SkipLine();
    list_.reset(new (std::nothrow) CGTerrainGroupList);
    if (!list_) return nullptr;
    // Allocated once and never grown, so current_ may point into it. Groups the file does not fill
    // keep ID 0 but have no entries, so a lookup passes over them.
    list_->groups.reset(new (std::nothrow) CGTerrainGroup[count]);
    if (!list_->groups) return nullptr;
    list_->count = count;
    while (const char* keyword = reader_->NextKeyword()) {
      int known = 0;
      for (const Line& line : kLines)
        if (strcmp(keyword, line.keyword) == 0) {
          if (!(this->*line.read)()) return nullptr;
          known = 1;
        }
      if (!known) reader_->NotePassedOver(keyword);
      reader_->SkipLine();
    }
    return std::move(list_);
  }

 private:
  int Group() {
    const char* rest = reader_->ReadLine();
    unsigned short id = 0, count = 0;
    if (ScanNoted("T:", rest, 2, AsCode(&id), AsAmount(&count)) != 2) return 0;
    if (nextGroup_ >= list_->count) {
      TDPrintLine("ERROR (LoadTerrainGroupInfo): Could not add terrain group capability (array overrun)");
      return 0;
    }
    CGTerrainGroup& group = list_->groups[nextGroup_++];
    // Each slot starts as terrain 0 with value 255. A slot that no E: line fills therefore matches
    // any terrain: after a T: count of 3 and two E: lines, terrains not listed there give 255.
    group.entries.reset(new (std::nothrow) CGTerrainCap[count]);
    if (!group.entries) return 0;
    group.count = count;
    group.id = id;
    current_ = &group;
    nextEntry_ = 0;
    return 1;
  }

  int Entry() {
    if (!current_) {
      TDPrintLine("ERROR (LoadTerrainGroupInfo): Capability object has not been defined");
      return 0;
    }
    const char* rest = reader_->ReadLine();
    unsigned short terrain = 0;
    int value = 255;
    // The terrain alone is enough: "E: 120" stores 255 as its value.
    if (ScanNoted("E:", rest, 2, AsCode(&terrain), AsCode(&value)) < 1) return 0;
    if (nextEntry_ >= current_->count) {
      TDPrintLine("ERROR (LoadTerrainGroupInfo): Could not add terrain group entry (array overrun)");
      return 0;
    }
    CGTerrainCap& entry = current_->entries[nextEntry_++];
    entry.terrain = terrain;
    StoreCodeNoted(entry.value, value);
    return 1;
  }

  struct Line {
    const char* keyword;
    int (TerrainInfoLoader::*read)();
  };
  static constexpr Line kLines[] = {{"T:", &TerrainInfoLoader::Group}, {"E:", &TerrainInfoLoader::Entry}};

  CDataFile* reader_;
  std::unique_ptr<CGTerrainGroupList> list_;
  CGTerrainGroup* current_ = nullptr;
  int nextGroup_ = 0;
  int nextEntry_ = 0;
};

}  // namespace

CGTerrainGroupList* LoadTerrainGroupInfo(int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\TerrainInfo.dat";
  CDataFile reader;
  if (!reader.Open(path.c_str())) return nullptr;
  return LoadTerrainGroupInfo(reader);
}

CGTerrainGroupList* LoadTerrainGroupInfo(CDataFile& reader) { return TerrainInfoLoader(&reader).Run().release(); }

int GetTerrainGroupValue(const CGTerrainGroupList* list, uint16_t groupID, uint16_t terrainID) {
  if (!list || groupID <= 999 || terrainID <= 99) return 0;
  for (int g = 0; g < list->count; ++g) {
    const CGTerrainGroup& group = list->groups[g];
    // A matching group without a matching entry does not end the search. With group 1001 holding
    // 120 at 3, followed by group 0 holding terrain 0 at 7, terrain 120 gives 3 for group 1001 and
    // terrain 130 gives 7. Placed first, group 0 would hide the other.
    if (group.id != groupID && group.id != 0) continue;
    for (int e = 0; e < group.count; ++e) {
      const CGTerrainCap& entry = group.entries[e];
      if (entry.terrain == terrainID || entry.terrain == 0) return entry.value;
    }
  }
  return 0;
}
