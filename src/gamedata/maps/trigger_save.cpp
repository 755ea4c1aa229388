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

// The T: lines up to POSITIONS:. 1 / 0.
// Exactly count numbers at the start of the text, each read whole. 1 / 0.
int ScanNumbers(const char* text, int64_t* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!text || !ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &values[i], &text)) return 0;
  return 1;
}

// A trigger ID as saved: its 16 bits, written unsigned; anything else is no ID.
int IsSavedID(int64_t value) { return value >= 0 && value <= UINT16_MAX; }

int ApplyTriggerLines(CDataFile* reader, CVPIList* triggers) {
  CGTrigger* last = nullptr;
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "POSITIONS:") == 0) return 1;
    if (strcmp(keyword, "T:") == 0) {
      const char* rest = reader->ReadLine();
      int64_t v[3] = {};  // slot, ID, fired
      if (!ScanNumbers(rest, v, 3) || !IsSavedID(v[1])) return 0;
      const int64_t slot = v[0];
      const int64_t fired = v[2];
      if (slot < 0 || slot >= triggers->GetSize()) return 0;
      if (FitCode<uint16_t>(triggers->GetIDAt(static_cast<int>(slot))) != v[1]) return 0;
      last = static_cast<CGTrigger*>(triggers->GetAt(static_cast<int>(slot)));
      if (!last) return 0;
      if (fired) last->flags |= kTriggerFired;
    } else if (strcmp(keyword, "REMOVE") == 0) {
      if (!last) return 0;
      last->flags |= kTriggerRemove;
    }
    reader->SkipLine();
  }
  return 0;  // no POSITIONS: line
}

// The size after POSITIONS: and the P: lines: the cells' trigger IDs as saved.
// The whole block is read and checked before any cell changes, so a bad line
// leaves the map's triggers as the list placed them. 1 / 0.
int ApplyPositionLines(CDataFile* reader, CGQMap* qmap) {
  const char* rest = reader->ReadLine();
  int32_t width = 0, height = 0;
  if (ScanFields(rest, &width, &height) != 2) return 0;
  reader->SkipLine();
  struct Cell {
    int x, y;
    int16_t id;
  };
  std::vector<Cell> cells;
  int mapWidth = 0, mapHeight = 0;
  qmap->GetSize(&mapWidth, &mapHeight);
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "P:") == 0) {
      const char* line = reader->ReadLine();
      int64_t v[3] = {};  // x, y, ID
      if (!ScanNumbers(line, v, 3) || !IsSavedID(v[2])) return 0;
      if (v[0] < 0 || v[1] < 0 || v[0] >= mapWidth || v[1] >= mapHeight) return 0;
      const auto id = FitCode<int16_t>(v[2]);  // the saved bits
      cells.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]), id});
    }
    reader->SkipLine();
  }
  qmap->ClearTriggers();
  for (const Cell& cell : cells)
    if (!qmap->SetTriggerRect(cell.id, cell.x, cell.y, -1, -1)) return 0;
  return 1;
}

int LoadSaved(CDataFile* reader, CVPIList* triggers, CGQMap* qmap) {
  if (!reader->FindKeyword("TRIGGERS:")) return 0;
  const char* rest = reader->ReadLine();
  int32_t count = 0;
  if (ScanFields(rest, &count) != 1) return 0;
  if (count != triggers->GetSize()) {
    TDPrintLine("ERROR (LoadSavedTriggerList): Size %d of saved list mismatch, %d expected", count,
                triggers->GetSize());
    return 0;
  }
  reader->SkipLine();
  return ApplyTriggerLines(reader, triggers) && ApplyPositionLines(reader, qmap);
}

}  // namespace

std::string GetTriggerSavePath(uint16_t dataSet, uint16_t list) {
  return FormatSaveFilePath(dataSet, "trigsave", list, ".dat");
}

int SaveTriggerList(uint16_t dataSet, uint16_t list, const CVPIList* triggers, const CGQMap* qmap) {
  if (list == 0) return 1;
  if (!triggers || !qmap) return 0;
  std::string path = GetTriggerSavePath(dataSet, list);
  CAtomicFile output;  // the old save stays until the new one is whole
  if (!output.Open(path.c_str())) {
    TDPrintLine("ERROR (SaveTriggerList): Could not open file: %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  FILE* file = output.Get();
  errno = 0;  // a write past the stream's buffer fails with its own reason
  fprintf(file, "%s\n\nTRIGGERS: %d\n", kDataFileHeader, triggers->GetSize());
  for (int slot = 0; slot < triggers->GetSize(); ++slot) {
    const auto* trigger = static_cast<const CGTrigger*>(triggers->GetAt(slot));
    if (!trigger) continue;
    fprintf(file, "T: %d %d %d\n", slot, FitCode<uint16_t>(triggers->GetIDAt(slot)),
            (trigger->flags & kTriggerFired) ? 1 : 0);
    if (trigger->flags & kTriggerRemove) fputs("REMOVE\n", file);
  }
  int width = 0, height = 0;
  qmap->GetSize(&width, &height);
  fprintf(file, "\nPOSITIONS: %d %d\n", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (int16_t id = qmap->GetTriggerFast(x, y)) fprintf(file, "P: %d %d %d\n", x, y, FitCode<uint16_t>(id));
  if (ferror(file)) {
    plat::NoteLastError(errno != 0 ? errno : EIO);
    output.Discard();
  } else if (output.Commit()) {
    return 1;
  }
  TDPrintLine("ERROR (SaveTriggerList): Could not write file: %s: %s", ShownSavePath(path).c_str(),
              plat::ErrorText(plat::LastError()).c_str());
  return 0;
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

int LoadSavedTriggerList(CDataFile& reader, CVPIList* triggers, CGQMap* qmap) {
  int ok = triggers && qmap && LoadSaved(&reader, triggers, qmap);
  if (!ok) TDPrintLine("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
  return ok;
}
