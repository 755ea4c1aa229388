// trigsave<t>.dat: what play changed in a trigger list, laid over the list
// the next time the map is loaded.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/maps/trigger_list.h"
#include "platform/system_errors.h"

namespace {

// Exactly count numbers at the start of the text, each read whole. 1 / 0.
int ScanNumbers(const char* text, int64_t* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!text || !ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &values[i], &text)) return 0;
  return 1;
}

// A trigger ID as saved: its 16 bits, written unsigned; anything else is no ID.
int IsSavedID(int64_t value) { return value >= 0 && value <= UINT16_MAX; }

// The file as it stands, before it is laid over a list: one T: line each,
// then the size and the cells' trigger IDs.
struct CSavedTrigger {
  int64_t slot = 0;
  uint16_t id = 0;
  int fired = 0;
  int remove = 0;
};
struct CSavedCell {
  int x = 0, y = 0;
  int16_t id = 0;  // the saved bits
};
struct CSavedTriggers {
  int counted = 0;  // the TRIGGERS: line was read
  int32_t count = 0;
  std::vector<CSavedTrigger> triggers;
  int32_t width = 0, height = 0;
  std::vector<CSavedCell> cells;
};

// The T: lines up to POSITIONS:. 1 / 0.
int ReadTriggerLines(CDataFile* reader, CSavedTriggers* saved) {
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "POSITIONS:") == 0) return 1;
    if (strcmp(keyword, "T:") == 0) {
      const char* rest = reader->ReadLine();
      int64_t v[3] = {};  // slot, ID, fired
      if (!ScanNumbers(rest, v, 3) || !IsSavedID(v[1])) return 0;
      CSavedTrigger trigger;
      trigger.slot = v[0];
      trigger.id = FitCode<uint16_t>(v[1]);
      trigger.fired = v[2] != 0;
      saved->triggers.push_back(trigger);
    } else if (strcmp(keyword, "REMOVE") == 0) {
      if (saved->triggers.empty()) return 0;
      saved->triggers.back().remove = 1;
    }
    reader->SkipLine();
  }
  return 0;  // no POSITIONS: line
}

// The size after POSITIONS: and the P: lines. 1 / 0.
int ReadPositionLines(CDataFile* reader, CSavedTriggers* saved) {
  const char* rest = reader->ReadLine();
  if (ScanFields(rest, &saved->width, &saved->height) != 2) return 0;
  reader->SkipLine();
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "P:") == 0) {
      const char* line = reader->ReadLine();
      int64_t v[3] = {};  // x, y, ID
      if (!ScanNumbers(line, v, 3) || !IsSavedID(v[2])) return 0;
      // The writer writes only the cells of the size it gives.
      if (v[0] < 0 || v[1] < 0 || v[0] >= saved->width || v[1] >= saved->height) return 0;
      saved->cells.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]), FitCode<int16_t>(v[2])});
    }
    reader->SkipLine();
  }
  return 1;
}

// The TRIGGERS: count and the T: lines. 1 / 0.
int ReadSavedTriggers(CDataFile* reader, CSavedTriggers* saved) {
  if (!reader->FindKeyword("TRIGGERS:")) return 0;
  const char* rest = reader->ReadLine();
  if (ScanFields(rest, &saved->count) != 1) return 0;
  saved->counted = 1;
  reader->SkipLine();
  return ReadTriggerLines(reader, saved);
}

int ReadSaved(CDataFile* reader, CSavedTriggers* saved) {
  return ReadSavedTriggers(reader, saved) && ReadPositionLines(reader, saved);
}

// The saved T: lines over a freshly loaded list. 1 / 0.
int ApplySavedTriggers(const CSavedTriggers& saved, CVPIList* triggers) {
  if (saved.count != triggers->GetSize()) {
    TDPrintLine("ERROR (LoadSavedTriggerList): Size %d of saved list mismatch, %d expected", saved.count,
                triggers->GetSize());
    return 0;
  }
  for (const CSavedTrigger& line : saved.triggers) {
    if (line.slot < 0 || line.slot >= triggers->GetSize()) return 0;
    const int slot = static_cast<int>(line.slot);
    if (FitCode<uint16_t>(triggers->GetIDAt(slot)) != line.id) return 0;
    auto* trigger = static_cast<CGTrigger*>(triggers->GetAt(slot));
    if (!trigger) return 0;
    if (line.fired) trigger->flags |= kTriggerFired;
    if (line.remove) trigger->flags |= kTriggerRemove;
  }
  return 1;
}

// The saved cells over the map's. They are checked whole before any cell
// changes, so a bad one leaves the map's triggers as the list placed them.
int ApplySavedCells(const CSavedTriggers& saved, CGQMap* qmap) {
  int mapWidth = 0, mapHeight = 0;
  qmap->GetSize(&mapWidth, &mapHeight);
  for (const CSavedCell& cell : saved.cells)
    if (cell.x >= mapWidth || cell.y >= mapHeight) return 0;
  qmap->ClearTriggers();
  for (const CSavedCell& cell : saved.cells)
    if (!qmap->SetTriggerRect(cell.id, cell.x, cell.y, -1, -1)) return 0;
  return 1;
}

// The trigger lines read are laid over the list before the cells are read,
// also those before a bad line: what was applied before it stays.
int LoadSaved(CDataFile* reader, CVPIList* triggers, CGQMap* qmap) {
  CSavedTriggers saved;
  const int read = ReadSavedTriggers(reader, &saved);
  if (!saved.counted || !ApplySavedTriggers(saved, triggers) || !read) return 0;
  return ReadPositionLines(reader, &saved) && ApplySavedCells(saved, qmap);
}

