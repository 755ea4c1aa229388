// dynmapdef<m>.dat: DEFS:, FLOOR:, WALL: and the entries' keyword table.
#include "world/zoom/dyn_map_defs.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"

namespace {

struct CEntryField {
  const char* keyword;
  uint16_t CDynMapEntry::*word;  // else the byte below
  uint8_t CDynMapEntry::*byte;
  bool names;  // a tile: a number past the word names none and is not taken
};

constexpr CEntryField kEntryFields[] = {
    {"TILE:", &CDynMapEntry::worldTile, nullptr, true}, {"DTILE:", &CDynMapEntry::featureTile, nullptr, true},
    {"WPARAM:", &CDynMapEntry::size, nullptr, false},   {"EFLOOR:", &CDynMapEntry::floor, nullptr, true},
    {"DTYPE:", nullptr, &CDynMapEntry::kind, false},
};

constexpr const char* kMainMissing = "ERROR (LoadDynamicMapDefs): Main object has not been defined";

}  // namespace

std::unique_ptr<CDynMapDefs> LoadDynamicMapDefs(int dataSet, int fileNumber) {
  const std::string path = "DATA" + std::to_string(dataSet) + "\\dynmapdef" + std::to_string(fileNumber) + ".dat";
  CDataFile file;
  if (!file.Open(path.c_str())) return nullptr;
  return LoadDynamicMapDefs(file);
}

std::unique_ptr<CDynMapDefs> LoadDynamicMapDefs(CDataFile& file) {
  std::unique_ptr<CDynMapDefs> defs;
  while (const char* word = file.NextKeyword()) {
    const std::string keyword = word;
    const char* rest = file.ReadLine();
    int64_t values[3] = {0, 0, 0};
    // "E:" and the empty token at the end of the file stand alone.
    const int wanted = keyword == "DEFS:" ? 3 : keyword == "E:" || keyword.empty() ? 0 : 1;
    const int read = ScanNoted(keyword.c_str(), rest, wanted, &values[0], &values[1], &values[2]);
    if (keyword == "DEFS:") {
      // A value that did not read is named and left at 0, as the line's
      // other values are taken, so that the entries after it still have
      // their table.
      if (read < 3 && file.IsEOF()) {
        return nullptr;
      } else {
        // Unsigned counts: one below 0 is held at 0, one above is checked whole.
        for (int64_t& value : values) value = std::max<int64_t>(value, 0);
        if (!CheckCountLimit("LoadDynamicMapDefs", "DEFS:", values[0], kMaxIdListCount)) return nullptr;
        // The map is width x height cells, made and filled at once.
        if (!CheckCountLimit("LoadDynamicMapDefs", "DEFS: width", values[1], kMaxDimension) ||
            !CheckCountLimit("LoadDynamicMapDefs", "DEFS: height", values[2], kMaxDimension))
          return nullptr;
        defs.reset(new (std::nothrow) CDynMapDefs);
        if (!defs) return nullptr;
        defs->slots = static_cast<int>(values[0]);
        defs->width = FitAmount<uint16_t>(values[1]);
        defs->height = FitAmount<uint16_t>(values[2]);
      }
    } else if (keyword == "FLOOR:" || keyword == "WALL:") {
      if (!defs) TDPrintLine("%s", kMainMissing);
      else if (read >= 1) FitNameNoted(values[0], keyword == "FLOOR:" ? &defs->floor : &defs->wall);
      else if (file.IsEOF()) return nullptr;
    } else if (keyword == "E:") {
      if (!defs) {
        TDPrintLine("%s", kMainMissing);
      } else {
        if (static_cast<int>(defs->entries.size()) >= defs->slots) return nullptr;
        defs->entries.emplace_back();
      }
    } else {
      const CEntryField* known = nullptr;
      for (const CEntryField& field : kEntryFields)
        if (keyword == field.keyword) known = &field;
      if (!known) file.NotePassedOver(word);
      for (const CEntryField& field : kEntryFields) {
        if (keyword != field.keyword) continue;
        if (!defs || defs->entries.empty()) {
          TDPrintLine("ERROR (LoadDynamicMapDefs): Entry object has not been defined");
        } else if (read >= 1) {
          CDynMapEntry& entry = defs->entries.back();
          if (field.word && field.names) FitNameNoted(values[0], &(entry.*field.word));
          else if (field.word) StoreCodeNoted(entry.*field.word, values[0]);
          else StoreCodeNoted(entry.*field.byte, values[0]);
        } else if (file.IsEOF()) {
          return nullptr;
        }
        break;
      }
    }
    file.SkipLine();
  }
  return defs;
}

const CDynMapEntry* FindDynMapEntry(const CDynMapDefs* defs, uint16_t worldTile) {
  if (!defs) return nullptr;
  for (const CDynMapEntry& entry : defs->entries)
    if (entry.worldTile == worldTile) return &entry;
  return nullptr;
}