int WriteSaved(uint16_t dataSet, uint16_t list, const CSavedTriggers& saved) {
  std::string path = GetTriggerSavePath(dataSet, list);
  CAtomicFile output;  // the old save stays until the new one is whole
  if (!output.Open(path.c_str())) {
    TDPrintLine("ERROR (SaveTriggerList): Could not open file: %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  FILE* file = output.Get();
  errno = 0;  // a write past the stream's buffer fails with its own reason
  fprintf(file, "%s\n\nTRIGGERS: %d\n", kDataFileHeader, saved.count);
  for (const CSavedTrigger& trigger : saved.triggers) {
    fprintf(file, "T: %lld %d %d\n", static_cast<long long>(trigger.slot), trigger.id, trigger.fired ? 1 : 0);
    if (trigger.remove) fputs("REMOVE\n", file);
  }
  fprintf(file, "\nPOSITIONS: %d %d\n", saved.width, saved.height);
  for (const CSavedCell& cell : saved.cells) fprintf(file, "P: %d %d %d\n", cell.x, cell.y, FitCode<uint16_t>(cell.id));
  if (output.Finish(!ferror(file))) return 1;
  TDPrintLine("ERROR (SaveTriggerList): Could not write file: %s: %s", ShownSavePath(path).c_str(),
              plat::ErrorText(plat::LastError()).c_str());
  return 0;
}

}  // namespace

std::string GetTriggerSavePath(uint16_t dataSet, uint16_t list) {
  return FormatSaveFilePath(dataSet, "trigsave", list, ".dat");
}

int SaveTriggerList(uint16_t dataSet, uint16_t list, const CVPIList* triggers, const CGQMap* qmap) {
  if (list == 0) return 1;
  if (!triggers || !qmap) return 0;
  CSavedTriggers saved;
  saved.count = triggers->GetSize();
  for (int slot = 0; slot < triggers->GetSize(); ++slot) {
    const auto* trigger = static_cast<const CGTrigger*>(triggers->GetAt(slot));
    if (!trigger) continue;
    CSavedTrigger line;
    line.slot = slot;
    line.id = FitCode<uint16_t>(triggers->GetIDAt(slot));
    line.fired = (trigger->flags & kTriggerFired) != 0;
    line.remove = (trigger->flags & kTriggerRemove) != 0;
    saved.triggers.push_back(line);
  }
  int width = 0, height = 0;
  qmap->GetSize(&width, &height);
  saved.width = width, saved.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (int16_t id = qmap->GetTriggerFast(x, y)) saved.cells.push_back({x, y, id});
  return WriteSaved(dataSet, list, saved);
}

int TakeBackSavedTrigger(uint16_t dataSet, uint16_t list, uint16_t id, int fired, int16_t cellID, int column,
                         int row) {
  if (list == 0) return 1;
  std::string path = GetTriggerSavePath(dataSet, list);
  CDataFile reader;
  if (!reader.Open(path.c_str())) {
    if (IsSaveFileAbsent(path.c_str())) return 1;  // the leaving wrote nothing: nothing was marked
    TDPrintLine("ERROR (TakeBackSavedTrigger): Could not open file: %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  CSavedTriggers saved;
  const int read = ReadSaved(&reader, &saved);
  reader.Close();
  if (!read) {
    TDPrintLine("ERROR (TakeBackSavedTrigger): Could not read file: %s: a damaged trigger list",
                ShownSavePath(path).c_str());
    return 0;
  }
  int found = 0;
  for (CSavedTrigger& line : saved.triggers)
    if (line.id == id) line.fired = fired != 0, found = 1;
  if (!found) return 1;  // the list saved is not the one it ran from
  if (cellID && column >= 0 && row >= 0 && column < saved.width && row < saved.height) {
    // The cell gets its trigger back in the order the writer keeps: by row, then column.
    std::vector<CSavedCell>& cells = saved.cells;
    auto at = cells.begin();
    while (at != cells.end() && (at->y < row || (at->y == row && at->x < column))) ++at;
    if (at != cells.end() && at->x == column && at->y == row) at->id = cellID;
    else cells.insert(at, {column, row, cellID});
  }
  return WriteSaved(dataSet, list, saved);
}

int LoadSavedTriggerList(uint16_t dataSet, uint16_t list, CVPIList* triggers, CGQMap* qmap) {
  if (list == 0) return 1;
  int ok = 0;
  if (triggers && qmap) {
    std::string path = GetTriggerSavePath(dataSet, list);
    CDataFile reader;
    if (!reader.Open(path.c_str())) {
      if (!IsSaveFileAbsent(path.c_str())) return ReportBadSaveFile(path.c_str(), nullptr);
      DebugMsg("Could not open %s", path.c_str());
      return 1;
    }
    ok = LoadSaved(&reader, triggers, qmap);
    if (!ok) ReportBadSaveFile(path.c_str(), "a damaged trigger list");
  }
  if (!ok) TDPrintLine("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
  return ok;
}

int CheckSavedTriggerList(uint16_t dataSet, uint16_t list) {
  const std::string path = GetTriggerSavePath(dataSet, list);
  CDataFile reader;
  if (!reader.Open(path.c_str())) return IsSaveFileAbsent(path.c_str()) ? 1 : ReportBadSaveFile(path.c_str(), nullptr);
  CSavedTriggers saved;
  if (!ReadSaved(&reader, &saved)) return ReportBadSaveFile(path.c_str(), "a damaged trigger list");
  return 1;
}

int LoadSavedTriggerList(CDataFile& reader, CVPIList* triggers, CGQMap* qmap) {
  int ok = triggers && qmap && LoadSaved(&reader, triggers, qmap);
  if (!ok) TDPrintLine("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
  return ok;
}
